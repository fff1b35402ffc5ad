// The play screen: one board, its clock and five buttons (MENU, UNDO, EXIT,
// HINT, PLAY AGAIN).
#pragma once

#include <cstddef>
#include <string>

#include "screenkit/next.h"
#include "screens/play/play_layout.h"

// The hint's solver, made when the first hint of a board is asked and ended
// with the screen: the bytes of its table of decided positions (as fast as
// the solver's default table on every position measured, in a quarter of
// its memory: bench/bench_solver.cpp).
constexpr std::size_t HINT_TABLE_BYTES = std::size_t(8) << 20;
// The same on a strategy board, whose hint thinks on with its beams and
// lines known beside the table (about 5 MB more): all of it within 10 MB.
constexpr std::size_t HINT_STRATEGY_TABLE_BYTES = std::size_t(4) << 20;
// The longest file of winnable positions read (Full Cross's is 2.4 MB).
constexpr std::size_t HINT_TABLE_FILE_MAX = std::size_t(16) << 20;
// The longest file of a strategy board's best line from its opening read
// (Big Round's, of 83 jumps, is under 2 kB).
constexpr std::size_t OPENING_LINE_FILE_MAX = std::size_t(64) << 10;
// Frames the hint thinks, at the most, before "Thinking..." shows (about a
// tenth of a second: an answer that comes sooner shows no such flash).
constexpr int HINT_QUIET_FRAMES = 6;

class KeptGames;

// Plays `board` from its layout picture until the game ends or the player
// leaves; its hint reads the board's table of winnable positions (a puzzle)
// or its best line from the opening (a strategy board). A game left
// unfinished is kept in `kept` and played on when the board is opened
// again; without `kept`, nothing is kept.
Next run_play(int board, const KeptGames &kept);
Next run_play(int board);
// The same with the layout picture at `layout` (a test's own board), whose
// hint searches.
Next run_play_layout(int board, const char *layout);

// What a click at (px, py) is on: a place of PLAY_PLACES (PlayAction::None
// for none), and for the board the cell under it.
struct PlayHit {
  PlayAction action = PlayAction::None;
  int row = 0, col = 0;
};
PlayHit play_hit(int px, int py);

// What the hint says under a strategy board of the line it shows: the pegs
// it leaves, and whether it is the best (`proven`), the best so far while the
// thinker looks on (`looking`), or the best it found before it stopped.
std::string strategy_hint_message(int pegs, bool proven, bool looking);
