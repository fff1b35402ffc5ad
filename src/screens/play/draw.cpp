// The play screen's drawings: the board, the carried peg, the hint's and a refused hole's rings, the pause button and card, the words under the board and the clock.
#include "screens/play/draw.h"

#include <cmath>

#include "assets/palette.h"
#include "assets/resources.h"
#include "screenkit/card.h"
#include "screenkit/ring.h"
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

void draw_carried_peg(BITMAP *target, int x, int y) {
  BITMAP *peg = assets().sprites.selected_peg;
  draw_sprite(target, peg, x - peg->w / 2, y - peg->h / 2);
}

namespace {

// Mixes `ink` into the pixel at (x, y) by `alpha` (0..1).
void blend_pixel(BITMAP *target, int x, int y, const Ink &ink, double alpha) {
  lay_ink(target, x, y, ink, alpha, InkRounding::Nearest);
}

// The share of the pixel (x, y) within `radius` of the centre (cx, cy).
double disc_cover(int x, int y, double cx, double cy, double radius) { return ring_cover(x, y, cx, cy, 0.0, radius); }

// A ring between `inner` and `outer` round the centre of the cell (row, col),
// in `ink` at `opacity`.
void cell_ring(BITMAP *target, int row, int col, double inner, double outer, const Ink &ink, double opacity) {
  const double cx = BOARD_X + CELL_PITCH * col + CELL_PITCH / 2.0, cy = BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2.0;
  paint_ring(target, cx, cy, inner, outer, ink, opacity);
}

// The hint's ring round a cell: a soft glow, a dark edge that keeps it clear
// on red pegs and light wood alike, and the amber band; `out` moves it all
// outwards (round a selected peg, past its rim).
void hint_ring(BITMAP *target, int row, int col, double out = 0.0) {
  cell_ring(target, row, col, 10.2 + out, 12.0 + out, HINT_GLOW, 0.35);
  cell_ring(target, row, col, 6.6 + out, 10.4 + out, HINT_EDGE, 0.45);
  cell_ring(target, row, col, 7.4 + out, 9.6 + out, HINT_AMBER, 1.0);
  cell_ring(target, row, col, 8.0 + out, 8.8 + out, HINT_LIGHT, 0.8);
}
// How far out the ring goes round a selected peg: its rim is the outer
// two pixels of the cell's peg.
constexpr double PAST_THE_RIM = 3.6;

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

void draw_hint_marks(BITMAP *target, const Jump &jump, bool from_selected) {
  hint_ring(target, jump.from_row, jump.from_col, from_selected ? PAST_THE_RIM : 0.0);
  hint_ring(target, jump.to_row, jump.to_col);
  cell_ring(target, jump.to_row, jump.to_col, 0.0, 4.6, HINT_DOT_EDGE, 0.5);
  cell_ring(target, jump.to_row, jump.to_col, 0.0, 3.6, HINT_DOT, 1.0);
  cell_ring(target, jump.to_row, jump.to_col, 0.0, 1.6, HINT_DOT_LIGHT, 0.9);
}

void draw_refused_hole(BITMAP *target, int row, int col, double strength) {
  cell_ring(target, row, col, 6.0, 9.8, REFUSED_RED, 0.9 * strength);
  cell_ring(target, row, col, 9.8, 11.5, REFUSED_GLOW, 0.4 * strength);
}

void draw_pause_button(BITMAP *target, const HotSpot &area, bool paused) {
  const double cx = (area.left + area.right + 1) / 2.0, cy = (area.top + area.bottom + 1) / 2.0;
  const double r = (area.right - area.left + 1) / 2.0;
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      // Light from the top: the walnut darkens downwards.
      const double down = (y - area.top) / static_cast<double>(area.bottom - area.top);
      const Ink &top = PAUSE_WOOD_TOP, &bottom = PAUSE_WOOD_BOTTOM;
      const Ink wood{static_cast<int>(top.r - (top.r - bottom.r) * down),
                     static_cast<int>(top.g - (top.g - bottom.g) * down),
                     static_cast<int>(top.b - (top.b - bottom.b) * down)};
      blend_pixel(target, x, y, wood, disc_cover(x, y, cx, cy, r - 2.0));
      blend_pixel(target, x, y, PAUSE_BRASS, ring_cover(x, y, cx, cy, r - 2.6, r));
      // The sign: two bars, or a triangle pointing right.
      double sign = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double px = x + (sx + 0.5) / 4 - cx, py = y + (sy + 0.5) / 4 - cy;
          const bool in = paused ? (px > -3.5 && px < 5.5 && std::fabs(py) < (5.5 - px) * 0.62)
                                 : (std::fabs(py) < 5.5 && ((px > -4.5 && px < -1.2) || (px > 1.2 && px < 4.5)));
          if (in) sign += 1.0 / 16;
        }
      blend_pixel(target, x, y, PAUSE_SIGN, sign);
    }
}

void draw_pause_card(BITMAP *target) {
  draw_card(target, PAUSE_CARD);
  ALFONT_FONT *face = assets().main_font;
  const int size = alfont_get_font_size(face);
  const int middle = (PAUSE_CARD.left + PAUSE_CARD.right) / 2;
  auto centred = [&](int font_size, const char *text, int y, const Ink &ink) {
    alfont_set_font_size(face, font_size);
    draw_card_line(target, face, text, middle - alfont_text_length(face, text) / 2, y, ink);
  };
  const int top = PAUSE_CARD.top;
  centred(PAUSE_TITLE_SIZE, "Paused", top + 110, CARD_AMBER);
  centred(PAUSE_TEXT_SIZE, "The clock has stopped.", top + 160, CARD_CREAM);
  centred(PAUSE_TEXT_SIZE, "Press P, or click, to play on.", top + 188, CARD_CREAM);
  alfont_set_font_size(face, size);
}

void draw_play_message(BITMAP *target, const char *text) {
  ALFONT_FONT *face = assets().main_font;
  const int size = alfont_get_font_size(face);
  alfont_set_font_size(face, MESSAGE_FONT_SIZE);
  const int x = MESSAGE_CENTRE_X - alfont_text_length(face, text) / 2;
  alfont_textout_aa_ex(target, face, text, x, MESSAGE_Y, MAROON_INK.colour(), -1);
  alfont_set_font_size(face, size);
}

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
