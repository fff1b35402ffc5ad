// The one painter of soft rings: an ink laid over a pixel, and how much of a pixel a band covers.
#include "screenkit/ring.h"

#include <algorithm>
#include <cstdint>

void lay_ink(BITMAP *target, int x, int y, const Ink &ink, double alpha, InkRounding rounding) {
  if (alpha <= 0 || x < 0 || y < 0 || x >= target->w || y >= target->h) return;
  alpha = std::min(alpha, 1.0);
  const int depth = bitmap_color_depth(target);
  // Down truncates the mix and Nearest adds a half first: from 100 toward 255 at alpha 0.5 gives
  // 177.5, so Down lays 177 and Nearest 178.
  const double half = rounding == InkRounding::Nearest ? 0.5 : 0.0;
  auto mix = [&](int from, int to) { return static_cast<int>(from + (to - from) * alpha + half); };
  if (depth == 32 && is_memory_bitmap(target)) {
    // The picture's own rows, as getpixel and putpixel would read and write
    // them, clipping included.
    if (target->clip && (x < target->cl || x >= target->cr || y < target->ct || y >= target->cb)) return;
    // x and y were checked against the bitmap's size above, so this index stays inside the row.
    uint32_t &pixel = reinterpret_cast<uint32_t *>(target->line[y])[x];
    const int under = static_cast<int>(pixel);
    pixel = static_cast<uint32_t>(makecol32(mix(getr32(under), ink.r), mix(getg32(under), ink.g), mix(getb32(under), ink.b)));
    return;
  }
  const int under = getpixel(target, x, y);
  putpixel(target, x, y,
           makecol_depth(depth, mix(getr_depth(depth, under), ink.r), mix(getg_depth(depth, under), ink.g),
                         mix(getb_depth(depth, under), ink.b)));
}

double band_cover(double d, double from, double to) {
  // Each edge ramps over one pixel: with from 2 and to 5, d 1.5 gives 0, d 2 gives 0.5, d 3 gives
  // 1, and d 5.5 gives 0.
  return std::clamp(d - from + 0.5, 0.0, 1.0) * std::clamp(to - d + 0.5, 0.0, 1.0);
}

double ring_cover(int x, int y, double cx, double cy, double inner, double outer) {
  int in = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      // The samples sit at 0.125, 0.375, 0.625 and 0.875 past the pixel's corner on each axis.
      const double dx = x + (sx + 0.5) / 4 - cx, dy = y + (sy + 0.5) / 4 - cy;
      const double d2 = dx * dx + dy * dy;
      // Squared distances need no square root; the inner radius counts as inside and the outer
      // does not.
      if (d2 >= inner * inner && d2 < outer * outer) ++in;
    }
  // For example, 12 of the 16 samples inside gives 0.75.
  return in / 16.0;
}

void paint_ring(BITMAP *target, double cx, double cy, double inner, double outer, const Ink &ink, double opacity) {
  // The extra pixel covers the truncation of outer and cx; paint_box then clips the box to the
  // picture.
  const int reach = static_cast<int>(outer) + 1;
  const int x = static_cast<int>(cx), y = static_cast<int>(cy);
  paint_box(target, x - reach, y - reach, x + reach, y + reach, [&](int px, int py) {
    lay_ink(target, px, py, ink, opacity * ring_cover(px, py, cx, cy, inner, outer), InkRounding::Nearest);
  });
}
