// The board as the play screen holds it: its grid of cells, how a layout
// picture becomes a grid, and the move rules and the end-of-game test of
// rules.h applied to it. Nothing here draws or reads input.
#pragma once

#include <allegro.h>

#include "screens/play/rules.h"

// Rows and columns of every grid.
extern int size;
// Screen position of the top-left corner of the cell in row 0, column 0.
extern int xx, yy;
// The layout picture, held only while it is decoded.
extern BITMAP *inputimg;

// Pixels between neighbouring cells on screen, across and down.
constexpr int CELL_PITCH = 20;

// A grid of size x size off-board cells.
Grid make_grid();
inline int &cell(Grid &g, int row, int col) { return g[row * size + col]; }
inline int cell(const Grid &g, int row, int col) { return g[row * size + col]; }

// Reads the top-left size x size pixels of `pic` into `grid` by layout_cell:
// pure red is a hole, pure black a peg, any other colour (and any pixel the
// picture does not have) is off the board. Pixel x is the column, pixel y
// the row.
void decode_layout(BITMAP *pic, Grid &grid);

// Loads the picture at `path` into inputimg, decodes it into `grid` and frees
// it again. False (grid untouched) when the picture cannot be loaded: missing,
// not a regular file, or a BMP whose header is damaged or out of bounds
// (see layout_file_sound).
bool load_layout(const char *path, Grid &grid);

// Applies a click on the cell (row, col) to the grid (play_click): select a
// peg, move the selection to another peg, or jump the selected peg into a
// hole two cells away over a peg. Returns what happened; Move::None leaves
// everything as it was. (row, col) must lie on the grid.
Move apply_click(Grid &grid, Selection &sel, int row, int col);

// The end-of-game test (game_over) for the board being played. Puzzle boards
// (selected <= 7) are over when no unselected peg is left: returns 1.
// Strategy boards are over when no two pegs are orthogonal neighbours and at
// least one peg is left: returns the pegs left. Returns 0 while the game
// goes on. When the game is over it copies the clock into ssec and smin, the
// seconds since the board started and the whole minutes in them (and, on
// strategy boards, the pegs left into prem); a strategy grid without pegs
// also sets them but goes on.
int chkresult(const Grid &grid);
