#include "display/present.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/scale.h"

// The window's picture is kept in `shown`, one frame pixel a pixel, exactly
// as the window shows it. A new frame is compared with it a tile at a time;
// the changed tiles, joined into rectangles, are written scaled into a band
// of a few rows and blitted to the screen. The library's X11 driver sends
// each blit to the server as that rectangle and repaints exposed parts of
// the window from its own copy of the screen, so nothing goes stale when the
// window is covered or shown again.
//
// At a whole scale each pixel becomes a block. At any other size the
// picture is resampled with an area filter, one axis after the other: each
// window pixel is the average of the picture over the part of it the window
// pixel covers. Enlarged, a window pixel lies on one picture pixel or
// straddles the edge of two, so edges stay sharp, one window pixel of blend
// at most, without blocks of uneven size, ringing or colour fringes; shrunk,
// it averages every picture pixel it covers. The weights are made once per
// view, and a changed rectangle is resampled with the filter's reach around
// it, nothing more.
namespace {

constexpr int TILE_W = 32;  // frame pixels across a tile
constexpr int TILE_H = 8;   // frame rows down a tile
constexpr int BAND_ROWS = 16;  // frame rows scaled at a time before a blit

// The window around the picture, a quiet dark tone.
constexpr int MARGIN_R = 12, MARGIN_G = 10, MARGIN_B = 9;

BITMAP *shown = nullptr;   // what the window shows, in frame pixels
BITMAP *band = nullptr;    // scaled rows on their way to the screen
BITMAP *smooth_band = nullptr;  // resampled rows on their way to the screen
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
// block (at another size, the first window pixel whose centre lies on the
// picture pixel). Pixels off the screen count as black.
void read_window(const View &v) {
  const int depth = bitmap_color_depth(screen);
  for (int y = 0; y < shown->h; ++y) {
    uint32_t *out = row32(shown, y);
    const int wy = frame_to_view_y(v, y);
    for (int x = 0; x < shown->w; ++x) {
      const int c = getpixel(screen, frame_to_view_x(v, x), wy);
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
      int x = tx * TILE_W;
#if defined(__SSE2__)
      // Four pixels at a time: the same as the loop below.
      const __m128i masked = _mm_set1_epi32(static_cast<int>(mask));
      __m128i differ = _mm_setzero_si128();
      for (; x + 4 <= x1; x += 4) {
        const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i *>(f + x));
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i *>(old + x));
        const __m128i see_through = _mm_cmpeq_epi32(fresh, masked);
        const __m128i now = _mm_or_si128(_mm_and_si128(see_through, was), _mm_andnot_si128(see_through, fresh));
        differ = _mm_or_si128(differ, _mm_xor_si128(now, was));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(old + x), now);
      }
      changed = _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xffff;
#endif
      for (; x < x1; ++x) {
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

// Rows of the picture resampled at a time before a blit.
constexpr int SMOOTH_BAND_ROWS = 32;
// The weights of the area filter, out of WEIGHT_ONE: small enough that the
// three colours blend two at a time in one 32-bit word (see blend).
constexpr uint32_t WEIGHT_ONE = 256;

// The area filter along one axis, from `source` picture pixels to `out`
// window pixels. Window pixel o covers the picture's span
// [o * source / out, (o + 1) * source / out); each picture pixel that span
// touches weighs by the length they share.
struct AreaFilter {
  int source = 0, out = 0;
  std::vector<int> first;          // window pixel -> its first picture pixel
  std::vector<int> taps_from;      // window pixel -> its first weight; taps_from[out] ends the last
  std::vector<uint32_t> weights;   // summing to WEIGHT_ONE for each window pixel
  std::vector<int> reach_first, reach_last;  // picture pixel -> the window pixels that read it
  int most_taps = 1;
  // The same when no window pixel reads more than two picture pixels (an
  // enlargement): window pixel o is pair_first[o] weighing pair_weight[o]
  // and, when that is less than WEIGHT_ONE, the next one the rest.
  // A window pixel on the picture's last pixel alone weighs it as the
  // second of a pair, so that the pair never reaches past the row.
  std::vector<int> pair_first;
  std::vector<uint32_t> pair_weight;
  std::vector<uint16_t> lane_weight;  // pair_weight four times, one for each byte of a pixel
  bool pairs = false;  // the pair form holds

  int taps(int o) const { return taps_from[o + 1] - taps_from[o]; }

  void make(int source_size, int out_size) {
    if (source == source_size && out == out_size) return;
    source = source_size, out = out_size;
    first.assign(out, 0);
    taps_from.assign(out + 1, 0);
    weights.clear();
    reach_first.assign(source, out);
    reach_last.assign(source, -1);
    most_taps = 1;
    // Lengths along the picture in units where a picture pixel is `out`
    // long and a window pixel `source` long.
    std::vector<long> span;
    for (int o = 0; o < out; ++o) {
      const long from = static_cast<long>(o) * source, to = from + source;
      const int i0 = static_cast<int>(from / out), i1 = static_cast<int>((to - 1) / out);
      span.clear();
      for (int i = i0; i <= i1; ++i) {
        const long shared = std::min(to, (i + 1L) * out) - std::max(from, static_cast<long>(i) * out);
        span.push_back((shared * WEIGHT_ONE + source / 2) / source);
      }
      // Picture pixels barely touched at either end weigh nothing: left out.
      size_t lo = 0, hi = span.size() - 1;
      while (lo < hi && span[lo] == 0) ++lo;
      while (hi > lo && span[hi] == 0) --hi;
      size_t heaviest = lo;
      long given = 0;
      for (size_t k = lo; k <= hi; ++k) {
        given += span[k];
        if (span[k] > span[heaviest]) heaviest = k;
      }
      span[heaviest] += static_cast<long>(WEIGHT_ONE) - given;  // rounding: they sum to one exactly
      for (size_t k = lo; k <= hi; ++k) weights.push_back(static_cast<uint32_t>(span[k]));
      first[o] = i0 + static_cast<int>(lo);
      taps_from[o + 1] = static_cast<int>(weights.size());
      const int n = taps(o);
      most_taps = std::max(most_taps, n);
      for (int i = first[o]; i < first[o] + n; ++i) {
        reach_first[i] = std::min(reach_first[i], o);
        reach_last[i] = std::max(reach_last[i], o);
      }
    }
    pair_first.assign(out, 0);
    pair_weight.assign(out, WEIGHT_ONE);
    lane_weight.assign(4 * static_cast<size_t>(out), WEIGHT_ONE);
    pairs = most_taps <= 2 && source >= 2;
    if (pairs)
      for (int o = 0; o < out; ++o) {
        pair_first[o] = first[o], pair_weight[o] = weights[taps_from[o]];
        if (first[o] == source - 1) pair_first[o] = source - 2, pair_weight[o] = 0;
        std::fill_n(&lane_weight[4 * static_cast<size_t>(o)], 4, static_cast<uint16_t>(pair_weight[o]));
      }
    // A picture pixel no window pixel weighs (a window shrunk to a few
    // pixels) still has the one over it redrawn when it changes.
    for (int i = 0; i < source; ++i)
      if (reach_first[i] > reach_last[i])
        reach_first[i] = reach_last[i] = std::min(out - 1, static_cast<int>(static_cast<long>(i) * out / source));
  }
};

AreaFilter across, down;  // the view's filters, along a row and down a column
// Picture rows resampled along (the window's columns of the rectangle being
// sent), kept for the window rows that read them: row r in slot r % size.
std::vector<std::vector<uint32_t>> along_rows;
std::vector<int> along_row_held;

// Weighted sum of `n` colours, red and blue in one word, green in another.
inline uint32_t blend(const uint32_t *const *colours, const uint32_t *w, int n) {
  uint32_t rb = 0x00800080, g = 0x00008000;  // rounding half up
  for (int k = 0; k < n; ++k) {
    const uint32_t c = *colours[k];
    rb += (c & 0x00ff00ff) * w[k];
    g += (c & 0x0000ff00) * w[k];
  }
  return ((rb >> 8) & 0x00ff00ff) | ((g >> 8) & 0x0000ff00);
}

// a weighing wa and b the rest. Like every blend, it leaves the unused top
// byte clear.
inline uint32_t blend2(uint32_t a, uint32_t b, uint32_t wa) {
  if (a == b) return a & 0x00ffffff;
  if (wa == WEIGHT_ONE) return a & 0x00ffffff;
  const uint32_t wb = WEIGHT_ONE - wa;
  const uint32_t rb = (a & 0x00ff00ff) * wa + (b & 0x00ff00ff) * wb + 0x00800080;
  const uint32_t g = (a & 0x0000ff00) * wa + (b & 0x0000ff00) * wb + 0x00008000;
  return ((rb >> 8) & 0x00ff00ff) | ((g >> 8) & 0x0000ff00);
}

// Two rows blended, a weighing wa, into `out`: as blend2 pixel by pixel.
void blend_rows(const uint32_t *a, const uint32_t *b, uint32_t wa, uint32_t *out, int n) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each colour a 16-bit lane: at most
  // 255 * WEIGHT_ONE + 128, which fits.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i weight_a = _mm_set1_epi16(static_cast<short>(wa));
  const __m128i weight_b = _mm_set1_epi16(static_cast<short>(WEIGHT_ONE - wa));
  const __m128i colours = _mm_set1_epi32(0x00ffffff);
  for (; x + 4 <= n; x += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
    auto mix = [&](__m128i ca, __m128i cb) {
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(ca, weight_a), _mm_mullo_epi16(cb, weight_b)), half), 8);
    };
    const __m128i low = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_and_si128(_mm_packus_epi16(low, high), colours));
  }
