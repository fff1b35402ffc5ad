// Full-screen backgrounds and the datafile's larger pictures.
#include "tools/gen/art_scenes.h"

#include <algorithm>

#include "screens/menu/menu_layout.h"
#include "screens/scores/scores_layout.h"
#include "tools/gen/art_ui.h"
#include "tools/gen/instructions_rows.h"

namespace gen {

// The web link opens the game's own about page.
const char *const WEB_LINK_TEXT = "About Hoplar";

namespace {

// Polynomial smooth minimum of two signed distances. Where the distances differ by at least k, h
// is 0 or 1 and the plain minimum comes back: a=0, b=20, k=10 gives h=1 and returns 0. Where they
// are equal, the result dips below both: a=b gives h=0.5, so it returns b-2.5 for k=10. This
// rounds the joint between two shapes instead of leaving a crease.
float smin(float a, float b, float k) {
  float h = clamp01(0.5f + 0.5f * (b - a) / k);
  return b + (a - b) * h - k * h * (1 - h);
}

// The table: baize lit from the top left, darker towards the edges.
Col table_at(float x, float y) {
  Col c = baize_at(x, y);
  // Vignette centred at (330, 240). At the centre v is 1, so the colour is scaled by 1.08. At the
  // corner (800, 600), dx²+dy² is about 1.14 and is capped at 1, so v is 0.55 and the scale is
  // about 0.59.
  float dx = (x - 330) / 620.0f, dy = (y - 240) / 480.0f;
  float v = 1.0f - 0.45f * std::min(1.0f, dx * dx + dy * dy);
  return scale(c, v * 1.08f);
}

// Draws a soft shadow and the shape given by a signed distance onto dst.
template <class SD, class PAINT>
void paint_shape(Img &dst, int ss, SD sd, PAINT paint, float shadow_dx, float shadow_dy, float shadow_soft,
                 float shadow_opacity) {
  // Each sample starts from dst's existing pixel, so the result already holds the old picture and
  // can replace dst whole. The index is clamped to the last row and column because a sample
  // position can reach w or h.
  Img layer = render(dst.w, dst.h, ss, [&](float x, float y) {
    Col c = dst.at(std::min(dst.w - 1, static_cast<int>(x)), std::min(dst.h - 1, static_cast<int>(y)));
    // The shadow is the same distance field evaluated at a shifted point, which moves the shape by
    // (shadow_dx, shadow_dy). It fades over 2 * shadow_soft around the shifted edge.
    float s = sd(x - shadow_dx, y - shadow_dy);
    c = scale(c, 1.0f - shadow_opacity * smooth(shadow_soft, -shadow_soft, s));
    float d = sd(x, y);
    // Coverage below is already zero from d = 0.4 outward, so this cutoff only skips the paint
    // call for samples clearly outside the shape.
    if (d > 0.7f) return c;
    Col p = paint(x, y, d);
    // Coverage ramps linearly with distance: full at d = -0.4, half at d = 0, none at d = 0.4. It
    // is multiplied by the paint's own alpha.
    return over(with_alpha(p, clamp01(0.5f - d / 0.8f) * p.a), c);
  });
  dst = layer;
}

Col card_paint(float x, float y, float d) {
  Col c = card_at(x, y);
  // printed double rule inside the edge
  float rule = smooth(0.8f, 0.1f, std::fabs(d + 7.0f)) + 0.6f * smooth(0.6f, 0.0f, std::fabs(d + 10.0f));
  c = mix(c, rgb(150, 110, 60), 0.7f * clamp01(rule));
  // slight darkening at the very edge (paper thickness)
  c = scale(c, 1.0f - 0.15f * smooth(-2.5f, 0.0f, d));
  return c;
}

// The same card without the printed rule, where text runs close to its edge.
Col plain_card_paint(float x, float y, float d) {
  Col c = card_at(x, y);
  return scale(c, 1.0f - 0.15f * smooth(-2.5f, 0.0f, d));
}

TextStyle brass_style(float y0, float y1) {
  TextStyle st;
  // t runs from 0 at y0 to 1 at y1 in the target's coordinates, so callers pass the text's
  // vertical extent. Rows with t between 0.48 and 0.56 get a light band across the letters.
  st.fill = [y0, y1](float x, float y) {
    float t = clamp01((y - y0) / (y1 - y0));
    Col c = mix(rgb(255, 238, 170), rgb(178, 120, 38), t);
    if (t > 0.48f && t < 0.56f) c = mix(c, rgb(255, 244, 200), 0.5f);
    return scale(c, 0.95f + 0.08f * fbm(x / 3, y / 3, 81u, 2));
  };
  st.shadow = rgb(0, 0, 0, 0.75f);
  st.shadow_dx = 2;
  st.shadow_dy = 3;
  st.shadow_blur = 3;
  return st;
}

void web_link(Img &dst, const Fonts &f, int x0, int y0, int x1, int y1) {
  // Largest size whose ink fits the rectangle with a pixel to spare.
  TextMask m;
  // Tries sizes 18 down to 8. If none fits, m keeps the size-8 mask.
  for (int size = 18; size >= 8; --size) {
    m = text_mask(f.main, size, WEB_LINK_TEXT);
    int iw = m.ink_x1 - m.ink_x0 + 1, ih = m.ink_y1 - m.ink_y0 + 1;
    // The ink must leave one pixel on each side. Its height gets two extra rows for the underline
    // drawn below it.
    if (iw <= x1 - x0 - 2 && ih + 2 <= y1 - y0 - 2) break;
  }
  TextStyle st;
  st.fill = solid(rgb(240, 214, 140));
  st.shadow = rgb(0, 0, 0, 0.8f);
  st.shadow_dx = 1;
  st.shadow_dy = 1;
  st.shadow_blur = 0.8f;
  int ih = m.ink_y1 - m.ink_y0 + 1;
  // Centres in the rectangle's height less two rows, so the underline has room at the bottom.
  float cy = y0 + (y1 - y0 - 2) / 2.0f;
  auto pos = draw_text_centred(dst, m, (x0 + x1) / 2.0f, cy, st);
  (void)ih;
  // underline under the ink, inside the rectangle
  int uy = std::min(y1 - 1, pos.second + m.ink_y1 + 2);
  for (int x = pos.first + m.ink_x0; x <= pos.first + m.ink_x1; ++x)
    dst.at(x, uy) = mix(dst.at(x, uy), rgb(240, 214, 140), 0.75f);
}

}  // namespace

Img common_background(const Fonts &f) {
  Img bg = render(800, 600, 1, [](float x, float y) { return table_at(x, y); });
  // The card that carries the instructions, the score lists and the board:
  // it steps back at the lower left, leaving the baize for the board list.
  auto card_sd = [](float x, float y) {
    // Both rectangles share the top and right edges. a is wider but stops at y=400; b starts at
    // x=205 and runs down to 524. The smooth union rounds the inner corner near (205, 400), and
    // the baize stays bare at x 146..205, y 400..524.
    float a = sd_round_rect(x, y, 146, 78, 770, 400, 10);
    float b = sd_round_rect(x, y, 205, 78, 770, 524, 10);
    return smin(a, b, 10.0f);
  };
  paint_shape(bg, 2, card_sd, plain_card_paint, 3.0f, 4.0f, 5.0f, 0.55f);
  // The game's name in brass at the top, clear of the credits pictures.
  TextMask title = text_mask(f.main, 44, "Hoplar");
  // The gradient spans 34..74, twenty rows either side of the title's centre line at 54.
  draw_text_centred(bg, title, 285, 54, brass_style(34, 74));
  web_link(bg, f, WEB_LINK_AREA.left, WEB_LINK_AREA.top, WEB_LINK_AREA.right, WEB_LINK_AREA.bottom);
  return bg;
}

Img menu_background(const Fonts &f, const std::vector<NameSpot> &names, const HotSpot &web_link_area,
                    Img *bare_board) {
  Img bg = render(800, 600, 1, [](float x, float y) { return table_at(x, y); });
  auto left_sd = [](float x, float y) { return sd_round_rect(x, y, 72, 84, 262, 380, 10); };
  auto right_sd = [](float x, float y) { return sd_round_rect(x, y, 414, 84, 640, 278, 10); };
  // Both cards are painted before any text, so the text lands on the card surface and not under
  // it.
  paint_shape(bg, 2, left_sd, card_paint, 3.0f, 4.0f, 5.0f, 0.55f);
  paint_shape(bg, 2, right_sd, card_paint, 3.0f, 4.0f, 5.0f, 0.55f);

  // Title, column headings, web link.
  TextMask title = text_mask(f.main, 62, "Hoplar");
  draw_text_centred(bg, title, 452, 36, brass_style(10, 64));
  TextMask tag = text_mask(f.hand, 22, "peg solitaire");
  TextStyle tagst;
  tagst.fill = solid(rgb(240, 226, 190));
  tagst.shadow = rgb(0, 0, 0, 0.7f);
  draw_text_centred(bg, tag, 612, 52, tagst);
  TextStyle head;
  head.fill = solid(rgb(120, 30, 20));
  TextMask puzzle = text_mask(f.main, 19, "PUZZLE");
  TextMask strategy = text_mask(f.main, 19, "STRATEGY");
  draw_text_centred(bg, puzzle, 167, 108, head);
  draw_text_centred(bg, strategy, 527, 108, head);
  // The link is fitted to the area's bounds as HotSpot::after writes them.
  const HotSpot &web = web_link_area;
  web_link(bg, f, web.left - 1, web.top - 1, web.right, web.bottom);

  // Board names inside their areas, one common size that fits them all.
  int size = 21;
  // One size for all names: the first size from 21 down to 11 at which every name fits. If none
  // fits, the loop stops at 10 without testing it.
  for (; size > 10; --size) {
    bool fits = true;
    for (const NameSpot &n : names) {
      TextMask m = text_mask(f.main, size, n.name);
      int iw = m.ink_x1 - m.ink_x0 + 1, ih = m.ink_y1 - m.ink_y0 + 1;
      const HotSpot &a = n.area;
      // Area bounds are inclusive, hence the +1. Each name needs 5 spare columns (2 before it, the
      // rest after) and 2 spare rows.
      if (iw > a.right - a.left + 1 - 5 || ih > a.bottom - a.top + 1 - 2) fits = false;
    }
    if (fits) break;
  }
  Img bullet = cell_peg(16, false);
  TextStyle ink;
  ink.fill = solid(pal::ink());
  for (const NameSpot &n : names) {
    TextMask m = text_mask(f.main, size, n.name);
    const HotSpot &a = n.area;
    int ih = m.ink_y1 - m.ink_y0 + 1;
    // Places the ink top at the area's top plus half the spare rows, rounded. Subtracting ink_y0
    // turns that into the mask's origin. For an area from 100 to 119 and ink 14 rows high, the ink
    // top lands at 103.
    int y = static_cast<int>(std::lround(a.top + (a.bottom - a.top + 1 - ih) / 2.0f)) - m.ink_y0;
    int x = a.left + 2 - m.ink_x0;
    draw_text(bg, m, x, y, ink);
    // a small peg before the name, outside the clickable area
    Img b = render(16, 16, 4, [&](float px, float py) {
      float d = std::sqrt((px - 8) * (px - 8) + (py - 8) * (py - 8));
      Col c = bullet.sample(px, py);
      return with_alpha(c, clamp01(7.6f - d));
    });
    // The 16-pixel bullet ends 4 pixels left of the area and is centred on the area's middle row.
    blit_over(bg, b, a.left - 20, (a.top + a.bottom) / 2 - 8);
  }

  // A board in play, on a walnut frame, at the lower right.
  static const char *const rows[] = {"  ooo  ", "  o.o  ", "oo.o.oo", "oo*..oo", "ooo.ooo", "  o.o  ", "  ooo  "};
  // Integer division, so the board can be up to 6 pixels narrower than MENU_PREVIEW_SIDE.
  const int cell = MENU_PREVIEW_SIDE / 7;
  Img board = board_picture(rows, 7, cell);
  const int bx = MENU_PREVIEW_X, by = MENU_PREVIEW_Y, bw = 7 * cell, bh = 7 * cell;
  // The frame extends 12 pixels beyond the board on every side.
  auto frame_sd = [&](float x, float y) {
    return sd_round_rect(x, y, bx - 12, by - 12, bx + bw + 12, by + bh + 12, 12);
  };
  paint_shape(
      bg, 2, frame_sd,
      [&](float x, float y, float d) {
        Col w = walnut_at(x, y, 91u);
        float bevel = smooth(-4.0f, -1.0f, d);
        // Points above and left of the diagonal through the board's centre get a light bevel, the
        // rest a dark one, as if lit from the top left.
        float side = ((x - (bx + bw / 2.0f)) + (y - (by + bh / 2.0f))) < 0 ? 1.0f : -1.0f;
        w = side > 0 ? mix(w, rgb(200, 140, 90), 0.4f * bevel) : mix(w, rgb(20, 8, 2), 0.4f * bevel);
        return w;
      },
      4.0f, 6.0f, 7.0f, 0.6f);
  // The copy is taken after the frame is painted and before the board is blitted. It therefore
  // holds the frame's inner wood without cells, which menu_board_preview draws cells onto.
  if (bare_board) {
    *bare_board = Img(bw, bh);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) bare_board->px[y * bw + x] = bg.px[(by + y) * bg.w + bx + x];
  }
  blit_over(bg, board, bx, by);

