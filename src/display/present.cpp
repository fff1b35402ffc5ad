// Showing a frame in the window: what changed sent scaled, the margins painted, the window read back.
#include "display/present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "display/display_state.h"
#include "display/resample.h"
#include "display/scale.h"

// The window's picture is kept in `shown`, one frame pixel a pixel, exactly
// as the window shows it. A new frame is compared with it a tile at a time
// (display/changes.h); the changed tiles, joined into rectangles, are
// written scaled into a band of a few rows and blitted to the screen (rows
// resampled as wide as the view go straight into the screen's lines). The
// library's X11 driver sends each blit to the server as that rectangle and
// repaints exposed parts of the window from its own copy of the screen, so
// nothing goes stale when the window is covered or shown again.
//
// At a whole scale each pixel becomes a block. At any other size the
// picture is resampled with an area filter, one axis after the other: each
// window pixel is the average of the picture over the part of it the window
// pixel covers. Enlarged, a window pixel lies on one picture pixel or
// straddles the edge of two, so edges stay sharp, one window pixel of blend
// at most, without blocks of uneven size, ringing or colour fringes; shrunk,
// it averages every picture pixel it covers. The weights are made once per
// view (display/resample.h), and a changed rectangle is resampled with the
// filter's reach around it, nothing more.
namespace {

constexpr int BAND_ROWS = 16;  // frame rows scaled at a time before a blit
// Rows of the picture resampled at a time before a blit.
constexpr int SMOOTH_BAND_ROWS = 32;

// The window around the picture, a quiet dark tone.
constexpr int MARGIN_R = 12, MARGIN_G = 10, MARGIN_B = 9;

BITMAP *ensure_bitmap(BITMAP *bmp, int w, int h) {
  if (bmp && bmp->w == w && bmp->h == h) return bmp;
  if (bmp) destroy_bitmap(bmp);
  return create_bitmap_ex(32, w, h);
}

}  // namespace

// What the window shows where a frame sent whole holds the mask colour, into
// `shown`: the top-left pixel of each block (at another size, the first
// window pixel whose centre lies on the picture pixel). Rows of the frame
// without the mask colour take nothing from the window (the frame covers
// them), so a frame without it reads nothing back. A screen row is read with
// one blit, in the colours of a 32-bit memory bitmap; pixels off the screen
// (outside its clipping rectangle) count as black. False when there is no
// memory for it.
bool PresentState::read_window(const View &v, BITMAP *frame) {
  const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(frame));
  const uint32_t colours = static_cast<uint32_t>(makecol32(255, 255, 255));
  const int w = shown->w;
  int x0 = 0, x1 = 0;  // the screen's columns read, within its clipping
  bool ready = false;
  for (int y = 0; y < shown->h; ++y) {
    const uint32_t *f = row32(frame, y);
    if (std::find(f, f + w, mask) == f + w) continue;
    if (!ready) {
      window_columns.resize(w);
      for (int x = 0; x < w; ++x) window_columns[x] = frame_to_view_x(v, x);
      x0 = std::max(screen->cl, window_columns[0]), x1 = std::min(screen->cr, window_columns[w - 1] + 1);
      if (x0 < x1) window_row = ensure_bitmap(window_row, x1 - x0, 1);
      if (x0 < x1 && !window_row) return false;
      ready = true;
    }
    uint32_t *out = row32(shown, y);
    const int wy = frame_to_view_y(v, y);
    if (x0 >= x1 || wy < screen->ct || wy >= screen->cb) {
      std::fill(out, out + w, 0);
      continue;
    }
    blit(screen, window_row, x0, wy, 0, 0, x1 - x0, 1);
    const uint32_t *in = row32(window_row, 0);
    for (int x = 0; x < w; ++x) {
      const int c = window_columns[x];
      out[x] = c >= x0 && c < x1 ? in[c - x0] & colours : 0;
    }
  }
  return true;
}

