// The move rules and the end test over a grid of cells.
#include "screens/play/rules.h"

#include <cstdlib>

namespace {

constexpr int FULL = 255;  // a colour channel at its brightest

// Every grid read in this file goes through `at` after this test, so a jump reaching past an edge
// is turned down before any cell is read.
bool on_grid(int side, int row, int col) { return row >= 0 && row < side && col >= 0 && col < side; }

// Neither overload checks bounds: row and col must lie in [0, side). With side 15, cell (2, 3) is
// element 2 * 15 + 3 = 33.
int &at(Grid &g, int side, int row, int col) { return g[row * side + col]; }
int at(const Grid &g, int side, int row, int col) { return g[row * side + col]; }

// A jump's length along its row or column.
constexpr int JUMP_LENGTH = 2;

// A single step in one of the four directions; every_jump multiplies it by JUMP_LENGTH to get the
// landing cell.
struct Step {
  int drow, dcol;
};
// Rightwards, leftwards, downwards, upwards: the order every_jump lists them.
const Step steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

}  // namespace

// Only an exact match counts: (255, 0, 0) is a hole and (0, 0, 0) a peg, while (254, 0, 0) is off
// the board.
int layout_cell(int red, int green, int blue) {
  if (red == FULL && green == 0 && blue == 0) return HOLE;
  if (red == 0 && green == 0 && blue == 0) return PEG;
  return OFF_BOARD;
}

bool is_jump(const Grid &grid, int side, const Jump &j) {
  if (!on_grid(side, j.from_row, j.from_col) || !on_grid(side, j.to_row, j.to_col)) return false;
  const int drow = std::abs(j.to_row - j.from_row), dcol = std::abs(j.to_col - j.from_col);
  if (!((drow == 0 && dcol == JUMP_LENGTH) || (dcol == 0 && drow == JUMP_LENGTH))) return false;
  // The two ends are exactly two cells apart on one line, so the halves are exact: from (3, 1) to
  // (3, 3) jumps over (3, 2).
  const int over_row = (j.from_row + j.to_row) / 2, over_col = (j.from_col + j.to_col) / 2;
  return holds_peg(at(grid, side, j.from_row, j.from_col)) && holds_peg(at(grid, side, over_row, over_col)) &&
         at(grid, side, j.to_row, j.to_col) == HOLE;
}

void make_jump(Grid &grid, int side, const Jump &j) {
  int &from = at(grid, side, j.from_row, j.from_col);
  // The landing cell copies the leaving cell's value, so a SELECTED_PEG stays selected after the
  // jump.
  at(grid, side, j.to_row, j.to_col) = from;
  at(grid, side, (j.from_row + j.to_row) / 2, (j.from_col + j.to_col) / 2) = HOLE;
  from = HOLE;
}

std::vector<Jump> every_jump(const Grid &grid, int side) {
  std::vector<Jump> found;
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) {
      if (!holds_peg(at(grid, side, row, col))) continue;
      for (const Step &s : steps) {
        // A target off the grid is built here but is_jump rejects it before any cell is read.
        const Jump j{row, col, row + JUMP_LENGTH * s.drow, col + JUMP_LENGTH * s.dcol};
        if (is_jump(grid, side, j)) found.push_back(j);
      }
    }
  return found;
}

Move play_click(Grid &grid, int side, Selection &sel, int row, int col) {
  int &v = at(grid, side, row, col);
  // A click on the selected peg itself finds SELECTED_PEG, not PEG, so it reaches the test below
  // and returns None.
  if (v == PEG) {
    if (sel.flag == 0) {
      v = SELECTED_PEG;
      sel = Selection{1, row, col};
      return Move::Select;
    }
    // The old selection goes back to PEG before the new one is marked, so only one cell ever holds
    // SELECTED_PEG.
    at(grid, side, sel.row, sel.col) = PEG;
    v = SELECTED_PEG;
    sel.row = row;
    sel.col = col;
    return Move::Reselect;
  }
  if (v != HOLE || sel.flag == 0) return Move::None;
  const Jump j{sel.row, sel.col, row, col};
  if (!is_jump(grid, side, j)) return Move::None;
  make_jump(grid, side, j);
  sel.row = row;
  sel.col = col;
  return Move::Jump;
}

// From (3, 0) going (0, 1) with columns 1 and 2 off the board, the cursor lands on (3, 3).
bool step_on_board(const Grid &grid, int side, int &row, int &col, int drow, int dcol) {
  for (int to_row = row + drow, to_col = col + dcol; on_grid(side, to_row, to_col); to_row += drow, to_col += dcol)
    if (at(grid, side, to_row, to_col) != OFF_BOARD) {
      row = to_row;
      col = to_col;
      return true;
    }
  return false;
}

int count_pegs(const Grid &grid, int side) {
  int n = 0;
  for (int i = 0; i < side * side; ++i) n += holds_peg(grid[i]);
  return n;
}

bool no_unselected_peg(const Grid &grid, int side) {
  // SELECTED_PEG is not counted here, so the one selected peg can still be left.
  for (int i = 0; i < side * side; ++i)
    if (grid[i] == PEG) return false;
  return true;
}

bool pegs_apart(const Grid &grid, int side) {
  // Every pair of neighbours is met once, from its left or upper cell.
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) {
      if (!holds_peg(at(grid, side, row, col))) continue;
      // Only the right and lower neighbours are checked, which is enough to meet each pair.
      if (col + 1 < side && holds_peg(at(grid, side, row, col + 1))) return false;
      if (row + 1 < side && holds_peg(at(grid, side, row + 1, col))) return false;
    }
  return true;
}

bool game_over(const Grid &grid, int side, Level level) {
  if (level == Level::Puzzle) return no_unselected_peg(grid, side);
  // The count test is needed because pegs_apart is also true for a grid with no pegs.
  return count_pegs(grid, side) > 0 && pegs_apart(grid, side);
}
