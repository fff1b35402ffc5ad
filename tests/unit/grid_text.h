// Grids written as text for the board tests: '.' off the board, 'o' hole,
// 'x' peg, '@' selected peg. The rows given fill the top-left corner of a
// GRID_SIDE x GRID_SIDE grid; every other cell is off the board.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "screens/play/board.h"

namespace gridtext {

inline Grid parse(const std::vector<std::string> &rows) {
  Grid g = make_grid();
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const char ch = rows[r][c];
      cell(g, int(r), int(c)) = ch == 'o' ? HOLE : ch == 'x' ? PEG : ch == '@' ? SELECTED_PEG : OFF_BOARD;
    }
  return g;
}

struct Placed {
  int row, col, value;
};
// An off-board grid with the given cells set, for cells far from the corner.
inline Grid with_cells(std::initializer_list<Placed> placed) {
  Grid g = make_grid();
  for (const Placed &p : placed) cell(g, p.row, p.col) = p.value;
  return g;
}

// The whole grid as text, one line per row, for readable failures.
inline std::string format(const Grid &g) {
  std::string out;
  for (int r = 0; r < GRID_SIDE; ++r) {
    for (int c = 0; c < GRID_SIDE; ++c) out += ".ox@"[cell(g, r, c) & 3];
    out += '\n';
  }
  return out;
}

}  // namespace gridtext
