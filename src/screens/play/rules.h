// The rules of the game over a grid of cells alone: what a layout pixel
// means, what a jump is, what a click does, and when a board is over. No
// drawing, input, clock or globals: the play screen (board.cpp), the solver
// (tools/solver) and the tests all play by these functions.
#pragma once

#include <vector>

// Rows and columns of every board's grid; a layout picture's top-left
// GRID_SIDE x GRID_SIDE pixels are its cells.
constexpr int GRID_SIDE = 15;

// Cell values. A cell holds a peg, selected or not, exactly when its value is
// greater than HOLE.
enum Cell : int { OFF_BOARD = 0, HOLE = 1, PEG = 2, SELECTED_PEG = 3 };

inline bool holds_peg(int value) { return value > HOLE; }

// side x side cell values, row by row: row r, column c is element r * side + c.
// Every function below takes the grid's side beside it.
using Grid = std::vector<int>;

// The cell a layout pixel stands for: pure red is a hole, pure black a peg,
// any other colour is off the board.
int layout_cell(int red, int green, int blue);

// One jump: the peg at (from_row, from_col) lands in the hole at
// (to_row, to_col), and the peg halfway between is taken.
struct Jump {
  int from_row, from_col, to_row, to_col;
};

// Whether `j` is a jump on the grid: both ends on the grid, two cells apart
// along a row or a column, a peg (selected or not) at its start and halfway,
// and a hole where it lands.
bool is_jump(const Grid &grid, int side, const Jump &j);

// Makes the jump `j`, which must be one (is_jump): the cell it leaves and
// the peg it jumps over become holes, and the landing cell takes the jumping
// peg, selected if it was.
void make_jump(Grid &grid, int side, const Jump &j);

// Every jump on the grid, by the jumping peg's cell row by row, then each
// peg's rightwards, leftwards, downwards and upwards jump in that order.
std::vector<Jump> every_jump(const Grid &grid, int side);

// The peg the player has picked. Once something is selected, the selection
// only moves; it is never cleared while the board is played.
struct Selection {
  int flag = 0;  // 1 once a peg has been selected
  int row = 0, col = 0;
};

enum class Move { None, Select, Reselect, Jump };

// A click on the cell (row, col), which must lie on the grid: a peg is
// selected (the selection moves to it if another was selected); a hole two
// cells from the selected peg, over a peg, takes the selected peg's jump and
// the peg stays selected there. Returns what happened; Move::None leaves
// grid and selection as they were.
Move play_click(Grid &grid, int side, Selection &sel, int row, int col);

// The keyboard's cell cursor: the nearest cell of the board from (row, col)
// going (drow, dcol), one of the four single steps, passing over off-board
// cells. False, with (row, col) unchanged, when the board ends that way.
bool step_on_board(const Grid &grid, int side, int &row, int &col, int drow, int dcol);

// ---- The end of a game

enum class Level { Puzzle, Strategy };

// Pegs on the grid, selected or not.
int count_pegs(const Grid &grid, int side);

// No unselected peg is left: with the jumping peg selected, that is when a
// puzzle is down to its last peg.
bool no_unselected_peg(const Grid &grid, int side);

// No two pegs, selected or not, are orthogonal neighbours (true for a grid
// without pegs too).
bool pegs_apart(const Grid &grid, int side);

// Whether the game on the grid is over: a puzzle when no unselected peg is
// left; a strategy board when at least one peg is left and no two pegs are
// orthogonal neighbours.
bool game_over(const Grid &grid, int side, Level level);
