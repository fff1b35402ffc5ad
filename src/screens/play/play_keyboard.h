// The play screen's keyboard: its focus (a cell cursor on the board, or one
// of the other places) and the keys that undo, redo and ask for a hint.
#pragma once

#include <allegro.h>

#include "display/input_events.h"
#include "screenkit/focus.h"
#include "screens/play/board.h"
#include "screens/play/play_layout.h"
#include "screens/play/play_screen.h"

// The cell cursor starts on the grid's centre cell.
constexpr int CURSOR_START = GRID_SIDE / 2;
// The mark around the cursor's cell: a ring just outside a peg.
constexpr int CURSOR_RING_RADIUS = CELL_PITCH / 2 + 1;

struct PlayFocus {
  int place = PLAY_BOARD_PLACE;
  int row = CURSOR_START, col = CURSOR_START;

  PlayAction action() const { return PLAY_PLACES[place].action; }

  // Tab and Shift+Tab go round the places; on the board the arrows move
  // the cursor, on the buttons they go along the row, Up back to the board.
  void move(const Grid &grid, FocusKey k);
  // What a press does: a click on the cursor's cell, or on the place.
  PlayHit hit() const { return action() == PlayAction::Board ? PlayHit{PlayAction::Board, row, col} : PlayHit{action()}; }
  // The cursor put on the board's cell (row, col).
  void on_cell(int to_row, int to_col) {
    place = PLAY_BOARD_PLACE;
    row = to_row;
    col = to_col;
  }
  bool on_cell_at(int at_row, int at_col) const { return place == PLAY_BOARD_PLACE && row == at_row && col == at_col; }

  void draw(BITMAP *target) const;
  // Where draw paints.
  HotSpot area() const;

  bool operator!=(const PlayFocus &o) const { return place != o.place || row != o.row || col != o.col; }
};

// The keys that take a jump back (Backspace, Ctrl+Z), that make again the
// jump last taken back (Ctrl+Y, Ctrl+Shift+Z) and that ask for a hint (H);
// held down, they act again at the keyboard's repeat pace.
bool undo_key(const InputEvent &e);
bool redo_key(const InputEvent &e);
bool hint_key(const InputEvent &e);
