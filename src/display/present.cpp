#include "display/present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/scale.h"

// The window's picture is kept in `shown`, one frame pixel a pixel, exactly
// as the window shows it. A new frame is compared with it a tile at a time;
// the changed tiles, joined into rectangles, are written scaled into a band
// of a few rows and blitted to the screen. The library's X11 driver sends
// each blit to the server as that rectangle and repaints exposed parts of
// the window from its own copy of the screen, so nothing goes stale when the
// window is covered or shown again.
namespace {

constexpr int TILE_W = 32;  // frame pixels across a tile
constexpr int TILE_H = 8;   // frame rows down a tile
constexpr int BAND_ROWS = 16;  // frame rows scaled at a time before a blit

// The window around the picture, a quiet dark tone.
constexpr int MARGIN_R = 12, MARGIN_G = 10, MARGIN_B = 9;

BITMAP *shown = nullptr;   // what the window shows, in frame pixels
BITMAP *band = nullptr;    // scaled rows on their way to the screen
BITMAP *shrunk = nullptr;  // the picture made smaller, in a window smaller than it
// The screen and view `shown` describes; anything else means unknown.
BITMAP *known_screen = nullptr;
int known_w = 0, known_h = 0;
View known_view;
bool known = false;

std::vector<unsigned char> dirty;  // a flag per tile, row by row
std::vector<FrameRect> sent;

uint32_t *row32(BITMAP *bmp, int y) { return reinterpret_cast<uint32_t *>(bmp->line[y]); }

BITMAP *ensure_bitmap(BITMAP *bmp, int w, int h) {
  if (bmp && bmp->w == w && bmp->h == h) return bmp;
  if (bmp) destroy_bitmap(bmp);
  return create_bitmap_ex(32, w, h);
}

// `shown` made from the screen as it stands: the top-left pixel of each
// block (the nearest pixel of a shrunk picture). Pixels off the screen count
// as black.
void read_window(const View &v) {
  const int depth = bitmap_color_depth(screen);
  for (int y = 0; y < shown->h; ++y) {
    uint32_t *out = row32(shown, y);
    const int wy = v.y + static_cast<int>(static_cast<long>(y) * v.h / FRAME_H);
    for (int x = 0; x < shown->w; ++x) {
      const int c = getpixel(screen, v.x + static_cast<int>(static_cast<long>(x) * v.w / FRAME_W), wy);
      out[x] = c < 0 ? 0 : makecol32(getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c));
    }
  }
}

// Takes the frame into `shown` as the sprite drawing would (the mask colour
// leaves the old pixel) and flags the tiles where anything changed.
void take_frame(BITMAP *frame, int tiles_x, bool whole) {
  const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(frame));
  const int w = frame->w;
  for (int y = 0; y < frame->h; ++y) {
    const uint32_t *f = row32(frame, y);
    uint32_t *old = row32(shown, y);
    unsigned char *flags = &dirty[(y / TILE_H) * tiles_x];
    if (whole) std::fill(flags, flags + tiles_x, 1);
    if (std::memcmp(f, old, w * sizeof(uint32_t)) == 0) continue;
    for (int tx = 0; tx < tiles_x; ++tx) {
      const int x1 = std::min(w, (tx + 1) * TILE_W);
      uint32_t changed = 0;
      for (int x = tx * TILE_W; x < x1; ++x) {
        const uint32_t now = f[x] == mask ? old[x] : f[x];
        changed |= now ^ old[x];
        old[x] = now;
      }
      if (changed) flags[tx] = 1;
    }
  }
}

// The flagged tiles as rectangles: runs of tiles along a tile row, each
// joined with the one just above it when they span the same columns.
void collect_rects(int w, int h, int tiles_x, int tiles_y) {
  sent.clear();
  size_t row_start = 0;  // first rectangle that may still grow downwards
  for (int ty = 0; ty < tiles_y; ++ty) {
    const size_t this_row = sent.size();
    const int y = ty * TILE_H, rh = std::min(h, y + TILE_H) - y;
    for (int tx = 0; tx < tiles_x;) {
      if (!dirty[ty * tiles_x + tx]) {
        ++tx;
        continue;
      }
      const int first = tx;
      while (tx < tiles_x && dirty[ty * tiles_x + tx]) ++tx;
      const FrameRect run{first * TILE_W, y, std::min(w, tx * TILE_W) - first * TILE_W, rh};
      auto above = std::find_if(sent.begin() + row_start, sent.begin() + this_row, [&](const FrameRect &r) {
        return r.x == run.x && r.w == run.w && r.y + r.h == y;
      });
      if (above != sent.begin() + this_row)
        above->h += rh;
      else
        sent.push_back(run);
    }
    // Rectangles that did not reach this row are finished.
    size_t keep = row_start;
    for (size_t i = row_start; i < sent.size(); ++i)
      if (sent[i].y + sent[i].h < y + rh) std::swap(sent[i], sent[keep++]);
    row_start = keep;
  }
}

template <int S>
void widen_row(const uint32_t *src, int w, uint32_t *dst) {
  for (int i = 0; i < w; ++i)
    for (int k = 0; k < S; ++k) dst[i * S + k] = src[i];
}

void widen_row(const uint32_t *src, int w, int s, uint32_t *dst) {
  switch (s) {
    case 2: widen_row<2>(src, w, dst); break;
    case 3: widen_row<3>(src, w, dst); break;
    case 4: widen_row<4>(src, w, dst); break;
    default:
      for (int i = 0; i < w; ++i)
        for (int k = 0; k < s; ++k) dst[i * s + k] = src[i];
  }
}

