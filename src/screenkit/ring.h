// The game's one painter of soft rings: the focus mark round a place and the
// hint's rings round a cell are bands of ink laid over the picture, each
// pixel as much as the band covers it.
#pragma once

#include <allegro.h>

#include "assets/palette.h"
#include "screenkit/hotspot.h"

// How a pixel's mix with an ink is rounded to whole levels: the focus mark
// drops the fraction, the board's rings round it to the nearest.
enum class InkRounding { Down, Nearest };

// Lays `ink` over the pixel (x, y) of `target` by `alpha` (0 .. 1, more
// counts as 1); nothing off the picture or at no alpha.
void lay_ink(BITMAP *target, int x, int y, const Ink &ink, double alpha, InkRounding rounding);

// How much of a pixel whose centre lies at distance d from a shape's
// outline lies in the band [from, to] of distances: a one-pixel ramp at
// either edge.
double band_cover(double d, double from, double to);

// The share of the pixel (x, y) whose 4 x 4 sample points lie between the
// radii `inner` and `outer` of the centre (cx, cy).
double ring_cover(int x, int y, double cx, double cy, double inner, double outer);

// A ring between the radii `inner` and `outer` round (cx, cy), each pixel
// covered as ring_cover says, in `ink` at `opacity` (rounded to the nearest
// level); inner 0 paints a disc.
void paint_ring(BITMAP *target, double cx, double cy, double inner, double outer, const Ink &ink, double opacity);

// Paints every pixel of the box [x0, x1] x [y0, y1] of `target` with
// paint(x, y): a mark of several bands round a shape lays each band's ink
// there in turn. Pixels outside the target's clipping rectangle, which no
// ink can change, are not painted, nor those in `hole` (where the caller
// knows paint lays nothing: deep inside the shape).
template <class Paint>
void paint_box(BITMAP *target, int x0, int y0, int x1, int y1, Paint paint, const HotSpot &hole = HotSpot{0, 0, -1, -1}) {
  const bool clipped = target->clip;
  const int left = clipped ? target->cl : 0, top = clipped ? target->ct : 0;
  const int right = clipped ? target->cr : target->w, bottom = clipped ? target->cb : target->h;
  if (x0 < left) x0 = left;
  if (y0 < top) y0 = top;
  if (x1 > right - 1) x1 = right - 1;
  if (y1 > bottom - 1) y1 = bottom - 1;
  for (int y = y0; y <= y1; ++y) {
    const bool holed = y >= hole.top && y <= hole.bottom;
    for (int x = x0; x <= x1; ++x) {
      if (holed && x >= hole.left && x <= hole.right) x = hole.right + 1;
      if (x <= x1) paint(x, y);
    }
  }
}
