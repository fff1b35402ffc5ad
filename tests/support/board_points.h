// Where a play screen test points: a cell's middle and a place's area, read
// from the play screen's own layout.
#pragma once

#include "screens/play/play_layout.h"
#include "tests/support/place_points.h"

namespace testenv {

// A point clear of every place of the play screen.
inline constexpr int PLAY_AWAY_X = 790, PLAY_AWAY_Y = 590;

inline int cell_middle_x(int col) { return BOARD_X + CELL_PITCH * col + CELL_PITCH / 2; }
inline int cell_middle_y(int row) { return BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2; }

inline HotSpot play_area_of(PlayAction action) { return area_of(PLAY_PLACES, action); }

}  // namespace testenv