#endif
  for (; x < n; ++x) out[x] = blend2(a[x], b[x], wa);
}

// Picture row y resampled along into window columns c0 .. c1.
void resample_along(int y, int c0, int c1, uint32_t *out) {
  const uint32_t *src = row32(shown, y);
  if (across.pairs) {
    const int *first = across.pair_first.data();
    const uint32_t *weight = across.pair_weight.data();
    int c = c0;
#if defined(__SSE2__)
    // Four window pixels at a time, each colour a 16-bit lane, as blend2.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i one = _mm_set1_epi16(static_cast<short>(WEIGHT_ONE)), colours = _mm_set1_epi32(0x00ffffff);
    const uint16_t *lanes = across.lane_weight.data();
    for (; c + 4 <= c1 + 1; c += 4, out += 4) {
      const uint32_t *p0 = src + first[c], *p1 = src + first[c + 1], *p2 = src + first[c + 2],
                     *p3 = src + first[c + 3];
      const __m128i a = _mm_set_epi32(static_cast<int>(p3[0]), static_cast<int>(p2[0]), static_cast<int>(p1[0]),
                                      static_cast<int>(p0[0]));
      const __m128i b = _mm_set_epi32(static_cast<int>(p3[1]), static_cast<int>(p2[1]), static_cast<int>(p1[1]),
                                      static_cast<int>(p0[1]));
      const __m128i wa_low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + 4 * c));
      const __m128i wa_high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + 4 * c + 8));
      auto mix = [&](__m128i ca, __m128i cb, __m128i wa) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(ca, wa), _mm_mullo_epi16(cb, _mm_sub_epi16(one, wa))), half),
            8);
      };
      const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wa_low);
      const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wa_high);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_and_si128(_mm_packus_epi16(low, high), colours));
    }
