// The board as the play screen holds it: its grid of cells, how a layout
// picture becomes a grid, the move rules of rules.h applied to it, and when
// a game on it is over. Nothing here draws or reads input.
#pragma once

#include <allegro.h>

#include <optional>

#include "screenkit/next.h"
#include "screens/play/rules.h"

// A grid of GRID_SIDE x GRID_SIDE off-board cells.
Grid make_grid();
inline int &cell(Grid &g, int row, int col) { return g[row * GRID_SIDE + col]; }
inline int cell(const Grid &g, int row, int col) { return g[row * GRID_SIDE + col]; }

// Reads the top-left GRID_SIDE x GRID_SIDE pixels of `pic` into `grid` by
// layout_cell: pure red is a hole, pure black a peg, any other colour (and
// any pixel the picture does not have) is off the board. Pixel x is the
// column, pixel y the row.
void decode_layout(BITMAP *pic, Grid &grid);

// Loads the layout picture at `path` into `grid`. False (grid untouched)
// when the picture cannot be loaded: missing, not a regular file, or a BMP
// whose header is damaged or out of bounds (see layout_file_sound).
bool load_layout(const char *path, Grid &grid);

// Applies a click on the cell (row, col) to the grid (play_click): select a
// peg, move the selection to another peg, or jump the selected peg into a
// hole two cells away over a peg. Returns what happened; Move::None leaves
// everything as it was. (row, col) must lie on the grid.
Move apply_click(Grid &grid, Selection &sel, int row, int col);

// The game on `board`'s grid when it is over (game_over), `seconds` after it
// began: a puzzle when no unselected peg is left (one peg), a strategy board
// when at least one peg is left and no two are orthogonal neighbours (the
// pegs left). Nothing while the game goes on.
std::optional<FinishedGame> finished_game(const Grid &grid, int board, int seconds);
