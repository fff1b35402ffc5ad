// Text kit: FreeType renders each glyph once per font and size; drawing then
// only blends the cached coverage onto the target bitmap.
#include "kits/alfont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {


// Longest formatted text drawn in one call; longer text is cut.
constexpr int kTextBuffer = 1024;

// Bounds on what a font file can claim, in pixels: a damaged font may give
// any metrics, and positions computed from them must stay within int.
constexpr long kMaxMetric = 1L << 20;

long clamp_metric(long v, long limit = kMaxMetric) { return v < -limit ? -limit : v > limit ? limit : v; }

struct Glyph {
  bool ready = false;
  int width = 0, rows = 0;   // coverage size in pixels
  int left = 0, top = 0;     // bitmap offset from the pen on the baseline (top is upwards)
  FT_Pos advance = 0;        // 26.6 pixels
  std::vector<unsigned char> coverage;  // width * rows, 0..255
};

struct SizeCache {
  int size = 0;
  int ascender = 0;   // pixels above the baseline
  int descender = 0;  // pixels below the baseline (negative, as FreeType gives it)
  Glyph glyphs[256];
};

}  // namespace

struct ALFONT_FONT {
  FT_Library library = nullptr;  // the font's own FreeType instance: the kit keeps none of its own
  FT_Face face = nullptr;
  int size = 0;               // the size set by the caller
  int face_size = 0;          // the size the FreeType face is currently set to
  SizeCache *current = nullptr;
  std::map<int, std::unique_ptr<SizeCache>> caches;
};

namespace {

bool set_face_size(ALFONT_FONT *f, int h) {
  if (f->face_size == h) return true;
  if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(h)) != 0) return false;
  f->face_size = h;
  return true;
}

// Renders byte c (Latin-1, so the byte is the code point) at the cache's size.
const Glyph &glyph_for(ALFONT_FONT *f, SizeCache *cache, unsigned char c) {
  Glyph &g = cache->glyphs[c];
  if (g.ready) return g;
  g.ready = true;  // a glyph that fails to render stays empty rather than being retried every frame
  // Control codes (a line end closing a formatted text, a tab) draw nothing.
  if (c < 0x20 || c == 0x7f) return g;
  if (!set_face_size(f, cache->size)) return g;
  FT_UInt index = FT_Get_Char_Index(f->face, c);
  if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT) != 0) return g;
  FT_GlyphSlot slot = f->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  g.advance = clamp_metric(slot->advance.x, kMaxMetric * 64);
  const FT_Bitmap &bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
  // A glyph without pixels (a space, or a damaged font's empty outline)
  // only advances the pen.
  if (bm.width == 0 || bm.rows == 0 || !bm.buffer) return g;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.left = static_cast<int>(clamp_metric(slot->bitmap_left));
  g.top = static_cast<int>(clamp_metric(slot->bitmap_top));
  g.coverage.assign(static_cast<size_t>(g.width) * g.rows, 0);
  const int levels = bm.pixel_mode == FT_PIXEL_MODE_GRAY ? (bm.num_grays > 1 ? bm.num_grays - 1 : 255) : 1;
  for (int row = 0; row < g.rows; ++row) {
    const unsigned char *src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    unsigned char *dst = &g.coverage[static_cast<size_t>(row) * g.width];
    for (int col = 0; col < g.width; ++col) {
      int v = bm.pixel_mode == FT_PIXEL_MODE_GRAY ? src[col] : (src[col >> 3] >> (7 - (col & 7))) & 1;
      dst[col] = static_cast<unsigned char>(levels == 255 ? v : v * 255 / levels);
    }
  }
  return g;
}

inline int blend_channel(int dst, int src, int a) { return (dst * (255 - a) + src * a + 127) / 255; }

struct Clip {
  int left, top, right, bottom;  // right and bottom exclusive
};

Clip clip_of(const BITMAP *bmp) {
  if (bmp->clip) return {bmp->cl, bmp->ct, bmp->cr, bmp->cb};
  return {0, 0, bmp->w, bmp->h};
}

void draw_glyph32(BITMAP *bmp, const Clip &clip, const Glyph &g, int gx, int gy, int cr, int cg, int cb) {
  int y0 = gy < clip.top ? clip.top : gy;
  int y1 = gy + g.rows > clip.bottom ? clip.bottom : gy + g.rows;
  int x0 = gx < clip.left ? clip.left : gx;
  int x1 = gx + g.width > clip.right ? clip.right : gx + g.width;
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t full = static_cast<uint32_t>(makecol32(cr, cg, cb));
  for (int py = y0; py < y1; ++py) {
    const unsigned char *cov = &g.coverage[static_cast<size_t>(py - gy) * g.width + (x0 - gx)];
    uint32_t *dst = reinterpret_cast<uint32_t *>(bmp->line[py]) + x0;
    for (int px = x0; px < x1; ++px, ++cov, ++dst) {
      const int a = *cov;
      if (a == 0) continue;
      if (a == 255) {
        *dst = full;
        continue;
      }
      const int d = static_cast<int>(*dst);
      *dst = static_cast<uint32_t>(makecol32(blend_channel(getr32(d), cr, a), blend_channel(getg32(d), cg, a),
                                             blend_channel(getb32(d), cb, a)));
    }
  }
}