  // A line of encouragement in the free corner.
  TextMask hint1 = text_mask(f.hand, 26, "Jump, capture, and leave");
  TextMask hint2 = text_mask(f.hand, 26, "a single peg standing.");
  TextStyle hs;
  hs.fill = solid(rgb(244, 230, 196));
  hs.shadow = rgb(0, 0, 0, 0.7f);
  draw_text_centred(bg, hint1, 215, 430, hs);
  draw_text_centred(bg, hint2, 215, 462, hs);
  return bg;
}

Img menu_board_preview(const Img &bare_board, const std::vector<std::string> &rows) {
  // Finds the bounding box of all non-space characters. The sentinels start outside any real row
  // or column.
  int top = static_cast<int>(rows.size()), bottom = -1, left = 1 << 20, right = -1;
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      if (rows[r][c] != ' ') {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  Img out = bare_board;
  // A layout with no cells returns the empty square unchanged.
  if (bottom < 0) return out;
  // The cells of the board in play beside the names are the largest.
  const int span = std::max(bottom - top, right - left) + 1;
  // Small layouts keep the menu board's own cell size, while wide ones shrink to fit. A span of 5
  // still uses MENU_PREVIEW_SIDE / 7; a span of 15 uses MENU_PREVIEW_SIDE / 15.
  const int cell = std::min(MENU_PREVIEW_SIDE / 7, MENU_PREVIEW_SIDE / span);
  std::vector<std::string> cut;
  for (int r = top; r <= bottom; ++r) cut.push_back(rows[r].substr(left, right - left + 1));
  std::vector<const char *> lines;
  // The pointers refer into cut's strings, so cut must be complete and unchanged from here until
  // board_picture has run.
  for (const std::string &s : cut) lines.push_back(s.c_str());
  const Img board = board_picture(lines.data(), static_cast<int>(lines.size()), cell);
  blit_over(out, board, (out.w - board.w) / 2, (out.h - board.h) / 2);
  return out;
}

Img results_panel(const Fonts &f) {
  const int W = 479, H = 252;
  Img p = render(W, H, 2, [](float x, float y) {
    // The rectangle's bottom lies 20 pixels below the image. Only the top corners are rounded, and
    // the sides run straight off the bottom.
    float sd = sd_round_rect(x, y, 0.5f, 0.5f, W - 0.5f, H + 20.0f, 12);
    if (sd > 0.7f) return Col{};
    Col w = walnut_at(x, y, 101u);
    float bevel = smooth(-4.0f, -0.5f, sd);
    w = y < 30 ? mix(w, rgb(210, 150, 96), 0.45f * bevel) : mix(w, rgb(30, 12, 4), 0.3f * bevel);
    // recessed cream card for the result text
    float cd = sd_round_rect(x, y, 12, 44, W - 13, 219, 6);
    // card_at is sampled at screen coordinates, so the texture matches what card_at gives at the
    // same screen point.
    Col card = card_at(x + RESULTS_PANEL_X, y + RESULTS_PANEL_Y);
    float inset = smooth(0.0f, -4.0f, cd);  // inner shadow at the upper left of the card
    // The darkening is 18 percent at the card's edge and fades out 4 pixels inside. Where x + y is
    // 400 or more (the lower right), it is cut to 40 percent of that.
    card = scale(card, 1.0f - 0.18f * (1 - inset) * (x + y < 400 ? 1.0f : 0.4f));
    Col c = cd < 0 ? card : w;
    // A 1.5-pixel brown line separates the card from the walnut.
    if (cd >= 0 && cd < 1.5f) c = mix(rgb(120, 90, 40), w, cd / 1.5f);
    return with_alpha(c, clamp01(0.5f - sd / 0.8f));
  });
  TextMask title = text_mask(f.main, 26, "WELL PLAYED!");
  draw_text_centred(p, title, W / 2.0f, 22, brass_style(10, 34));
  // The three buttons, exactly over the screen's places.
  for (const ResultsPlace &place : RESULTS_PLACES) {
    // Places whose action is none of the three get no button.
    const char *label = place.action == ResultsAction::Menu         ? "MENU"
                        : place.action == ResultsAction::HighScores ? "HIGH SCORES"
                        : place.action == ResultsAction::Exit       ? "EXIT"
                                                                    : nullptr;
    if (!label) continue;
    const HotSpot &a = place.area;
    TextMask lab = text_mask(f.main, 14, label);
    Img face = button_face(a.right - a.left + 1, a.bottom - a.top + 1, &lab, rgb(60, 32, 16), 7u);
    // Areas are in screen coordinates; subtracting the panel's position gives panel-local ones.
    blit_over(p, face, a.left - RESULTS_PANEL_X, a.top - RESULTS_PANEL_Y);
  }
  return p;
}

Img time_plaque(const Fonts &f) {
  // The matte is the table colour at (700, 65), so the plaque's corners and shadow blend into the
  // table there.
  Img p = brass_plate(84, 22, table_at(700, 65));
  TextMask m = text_mask(f.main, 13, "TIME");
  // (42, 10.5) is the middle of the 84 x 22 plate.
  engrave(p, m, 42, 10.5f, rgb(60, 34, 10));
  return p;
}

namespace {
// A framed card: walnut frame and cream centre, transparent outside the corners.
Img framed_card(int w, int h, uint32_t seed) {
  return render(w, h, 2, [=](float x, float y) {
    float sd = sd_round_rect(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 10);
    if (sd > 0.7f) return Col{};
    Col wd = walnut_at(x, y, seed);
    float bevel = smooth(-4.0f, -0.5f, sd);
    // The bevel is light where x + y is below 35 percent of w + h (the top left) and dark
    // elsewhere.
    wd = (x + y) < (w + h) * 0.35f ? mix(wd, rgb(210, 150, 96), 0.45f * bevel) : mix(wd, rgb(20, 8, 2), 0.4f * bevel);
    // The cream centre is inset 10 pixels, leaving a 10-pixel walnut frame.
    float cd = sd_round_rect(x, y, 10, 10, w - 11, h - 11, 5);
    Col card = card_at(x * 1.3f, y * 1.3f);
    Col out = cd < 0 ? card : wd;
    if (cd >= 0 && cd < 1.5f) out = mix(rgb(150, 110, 50), wd, cd / 1.5f);
    return with_alpha(out, clamp01(0.5f - sd / 0.8f));
  });
}

void line(Img &dst, ALFONT_FONT *font, int size, const char *s, float cx, float cy, Col col) {
  TextMask m = text_mask(font, size, s);
  TextStyle st;
  st.fill = solid(col);
  draw_text_centred(dst, m, cx, cy, st);
}
}  // namespace

Img credits_title(const Fonts &f) {
  const int W = 370, H = 200;
  Img p = framed_card(W, H, 111u);
  // a row of pegs as an ornament
  Img peg = cell_peg(22, false), hole = cell_hole(22), sel = cell_peg(22, true);
  for (int k = 0; k < 7; ++k) {
    const Img &t = k == 3 ? sel : (k % 2 ? hole : peg);
    // The seven 22-pixel cells span 154 pixels from x = 106, centred two pixels left of the card's
    // middle. The middle cell is a selected peg; odd cells are holes and even cells are pegs.
    blit_over(p, t, W / 2 - 2 - 77 + k * 22, 136);
  }
  TextMask t = text_mask(f.main, 44, "Thank you");
  TextStyle st = brass_style(30, 76);
  st.outline = rgb(70, 40, 12, 0.9f);
  draw_text_centred(p, t, W / 2.0f, 56, st);
  line(p, f.hand, 26, "for playing Hoplar", W / 2.0f, 106, rgb(90, 40, 20));
  return p;
}

Img credits_people(const Fonts &f) {
  const int W = 300, H = 252;
  Img p = framed_card(W, H, 121u);
  float cx = W / 2.0f;
  line(p, f.main, 22, "CREDITS", cx, 34, rgb(120, 30, 20));
  line(p, f.hand, 20, "Game design and code", cx, 72, rgb(90, 40, 20));
  line(p, f.main, 16, "The Hoplar team", cx, 96, pal::ink());
  line(p, f.hand, 20, "Boards, pegs and pictures", cx, 132, rgb(90, 40, 20));
  line(p, f.main, 16, "drawn by our own generator", cx, 156, pal::ink());
  line(p, f.hand, 20, "Fanfare and thunder", cx, 192, rgb(90, 40, 20));
  line(p, f.main, 16, "synthesised note by note", cx, 216, pal::ink());
  return p;
}

Img credits_fonts(const Fonts &f) {
  const int W = 290, H = 136;
  Img p = framed_card(W, H, 131u);
  float cx = W / 2.0f;
  line(p, f.main, 17, "TYPEFACES", cx, 28, rgb(120, 30, 20));
  line(p, f.main, 14, "Lato by Lukasz Dziedzic", cx, 54, pal::ink());
  line(p, f.hand, 18, "Dancing Script by Pablo Impallari", cx, 78, pal::ink());
  line(p, f.main, 12, "both under the SIL Open Font License 1.1", cx, 104, rgb(90, 60, 30));
  return p;
}

Img instructions_picture(const Fonts &f) {
  const int W = 376, H = 96;
  Img p = framed_card(W, H, 141u);
  // The macros expand to initialisers of a single row each, matching the row count of 1 passed to
  // board_picture.
  static const char *const before[] = {INSTRUCTIONS_BEFORE};
  static const char *const after[] = {INSTRUCTIONS_AFTER};
  const int cell = INSTRUCTIONS_CELL;
  Img b = board_picture(before, 1, cell), a = board_picture(after, 1, cell);
  blit_over(p, b, INSTRUCTIONS_BEFORE_X, INSTRUCTIONS_ROWS_Y);
  blit_over(p, a, INSTRUCTIONS_AFTER_X, INSTRUCTIONS_ROWS_Y);
  // a brass arrow between them
  Img arrow = render(30, 20, 4, [](float x, float y) {
    float shaft = sd_round_rect(x, y, 1, 8, 20, 12, 2);
    // The head is the intersection of a wedge pointing right, with its tip at (28, 10), and the
    // half-plane x ≥ 18. The min with the shaft joins the two.
    float head = std::max(std::fabs(y - 10) * 1.1f + (x - 28), 18 - x);
    float sd = std::min(shaft, head);
    Col c = mix(rgb(250, 214, 120), rgb(150, 104, 40), clamp01(y / 20));
    return with_alpha(c, clamp01(0.5f - sd / 0.8f));
  });
  blit_over(p, arrow, 96, 24);
  line(p, f.hand, 17, "before", INSTRUCTIONS_BEFORE_X + 36, 64, rgb(90, 40, 20));
  line(p, f.hand, 17, "after", INSTRUCTIONS_AFTER_X + 36, 64, rgb(90, 40, 20));
  line(p, f.main, 12, "Click a peg, then the hole", 290, 29, pal::ink());
  line(p, f.main, 12, "two steps away: it jumps", 290, 47, pal::ink());
  line(p, f.main, 12, "and the peg between goes.", 290, 65, pal::ink());
  return p;
}

Img spare_picture() { return cell_peg(32, false); }

}  // namespace gen