#endif
    for (; c <= c1; ++c) {
      const uint32_t *p = src + first[c];
      *out++ = blend2(p[0], p[1], weight[c]);
    }
    return;
  }
  for (int o = c0; o <= c1; ++o) {
    const uint32_t *w = &across.weights[across.taps_from[o]];
    const uint32_t *p = src + across.first[o];
    const int n = across.taps(o);
    if (n == 1) {
      *out++ = *p;
    } else if (n == 2) {
      *out++ = blend2(p[0], p[1], w[0]);
    } else {
      const uint32_t *colours[64];
      const int m = std::min(n, 64);
      for (int k = 0; k < m; ++k) colours[k] = p + k;
      *out++ = blend(colours, w, m);
    }
  }
}

const uint32_t *along_row(int y, int c0, int c1) {
  const size_t slot = static_cast<size_t>(y) % along_rows.size();
  if (along_row_held[slot] != y) {
    resample_along(y, c0, c1, along_rows[slot].data());
    along_row_held[slot] = y;
  }
  return along_rows[slot].data();
}

// One changed rectangle of `shown` resampled to the view, with the window
// pixels around it that the filter makes from it, and sent.
void send_resampled(const FrameRect &r, const View &v) {
  const int c0 = across.reach_first[r.x], c1 = across.reach_last[r.x + r.w - 1];
  const int r0 = down.reach_first[r.y], r1 = down.reach_last[r.y + r.h - 1];
  if (c0 > c1 || r0 > r1) return;  // shrunk past every window pixel
  const int cols = c1 - c0 + 1;
  std::fill(along_row_held.begin(), along_row_held.end(), -1);
  for (int band_top = r0; band_top <= r1; band_top += SMOOTH_BAND_ROWS) {
    const int rows = std::min(SMOOTH_BAND_ROWS, r1 - band_top + 1);
    for (int i = 0; i < rows; ++i) {
      const int o = band_top + i;
      const int n = down.taps(o), y = down.first[o];
      const uint32_t *w = &down.weights[down.taps_from[o]];
      uint32_t *out = row32(smooth_band, i);
      if (n == 1) {
        std::memcpy(out, along_row(y, c0, c1), cols * sizeof(uint32_t));
      } else if (n == 2) {
        const uint32_t *a = along_row(y, c0, c1), *b = along_row(y + 1, c0, c1);
        blend_rows(a, b, w[0], out, cols);
      } else {
        const uint32_t *rows_read[64];
        const int m = std::min(n, 64);
        for (int k = 0; k < m; ++k) rows_read[k] = along_row(y + k, c0, c1);
        const uint32_t *colours[64];
        for (int x = 0; x < cols; ++x) {
          for (int k = 0; k < m; ++k) colours[k] = rows_read[k] + x;
          out[x] = blend(colours, w, m);
        }
      }
    }
    blit(smooth_band, screen, 0, 0, v.x + c0, v.y + band_top, cols, rows);
  }
}

