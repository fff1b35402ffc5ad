/*
 * Turns strings into coverage masks with the alfont kit and composites them into Img pictures.
 * text_mask sets the font size itself and builds the mask that draw_text then paints: shadow
 * first, then outline, then fill, each over what is already there. draw_text_centred places a mask
 * by its ink box rather than by its padded size.
 */
#include "tools/gen/text.h"

#include <algorithm>
#include <stdexcept>

namespace gen {

Fonts load_fonts(const std::string &images_dir) {
  Fonts f;
  if (alfont_init() != 0) throw std::runtime_error("cannot start the text kit");
  f.main = alfont_load_font((images_dir + "/Garrison Sans BOLD.ttf").c_str());
  f.hand = alfont_load_font((images_dir + "/ink.TTF").c_str());
  if (!f.main || !f.hand) throw std::runtime_error("cannot load the fonts in " + images_dir);
  return f;
}

TextMask text_mask(ALFONT_FONT *f, int size, const std::string &s) {
  alfont_set_font_size(f, size);
  TextMask m;
  // At size 25 the mask is 50 pixels wider and taller than the kit's text box.
  const int pad = size;  // room for overhangs of script faces
  m.ox = pad;
  m.oy = pad;
  m.w = alfont_text_length(f, s.c_str()) + 2 * pad;
  m.h = alfont_text_height(f) + 2 * pad;
  BITMAP *bmp = create_bitmap_ex(32, m.w, m.h);
  clear_to_color(bmp, makecol32(0, 0, 0));
  alfont_textout_aa_ex(bmp, f, s.c_str(), m.ox, m.oy, makecol32(255, 255, 255), -1);
  m.a.resize(static_cast<size_t>(m.w) * m.h);
  // The ink box starts inverted (x0 = w, x1 = -1), so a text with no pixel above 0.25 keeps an
  // empty box.
  m.ink_x0 = m.w;
  m.ink_y0 = m.h;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      // White ink on black leaves the channels equal, so green alone gives the anti-aliased
      // coverage.
      float v = getg32(getpixel(bmp, x, y)) / 255.0f;
      m.a[y * m.w + x] = v;
      if (v > 0.25f) {
        m.ink_x0 = std::min(m.ink_x0, x - m.ox);
        m.ink_y0 = std::min(m.ink_y0, y - m.oy);
        m.ink_x1 = std::max(m.ink_x1, x - m.ox);
        m.ink_y1 = std::max(m.ink_y1, y - m.oy);
      }
    }
  destroy_bitmap(bmp);
  return m;
}

void draw_text(Img &dst, const TextMask &m, int x, int y, const TextStyle &st) {
  const int bx = x - m.ox, by = y - m.oy;  // picture position of mask pixel (0, 0)
  if (st.shadow.a > 0) {
    Img sh(m.w, m.h);
    for (int j = 0; j < m.h; ++j)
      for (int i = 0; i < m.w; ++i) sh.at(i, j) = with_alpha(st.shadow, m.at(i, j) * st.shadow.a);
    Img soft = st.shadow_blur > 0 ? blur(sh, st.shadow_blur) : sh;
    // Blurring thins the alpha, so it is raised by 1.4 and capped at 1; the colour is then taken
    // from the style, so only alpha comes from the blurred copy.
    for (auto &p : soft.px) p.a = std::min(1.0f, p.a * (st.shadow_blur > 0 ? 1.4f : 1.0f));
    for (int j = 0; j < m.h; ++j)
      for (int i = 0; i < m.w; ++i) {
        // The offset is rounded, so the default 1.5 moves the shadow by 2 pixels.
        int px = bx + i + static_cast<int>(std::lround(st.shadow_dx));
        int py = by + j + static_cast<int>(std::lround(st.shadow_dy));
        if (px < 0 || py < 0 || px >= dst.w || py >= dst.h) continue;
        Col s = soft.at(i, j);
        s.r = st.shadow.r;
        s.g = st.shadow.g;
        s.b = st.shadow.b;
        if (s.a > 0) dst.at(px, py) = over(s, dst.at(px, py));
      }
  }
  if (st.outline.a > 0) {
    for (int j = 0; j < m.h; ++j)
      for (int i = 0; i < m.w; ++i) {
        float g = 0;
        // Spreads coverage one pixel each way, with diagonals at 0.7; the fill painted afterwards
        // covers the inner part.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) g = std::max(g, m.at(i + dx, j + dy) * ((dx && dy) ? 0.7f : 1.0f));
        int px = bx + i, py = by + j;
        if (g <= 0 || px < 0 || py < 0 || px >= dst.w || py >= dst.h) continue;
        dst.at(px, py) = over(with_alpha(st.outline, g * st.outline.a), dst.at(px, py));
      }
  }
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      float a = m.at(i, j);
      int px = bx + i, py = by + j;
      if (a <= 0 || px < 0 || py < 0 || px >= dst.w || py >= dst.h) continue;
      Col c = st.fill(px + 0.5f, py + 0.5f);
      dst.at(px, py) = over(with_alpha(c, a * c.a), dst.at(px, py));
    }
}

std::pair<int, int> draw_text_centred(Img &dst, const TextMask &m, float cx, float cy, const TextStyle &st) {
  // For example, ink_x0 = 2 and ink_x1 = 41 give iw = 40; with cx = 100 this makes x = 78, and the
  // ink spans 80 to 119.
  float iw = m.ink_x1 - m.ink_x0 + 1, ih = m.ink_y1 - m.ink_y0 + 1;
  int x = static_cast<int>(std::lround(cx - iw / 2 - m.ink_x0));
  int y = static_cast<int>(std::lround(cy - ih / 2 - m.ink_y0));
  draw_text(dst, m, x, y, st);
  return {x, y};
}

}  // namespace gen