// One rectangle of `shown` to the screen, each pixel an s x s block, the
// picture's corner at (ox, oy).
void send(const FrameRect &r, int s, int ox, int oy) {
  if (s == 1) {
    blit(shown, screen, r.x, r.y, ox + r.x, oy + r.y, r.w, r.h);
    return;
  }
  for (int y0 = r.y; y0 < r.y + r.h; y0 += BAND_ROWS) {
    const int rows = std::min(BAND_ROWS, r.y + r.h - y0);
    for (int i = 0; i < rows; ++i) {
      uint32_t *first = row32(band, i * s);
      widen_row(row32(shown, y0 + i) + r.x, r.w, s, first);
      for (int k = 1; k < s; ++k) std::memcpy(row32(band, i * s + k), first, r.w * s * sizeof(uint32_t));
    }
    blit(band, screen, 0, 0, ox + r.x * s, oy + y0 * s, r.w * s, rows * s);
  }
}

// The whole of `shown` made smaller into `shrunk` (v.w x v.h), each pixel
// the blend of the four picture pixels around the point it stands for, and
// sent.
void send_shrunk(const View &v) {
  shrunk = ensure_bitmap(shrunk, v.w, v.h);
  if (!shrunk) return;
  constexpr int ONE = 256;  // fixed-point unit of the blend weights
  for (int y = 0; y < v.h; ++y) {
    const long fy = static_cast<long>(y) * (FRAME_H - 1) * ONE / std::max(1, v.h - 1);
    const int y0 = static_cast<int>(fy / ONE), y1 = std::min(FRAME_H - 1, y0 + 1);
    const uint32_t wy = static_cast<uint32_t>(fy % ONE);
    const uint32_t *a = row32(shown, y0), *b = row32(shown, y1);
    uint32_t *out = row32(shrunk, y);
    for (int x = 0; x < v.w; ++x) {
      const long fx = static_cast<long>(x) * (FRAME_W - 1) * ONE / std::max(1, v.w - 1);
      const int x0 = static_cast<int>(fx / ONE), x1 = std::min(FRAME_W - 1, x0 + 1);
      const uint32_t wx = static_cast<uint32_t>(fx % ONE);
      uint32_t px = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        auto ch = [shift](uint32_t c) { return (c >> shift) & 0xff; };
        const uint32_t top = ch(a[x0]) * (ONE - wx) + ch(a[x1]) * wx;
        const uint32_t bottom = ch(b[x0]) * (ONE - wx) + ch(b[x1]) * wx;
        px |= ((top * (ONE - wy) + bottom * wy) / (ONE * ONE)) << shift;
      }
      out[x] = px;
    }
  }
  blit(shrunk, screen, 0, 0, v.x, v.y, v.w, v.h);
}

// The window around the picture, within the window's area and the screen.
void paint_margins(const View &v) {
  const int aw = std::min(window_area_w(), screen->w), ah = std::min(window_area_h(), screen->h);
  const int c = makecol(MARGIN_R, MARGIN_G, MARGIN_B);
  auto fill = [&](int x0, int y0, int x1, int y1) {
    x1 = std::min(x1, aw), y1 = std::min(y1, ah);
    if (x0 < x1 && y0 < y1) rectfill(screen, x0, y0, x1 - 1, y1 - 1, c);
  };
  fill(0, 0, aw, v.y);                      // above
  fill(0, v.y + v.h, aw, ah);               // below
  fill(0, v.y, v.x, v.y + v.h);             // left
  fill(v.x + v.w, v.y, aw, v.y + v.h);      // right
}

// A 32-bit memory copy of a frame of another kind, mask colour included.
BITMAP *as_memory32(BITMAP *frame) {
  BITMAP *copy = create_bitmap_ex(32, frame->w, frame->h);
  if (copy) blit(frame, copy, 0, 0, 0, 0, frame->w, frame->h);
  return copy;
}

}  // namespace

void forget_shown_frame() { known = false; }

bool window_shows_last_frame() {
  return known && screen && known_screen == screen && known_w == screen->w && known_h == screen->h &&
         known_view == window_view();
}

const std::vector<FrameRect> &last_sent() { return sent; }

void present(BITMAP *frame) {
  sent.clear();
  if (!frame || !screen) return;
  if (bitmap_color_depth(frame) != 32 || !is_memory_bitmap(frame)) {
    BITMAP *copy = as_memory32(frame);
    if (copy) present(copy);
    destroy_bitmap(copy);
    return;
  }
  const View v = window_view();
  const int s = std::max(v.scale, 1);
  if (!shown || shown->w != frame->w || shown->h != frame->h) known = false;
  shown = ensure_bitmap(shown, frame->w, frame->h);
  band = ensure_bitmap(band, frame->w * s, BAND_ROWS * s);
  if (!shown || !band) {
    known = false;
    return;
  }
  const bool whole = !known || known_screen != screen || known_w != screen->w || known_h != screen->h ||
                     known_view != v;
  if (whole) {
    read_window(v);
    paint_margins(v);
    known_screen = screen, known_w = screen->w, known_h = screen->h, known_view = v;
    known = true;
  }
  const int tiles_x = (frame->w + TILE_W - 1) / TILE_W, tiles_y = (frame->h + TILE_H - 1) / TILE_H;
  dirty.assign(static_cast<size_t>(tiles_x) * tiles_y, 0);
  take_frame(frame, tiles_x, whole);
  collect_rects(frame->w, frame->h, tiles_x, tiles_y);
  if (v.scale == 0) {
    if (!sent.empty()) send_shrunk(v);
    return;
  }
  for (const FrameRect &r : sent) send(r, s, v.x, v.y);
}