// One rectangle of `shown` to the screen, each pixel an s x s block, the
// picture's corner at (ox, oy).
void PresentState::send(const FrameRect &r, int s, int ox, int oy) {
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

// One changed rectangle of `shown` resampled to the view, with the window
// pixels around it that the filter makes from it, and sent. Rows as wide as
// the view (a frame sent whole, a frame all changed) go straight into the
// screen's own lines when it is made of 32-bit lines in memory, in the
// colours a blit from a 32-bit memory bitmap would copy there unchanged: no
// second pass over them. The X11 driver sends a line the whole screen wide
// to the server as each is let go, so anything narrower, any other screen,
// and rows the screen clips are made in a band and blitted, which sends the
// rectangle alone.
void PresentState::send_resampled(const FrameRect &r, const View &v) {
  const AreaFilter &across = resampler.across, &down = resampler.down;
  const int c0 = across.reach_first[r.x], c1 = across.reach_last[r.x + r.w - 1];
  const int r0 = down.reach_first[r.y], r1 = down.reach_last[r.y + r.h - 1];
  if (c0 > c1 || r0 > r1) return;  // shrunk past every window pixel
  resampler.start(shown_rows.data(), c0, c1);
  if (c0 == 0 && c1 == v.w - 1 && is_linear_bitmap(screen) && bitmap_color_depth(screen) == 32 && v.x >= screen->cl &&
      v.x + v.w <= screen->cr && v.y + r0 >= screen->ct && v.y + r1 < screen->cb) {
    acquire_bitmap(screen);
    resampler.write_rows(
        r0, r1,
        [&](int o) { return reinterpret_cast<uint32_t *>(bmp_write_line(screen, v.y + o)) + v.x + c0; },
        [] { bmp_unwrite_line(screen); });
    release_bitmap(screen);
    return;
  }
  for (int band_top = r0; band_top <= r1; band_top += SMOOTH_BAND_ROWS) {
    const int rows = std::min(SMOOTH_BAND_ROWS, r1 - band_top + 1);
    resampler.write_rows(
        band_top, band_top + rows - 1,
        [&](int o) { return reinterpret_cast<uint32_t *>(smooth_band->line[o - band_top]); }, [] {});
    blit(smooth_band, screen, 0, 0, v.x + c0, v.y + band_top, c1 - c0 + 1, rows);
  }
}

// The filters, rows and band for a view shown at a size other than a whole
// scale: false when there is no memory for them.
bool PresentState::ready_to_resample(const View &v) {
  resampler.make(shown->w, shown->h, v.w, v.h, SMOOTH_BAND_ROWS);
  smooth_band = ensure_bitmap(smooth_band, v.w, SMOOTH_BAND_ROWS);
  return smooth_band != nullptr;
}

// The window around the picture, within the window's area and the screen.
void PresentState::paint_margins(const ViewState &vs) {
  const View &v = window_view(vs);
  const int aw = std::min(window_area_w(vs), screen->w), ah = std::min(window_area_h(vs), screen->h);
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

namespace {

// A 32-bit memory copy of a frame of another kind, mask colour included.
BITMAP *as_memory32(BITMAP *frame) {
  BITMAP *copy = create_bitmap_ex(32, frame->w, frame->h);
  if (copy) blit(frame, copy, 0, 0, 0, 0, frame->w, frame->h);
  return copy;
}

}  // namespace

PresentState::~PresentState() {
  for (BITMAP *b : {shown, band, smooth_band, window_row})
    if (b) destroy_bitmap(b);
}

bool PresentState::shows_last_frame(const View &v) const {
  return known && screen && known_screen == screen && known_w == screen->w && known_h == screen->h &&
         known_view == v;
}

void PresentState::present(BITMAP *frame, const ViewState &vs, const std::vector<FrameRect> *areas) {
  sent.clear();
  if (!frame || !screen) return;
  if (bitmap_color_depth(frame) != 32 || !is_memory_bitmap(frame)) {
    BITMAP *copy = as_memory32(frame);
    if (!copy) throw std::bad_alloc();
    present(copy, vs);
    destroy_bitmap(copy);
    return;
  }
  const View v = window_view(vs);
  const int s = std::max(v.scale, 1);
  if (!shown || shown->w != frame->w || shown->h != frame->h) known = false;
  shown = ensure_bitmap(shown, frame->w, frame->h);
  if (shown) {
    shown_rows.resize(shown->h);
    for (int y = 0; y < shown->h; ++y) shown_rows[y] = row32(shown, y);
  }
  band = ensure_bitmap(band, frame->w * s, BAND_ROWS * s);
  if (!shown || !band || (v.scale == 0 && !ready_to_resample(v))) {
    known = false;
    throw std::bad_alloc();
  }
  const bool whole = !known || known_screen != screen || known_w != screen->w || known_h != screen->h ||
                     known_view != v;
  if (whole) {
    if (!read_window(v, frame)) {
      known = false;
      throw std::bad_alloc();
    }
    paint_margins(vs);
    known_screen = screen, known_w = screen->w, known_h = screen->h, known_view = v;
    known = true;
  }
  if (areas && !whole)
    take_frame_in(frame, shown, *areas, dirty);
  else
    take_frame(frame, shown, whole, dirty);
  collect_rects(dirty, frame->w, frame->h, sent);
  if (v.scale == 0) {
    for (const FrameRect &r : sent) send_resampled(r, v);
    return;
  }
  for (const FrameRect &r : sent) send(r, s, v.x, v.y);
}

void present(DisplayState &d, BITMAP *frame) { d.picture.present(frame, d.view); }
void present_areas(DisplayState &d, BITMAP *frame, const std::vector<FrameRect> &areas) {
  d.picture.present(frame, d.view, &areas);
}
void forget_shown_frame(DisplayState &d) { d.picture.forget(); }
bool window_shows_last_frame(const DisplayState &d) { return d.picture.shows_last_frame(window_view(d.view)); }
const std::vector<FrameRect> &last_sent(const DisplayState &d) { return d.picture.last_sent(); }
