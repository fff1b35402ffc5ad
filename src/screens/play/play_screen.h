// The play screen: one board, its clock and five buttons (MENU, UNDO, EXIT,
// HINT, PLAY AGAIN).
#pragma once

#include <string>

#include "screenkit/next.h"

struct FrameRun;  // screenkit/frame.h: what the frames of a run share
#include "screens/play/play_layout.h"

class KeptGames;

// Plays `board` from its layout picture until the game ends or the player
// leaves; its hint reads the board's table of winnable positions (a puzzle)
// or its best line from the opening (a strategy board). A game left
// unfinished is kept in `kept` and played on when the board is opened
// again; without `kept`, nothing is kept.
Next run_play(FrameRun &frames, int board, const KeptGames &kept);
Next run_play(FrameRun &frames, int board);
// The same with the layout picture at `layout` (a test's own board), whose
// hint searches.
Next run_play_layout(FrameRun &frames, int board, const char *layout);

// What a click at (px, py) is on: a place of PLAY_PLACES (PlayAction::None
// for none), and for the board the cell under it.
struct PlayHit {
  PlayAction action = PlayAction::None;
  int row = 0, col = 0;
};
PlayHit play_hit(int px, int py);
