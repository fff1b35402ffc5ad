// The game's artwork, drawn procedurally. Every function is deterministic.
#pragma once

#include <string>

#include "assets/palette.h"
#include "tools/gen/gfx.h"

namespace gen {

// One of the game's inks (assets/palette.h), for a picture.
inline Col rgb(const Ink &ink, float a = 1.0f) { return rgb(ink.r, ink.g, ink.b, a); }

// The palette shared by every picture; the lettering is in the game's own
// brown ink.
namespace pal {
inline Col baize() { return rgb(24, 74, 44); }
inline Col baize_dark() { return rgb(12, 44, 26); }
inline Col wood() { return rgb(186, 124, 66); }  // average of the board's wood
inline Col wood_dark() { return rgb(92, 52, 26); }
inline Col walnut() { return rgb(78, 44, 24); }
inline Col brass() { return rgb(214, 172, 88); }
inline Col brass_dark() { return rgb(122, 88, 34); }
inline Col cream() { return rgb(244, 233, 206); }
inline Col card() { return rgb(238, 226, 196); }
inline Col ink() { return rgb(BROWN_INK); }
inline Col peg_red() { return rgb(196, 18, 24); }
}  // namespace pal

// Board material (tiles every 20 pixels in both directions).
Col wood_at(float x, float y);
// Walnut for frames and plaques (no tiling).
Col walnut_at(float x, float y, uint32_t seed);
// Baize table cloth.
Col baize_at(float x, float y);
// Cream card stock.
Col card_at(float x, float y);

// Glossy glass marble shaded at a point (dx, dy) from its centre, radius R;
// transparent outside it. `bright` for the selected peg's livelier gloss.
Col marble(float dx, float dy, float R, Col body, Col deep, bool bright);

// Board cells, `cell` pixels square: hole, peg, selected peg (scaled by cell/20).
Img cell_hole(int cell);
Img cell_peg(int cell, bool selected);

// A board drawn from rows of ' ' (off), '.' (hole), 'o' (peg), '*' (selected),
// with cells of `cell` pixels, on transparency.
Img board_picture(const char *const *rows, int nrows, int cell);

}  // namespace gen