// The filters, rows and band for a view shown at a size other than a whole
// scale: false when there is no memory for them.
bool ready_to_resample(const View &v) {
  across.make(shown->w, v.w);
  down.make(shown->h, v.h);
  const size_t ring = static_cast<size_t>(down.most_taps) + 1;
  if (along_rows.size() != ring || along_rows[0].size() != static_cast<size_t>(v.w)) {
    along_rows.assign(ring, std::vector<uint32_t>(static_cast<size_t>(v.w)));
    along_row_held.assign(ring, -1);
  }
  smooth_band = ensure_bitmap(smooth_band, v.w, SMOOTH_BAND_ROWS);
  return smooth_band != nullptr;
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
    if (!copy) throw std::bad_alloc();
    present(copy);
    destroy_bitmap(copy);
    return;
  }
  const View v = window_view();
  const int s = std::max(v.scale, 1);
  if (!shown || shown->w != frame->w || shown->h != frame->h) known = false;
  shown = ensure_bitmap(shown, frame->w, frame->h);
  band = ensure_bitmap(band, frame->w * s, BAND_ROWS * s);
  if (!shown || !band || (v.scale == 0 && !ready_to_resample(v))) {
    known = false;
    throw std::bad_alloc();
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
    for (const FrameRect &r : sent) send_resampled(r, v);
    return;
  }
  for (const FrameRect &r : sent) send(r, s, v.x, v.y);
}
