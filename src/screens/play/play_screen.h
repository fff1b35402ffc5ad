// The play screen: one board, its clock and three buttons.
#pragma once

#include "screenkit/next.h"
#include "screens/play/play_layout.h"

// Plays `board` from its layout picture until the game ends or the player
// leaves.
Next run_play(int board);
// The same with the layout picture at `layout` (a test's own board).
Next run_play_layout(int board, const char *layout);

// What a click at (px, py) is on: a place of PLAY_PLACES (PlayAction::None
// for none), and for the board the cell under it.
struct PlayHit {
  PlayAction action = PlayAction::None;
  int row = 0, col = 0;
};
PlayHit play_hit(int px, int py);
