#include "screens/play/draw.h"

#include "assets/resources.h"
#include "screens/play/clock.h"
#include "screens/play/play_layout.h"

void draw_board(BITMAP *target, const Grid &grid) {
  const Sprites &sprites = assets().sprites;
  for (int row = 0; row < GRID_SIDE; ++row)
    for (int col = 0; col < GRID_SIDE; ++col) {
      BITMAP *sprite = nullptr;
      switch (cell(grid, row, col)) {
        case HOLE: sprite = sprites.hole; break;
        case PEG: sprite = sprites.peg; break;
        case SELECTED_PEG: sprite = sprites.selected_peg; break;
        default: continue;
      }
      draw_sprite(target, sprite, BOARD_X + CELL_PITCH * col, BOARD_Y + CELL_PITCH * row);
    }
}

namespace {

void digit(BITMAP *target, int d, ClockSlot slot, int px, int py) {
  draw_sprite(target, assets().sprites.clock_digits[d], px + CLOCK_OFFSETS[slot], py);
}

// A field of two digits, 0..59; single digits get a leading zero.
void two_digits(BITMAP *target, int v, ClockSlot tens, ClockSlot units, int px, int py) {
  if (v >= 1 && v <= 9) {
    digit(target, 0, tens, px, py);
    digit(target, v, units, px, py);
  } else {
    digit(target, v % 10, units, px, py);
    digit(target, v / 10, tens, px, py);
  }
}

}  // namespace

int clock_hours(int seconds) { return clock_minutes(seconds) / 60; }

void draw_clock(BITMAP *target, int seconds, int px, int py) {
  BITMAP *colon = assets().sprites.clock_colon;
  two_digits(target, seconds % 60, CLOCK_SEC_TENS, CLOCK_SEC_UNITS, px, py);
  draw_sprite(target, colon, px + CLOCK_OFFSETS[CLOCK_SEP_MS], py);
  two_digits(target, seconds / 60 % 60, CLOCK_MIN_TENS, CLOCK_MIN_UNITS, px, py);
  draw_sprite(target, colon, px + CLOCK_OFFSETS[CLOCK_SEP_HM], py);
  const int hours = clock_hours(seconds);
  if (hours <= CLOCK_MAX_HOURS) digit(target, hours, CLOCK_HOURS, px, py);
}
