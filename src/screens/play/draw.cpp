#include "screens/play/draw.h"

#include "ground/clock.h"
#include "ground/globals.h"

void show(const Grid &grid) {
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      BITMAP *sprite = nullptr;
      switch (cell(grid, row, col)) {
        case HOLE: sprite = b; break;
        case PEG: sprite = r; break;
        case SELECTED_PEG: sprite = s; break;
        default: continue;
      }
      draw_sprite(buffer, sprite, xx + CELL_PITCH * col, yy + CELL_PITCH * row);
    }
}

const int clock_offsets[CLOCK_SLOTS] = {-106, -87, -78, -53, -33, -25, 0};

namespace {

void digit(int d, ClockSlot slot, int px, int py) { draw_sprite(buffer, tim[d], px + clock_offsets[slot], py); }

// A field of two digits, 0..59; single digits get a leading zero.
void two_digits(int v, ClockSlot tens, ClockSlot units, int px, int py) {
  if (v >= 1 && v <= 9) {
    digit(0, tens, px, py);
    digit(v, units, px, py);
  } else {
    digit(v % 10, units, px, py);
    digit(v / 10, tens, px, py);
  }
}

}  // namespace

bool print_time(int px, int py) {
  const int seconds = x.load();
  two_digits(seconds % 60, CLOCK_SEC_TENS, CLOCK_SEC_UNITS, px, py);
  draw_sprite(buffer, pt, px + clock_offsets[CLOCK_SEP_MS], py);
  two_digits(seconds / 60 % 60, CLOCK_MIN_TENS, CLOCK_MIN_UNITS, px, py);
  draw_sprite(buffer, pt, px + clock_offsets[CLOCK_SEP_HM], py);
  // The hours come from the minutes counter, never ahead of the seconds shown.
  const int hours = clock_minutes(seconds) / 60;
  if (hours > CLOCK_MAX_HOURS) return true;
  digit(hours, CLOCK_HOURS, px, py);
  return false;
}
