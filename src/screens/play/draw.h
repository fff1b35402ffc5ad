// Drawing the board and the game clock into `buffer`.
#pragma once

#include "screens/play/board.h"

// Draws each cell of the grid at (xx + 20c, yy + 20r): holes as `b`, pegs as
// `r`, the selected peg as `s`; off-board cells draw nothing.
void show(const Grid &grid);

// Places of the clock's sprites, as x offsets from the seconds' units digit.
enum ClockSlot { CLOCK_HOURS, CLOCK_SEP_HM, CLOCK_MIN_TENS, CLOCK_MIN_UNITS, CLOCK_SEP_MS, CLOCK_SEC_TENS, CLOCK_SEC_UNITS,
                 CLOCK_SLOTS };
extern const int clock_offsets[CLOCK_SLOTS];

// The clock shows one hours digit; a board left on for longer is abandoned.
constexpr int CLOCK_MAX_HOURS = 9;

// Draws the clock H:MM:SS with digit sprites `tim` and separators `pt`, the
// seconds' units digit at (px, py): seconds and minutes from x, hours from y.
// Returns true, with the hours digit left undrawn, once y has reached ten
// hours; the play screen then gives the board up.
bool print_time(int px, int py);
