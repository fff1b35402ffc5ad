// Change detection: a new frame against the picture the window shows, a tile at a time.
#include "display/changes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rounded up: a width of 100 gives 4 tiles, the last one 4 pixels wide.
int tiles_across(int w) { return (w + TILE_W - 1) / TILE_W; }
int tiles_down(int h) { return (h + TILE_H - 1) / TILE_H; }

}  // namespace

namespace {

// Rows y0 .. y1 - 1 of tiles tx0 .. tx1 - 1 taken into `shown`, their
// changed tiles flagged.
void take_tiles(BITMAP *frame, BITMAP *shown, int y0, int y1, int tx0, int tx1, std::vector<unsigned char> &dirty) {
  // A frame pixel of this colour leaves the shown pixel as it was.
  const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(frame));
  const int w = frame->w, tiles_x = tiles_across(w);
  const int from = tx0 * TILE_W, to = std::min(w, tx1 * TILE_W);
  for (int y = y0; y < y1; ++y) {
    const uint32_t *f = row32(frame, y);
    uint32_t *old = row32(shown, y);
    // The flags of the tile row that y falls in.
    unsigned char *flags = &dirty[(y / TILE_H) * tiles_x];
    // When a row's whole span matches, no pixel can change (a masked pixel would keep the old one
    // anyway), so the row is skipped.
    if (std::memcmp(f + from, old + from, (to - from) * sizeof(uint32_t)) == 0) continue;
    for (int tx = tx0; tx < tx1; ++tx) {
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
        // For each lane, the old pixel where the frame has the mask colour, otherwise the frame's
        // pixel.
        const __m128i now = _mm_or_si128(_mm_and_si128(see_through, was), _mm_andnot_si128(see_through, fresh));
        differ = _mm_or_si128(differ, _mm_xor_si128(now, was));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(old + x), now);
      }
      // differ is all zero bytes exactly when no lane changed, which gives a movemask of 0xffff.
      changed = _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xffff;
#endif
      // The pixels left over past the last group of four, or every pixel when SSE2 is not
      // available.
      for (; x < x1; ++x) {
        const uint32_t now = f[x] == mask ? old[x] : f[x];
        changed |= now ^ old[x];
        old[x] = now;
      }
      // Flags are only ever set here, so flags from earlier rows of the same tile, and those
      // preset by `whole`, stay set.
      if (changed) flags[tx] = 1;
    }
  }
}

}  // namespace

void take_frame(BITMAP *frame, BITMAP *shown, bool whole, std::vector<unsigned char> &dirty) {
  const int tiles_x = tiles_across(frame->w);
  // With `whole`, every flag starts set, but the tiles are still compared so that `shown` is
  // updated.
  dirty.assign(static_cast<size_t>(tiles_x) * tiles_down(frame->h), whole ? 1 : 0);
  take_tiles(frame, shown, 0, frame->h, 0, tiles_x, dirty);
}

void take_frame_in(BITMAP *frame, BITMAP *shown, const std::vector<FrameRect> &areas,
                   std::vector<unsigned char> &dirty) {
  dirty.assign(static_cast<size_t>(tiles_across(frame->w)) * tiles_down(frame->h), 0);
  for (const FrameRect &a : areas) {
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    // Clipped to the picture: an area at x = -5 with w = 20 becomes columns 0 to 14, and an area
    // left empty is skipped.
    const int x1 = std::min(a.x + a.w, frame->w), y1 = std::min(a.y + a.h, frame->h);
    if (x0 >= x1 || y0 >= y1) continue;
    // Whole tiles: a tile flagged is one taken whole.
    take_tiles(frame, shown, y0, y1, x0 / TILE_W, tiles_across(x1), dirty);
  }
}

void collect_rects(const std::vector<unsigned char> &dirty, int w, int h, std::vector<FrameRect> &rects) {
  const int tiles_x = tiles_across(w), tiles_y = tiles_down(h);
  rects.clear();
  size_t row_start = 0;  // first rectangle that may still grow downwards
  for (int ty = 0; ty < tiles_y; ++ty) {
    const size_t this_row = rects.size();
    // The last tile row may be shorter than TILE_H.
    const int y = ty * TILE_H, rh = std::min(h, y + TILE_H) - y;
    for (int tx = 0; tx < tiles_x;) {
      if (!dirty[ty * tiles_x + tx]) {
        ++tx;
        continue;
      }
      const int first = tx;
      while (tx < tiles_x && dirty[ty * tiles_x + tx]) ++tx;
      const FrameRect run{first * TILE_W, y, std::min(w, tx * TILE_W) - first * TILE_W, rh};
      // Only rectangles that ended at this row's top are searched, and one with the same columns
      // is extended down instead of starting a new rectangle.
      auto above = std::find_if(rects.begin() + row_start, rects.begin() + this_row, [&](const FrameRect &r) {
        return r.x == run.x && r.w == run.w && r.y + r.h == y;
      });
      if (above != rects.begin() + this_row)
        above->h += rh;
      else
        rects.push_back(run);
    }
    // Rectangles that did not reach this row are finished.
    size_t keep = row_start;
    for (size_t i = row_start; i < rects.size(); ++i)
      if (rects[i].y + rects[i].h < y + rh) std::swap(rects[i], rects[keep++]);
    row_start = keep;
  }
}