void draw_glyph_any(BITMAP *bmp, const Clip &clip, const Glyph &g, int gx, int gy, int color, int cr, int cg,
                    int cb) {
  const int depth = bitmap_color_depth(bmp);
  for (int row = 0; row < g.rows; ++row) {
    const int py = gy + row;
    if (py < clip.top || py >= clip.bottom) continue;
    for (int col = 0; col < g.width; ++col) {
      const int px = gx + col;
      if (px < clip.left || px >= clip.right) continue;
      const int a = g.coverage[static_cast<size_t>(row) * g.width + col];
      if (a == 0) continue;
      if (a == 255) {
        putpixel(bmp, px, py, color);
        continue;
      }
      const int d = getpixel(bmp, px, py);
      putpixel(bmp, px, py,
               makecol_depth(depth, blend_channel(getr_depth(depth, d), cr, a),
                             blend_channel(getg_depth(depth, d), cg, a), blend_channel(getb_depth(depth, d), cb, a)));
    }
  }
}

}  // namespace

int alfont_init(void) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return -1;
  FT_Done_FreeType(library);
  return 0;
}

ALFONT_FONT *alfont_load_font(const char *filepath) {
  if (!filepath) return nullptr;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, filepath, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return nullptr;
  }
  if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  ALFONT_FONT *f = new ALFONT_FONT;
  f->library = library;
  f->face = face;
  alfont_set_font_size(f, 25);
  return f;
}

void alfont_destroy_font(ALFONT_FONT *f) {
  if (!f) return;
  FT_Done_Face(f->face);
  FT_Done_FreeType(f->library);
  delete f;
}

int alfont_set_font_size(ALFONT_FONT *f, int h) {
  if (!f || h <= 0) return -1;
  auto it = f->caches.find(h);
  if (it == f->caches.end()) {
    if (!set_face_size(f, h)) return -1;
    auto cache = std::make_unique<SizeCache>();
    cache->size = h;
    const FT_Size_Metrics &m = f->face->size->metrics;
    // Whole pixels, rounded outwards so the line box holds every glyph.
    cache->ascender = static_cast<int>(clamp_metric((m.ascender + 63) >> 6));
    cache->descender = static_cast<int>(clamp_metric(m.descender >> 6));
    it = f->caches.emplace(h, std::move(cache)).first;
  }
  f->current = it->second.get();
  f->size = h;
  return 0;
}

int alfont_get_font_size(const ALFONT_FONT *f) { return f ? f->size : 0; }

int alfont_text_height(ALFONT_FONT *f) {
  if (!f || !f->current) return 0;
  return f->current->ascender - f->current->descender;
}

int alfont_text_length(ALFONT_FONT *f, const char *s) {
  if (!f || !f->current || !s) return 0;
  FT_Pos pen = 0;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; ++p)
    pen += glyph_for(f, f->current, *p).advance;
  return static_cast<int>(clamp_metric((pen + 32) >> 6));
}

void alfont_textout_aa_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int background) {
  if (!bmp || !f || !f->current || !s) return;
  SizeCache *cache = f->current;
  if (background != -1) {
    const int w = alfont_text_length(f, s);
    const int h = cache->ascender - cache->descender;
    if (w > 0 && h > 0)
      rectfill(bmp, x, y, static_cast<int>(clamp_metric(long(x) + w - 1)), static_cast<int>(clamp_metric(long(y) + h - 1)),
               background);
  }
  const int depth = bitmap_color_depth(bmp);
  const int cr = getr_depth(depth, color), cg = getg_depth(depth, color), cb = getb_depth(depth, color);
  const bool direct = depth == 32 && is_memory_bitmap(bmp);
  const Clip clip = clip_of(bmp);
  const long baseline = long(y) + cache->ascender;
  FT_Pos pen = 0;  // 26.6, from x
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; ++p) {
    const Glyph &g = glyph_for(f, cache, *p);
    // Positions in long: only a glyph that overlaps the clip, and so lies
    // within int, is drawn.
    const long gx = long(x) + ((pen + 32) >> 6) + g.left;
    const long gy = baseline - g.top;
    const bool visible = gx < clip.right && gx + g.width > clip.left && gy < clip.bottom && gy + g.rows > clip.top;
    if (!g.coverage.empty() && visible) {
      if (direct)
        draw_glyph32(bmp, clip, g, static_cast<int>(gx), static_cast<int>(gy), cr, cg, cb);
      else
        draw_glyph_any(bmp, clip, g, static_cast<int>(gx), static_cast<int>(gy), color, cr, cg, cb);
    }
    pen += g.advance;
  }
}

void alfont_textprintf_aa_ex(BITMAP *bmp, ALFONT_FONT *f, int x, int y, int color, int background,
                             const char *format, ...) {
  if (!bmp || !f || !format) return;
  char text[kTextBuffer];
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  alfont_textout_aa_ex(bmp, f, text, x, y, color, background);
}
