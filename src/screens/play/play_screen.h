// The play screen: one board, its clock and five buttons (MENU, UNDO, EXIT,
// HINT, PLAY AGAIN).
#pragma once

#include <cstddef>

#include "screenkit/next.h"
#include "screens/play/play_layout.h"

// The hint's solver, made when the first hint of a board is asked and freed
// when the screen ends: the bytes of its table of decided positions (as fast
// as the solver's default table on every position measured, in a quarter of
// its memory: bench/bench_solver.cpp).
constexpr std::size_t HINT_TABLE_BYTES = std::size_t(8) << 20;
// While it thinks, a frame gives it steps of HINT_STEP_BUDGET positions
// (about 1 ms) until HINT_THINK_MS have passed, and waits that much less
// at its end, so the screen keeps its pace.
constexpr long HINT_STEP_BUDGET = 2000;
constexpr int HINT_THINK_MS = 6;

class Solver;
struct SolverAnswer;
// One frame's thinking on the solver's question, as the play screen does it.
SolverAnswer think_one_frame(Solver &solver);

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
