// Drawing the board and the game clock.
#pragma once

#include <allegro.h>

#include "screens/play/board.h"
#include "screens/play/play_layout.h"

// Draws each cell of the grid at (BOARD_X + CELL_PITCH * col, BOARD_Y +
// CELL_PITCH * row): holes, pegs and the selected peg by their sprites;
// off-board cells draw nothing.
void draw_board(BITMAP *target, const Grid &grid);

// A peg picked up by the mouse and carried: the selected peg's picture
// centred on (x, y), over whatever the board shows there.
void draw_carried_peg(BITMAP *target, int x, int y);

// The hint's marks: a warm amber ring, anti-aliased, round the peg to move,
// and the same ring with a glowing dot in the hole it lands in. Round a peg
// that is selected the ring lies outside its golden rim, which stays seen.
void draw_hint_marks(BITMAP *target, const Jump &jump, bool from_selected);

// A hole no jump can reach, answered for a moment: a red ring fading out,
// at `strength` 1 when clicked down to 0.
void draw_refused_hole(BITMAP *target, int row, int col, double strength);

// The pause button beside the clock: a walnut disc in a brass rim with two
// cream bars, or while paused the triangle that plays on.
void draw_pause_button(BITMAP *target, const HotSpot &area, bool paused);

// The card that hides the board while the game is paused, saying how to go on.
void draw_pause_card(BITMAP *target);

// A line of news in the parchment under the board, centred, in the game's
// ink at MESSAGE_FONT_SIZE (the font's size is left as it was).
void draw_play_message(BITMAP *target, const char *text);


// The clock shows one hours digit; a board left on for longer is abandoned.
constexpr int CLOCK_MAX_HOURS = 9;

// The hours the clock shows after `seconds` (minutes from the clock's
// minutes counter, never ahead of the seconds).
int clock_hours(int seconds);

// Draws the clock H:MM:SS of `seconds` with the digit and separator sprites,
// the seconds' units digit at (px, py); the hours digit only while the hours
// are at most CLOCK_MAX_HOURS.
void draw_clock(BITMAP *target, int seconds, int px, int py);
