// A board as the solver sees it: cells, jumps, neighbours, position classes and symmetries, made from its grid.
#include "screens/play/solver_geometry.h"

#include <cmath>
#include <utility>

namespace {

// The position class of a peg on (row, col): two bits for the diagonals
// running down to the right, two for those running down to the left. A jump
// covers three cells of consecutive diagonals of either kind, so taking two
// pegs and placing one flips the parity of the pegs on each of the three
// diagonal classes: the class of a position, the exclusive or of its pegs',
// never changes.
int peg_class(int row, int col) {
  static const int of_three[3] = {1, 3, 2};  // the three non-zero parity pairs
  const int down_right = ((row - col) % 3 + 3) % 3, down_left = (row + col) % 3;
  return of_three[down_right] | of_three[down_left] << 2;
}

}  // namespace

SolverGeometry::SolverGeometry(const Grid &board) {
  if (static_cast<int>(board.size()) != GRID_SIDE * GRID_SIDE) return;
  cell_at.assign(GRID_SIDE * GRID_SIDE, -1);
  int top = GRID_SIDE, bottom = -1, left = GRID_SIDE, right = -1;
  for (int r = 0; r < GRID_SIDE; ++r)
    for (int c = 0; c < GRID_SIDE; ++c)
      if (board[r * GRID_SIDE + c] != OFF_BOARD) {
        cell_at[r * GRID_SIDE + c] = cells++;
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  if (cells == 0 || cells > MOST_CELLS) return;
  usable = true;

  // Jumps and neighbours.
  const auto at = [&](int r, int c) { return cell_at[r * GRID_SIDE + c]; };
  for (int r = 0; r < GRID_SIDE; ++r)
    for (int c = 0; c < GRID_SIDE; ++c) {
      if (at(r, c) < 0) continue;
      if (c + 1 < GRID_SIDE && at(r, c + 1) >= 0)
        neighbour_pairs.push_back(cell_bit(at(r, c)) | cell_bit(at(r, c + 1)));
      if (r + 1 < GRID_SIDE && at(r + 1, c) >= 0)
        neighbour_pairs.push_back(cell_bit(at(r, c)) | cell_bit(at(r + 1, c)));
      one_peg_classes |= 1u << peg_class(r, c);
    }
  cell_class.resize(cells);
  for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
    if (cell_at[i] >= 0) cell_class[cell_at[i]] = peg_class(i / GRID_SIDE, i % GRID_SIDE);
  for (int r = 0; r < GRID_SIDE; ++r)
    for (int c = 0; c < GRID_SIDE; ++c) {
      if (at(r, c) < 0) continue;
      static const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (const auto &s : steps) {
        const int tr = r + 2 * s[0], tc = c + 2 * s[1];
        if (tr < 0 || tr >= GRID_SIDE || tc < 0 || tc >= GRID_SIDE) continue;
        if (at(tr, tc) < 0 || at(r + s[0], c + s[1]) < 0) continue;
        jumps.push_back(
            {cell_bit(at(r, c)), cell_bit(at(r + s[0], c + s[1])), cell_bit(at(tr, tc)), Jump{r, c, tr, tc}});
      }
    }

  // The jumps in the order of their promise. On Full Cross with two holes
  // this order finds a win in a thousandth of the positions every_jump's
  // order visits.
  const double mid_row = (top + bottom) / 2.0, mid_col = (left + right) / 2.0;
  cell_spread.assign(cells, 0);
  for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
    if (cell_at[i] >= 0)
      cell_spread[cell_at[i]] =
          static_cast<int>(2 * (std::abs(i / GRID_SIDE - mid_row) + std::abs(i % GRID_SIDE - mid_col)));
  const auto out = [&](double row, double col) { return std::abs(row - mid_row) + std::abs(col - mid_col); };
  const auto promise_of = [&](const CellJump &j) {
    const Jump &g = j.grid_jump;
    const double inward = out(g.to_row, g.to_col) - out(g.from_row, g.from_col);
    return inward * 10 - out((g.from_row + g.to_row) / 2, (g.from_col + g.to_col) / 2);
  };
  std::stable_sort(jumps.begin(), jumps.end(),
                   [&](const CellJump &a, const CellJump &b) { return promise_of(a) < promise_of(b); });
  for (const CellJump &j : jumps) promise.push_back(promise_of(j));

  // The board's own symmetries.
  const int height = bottom - top, width = right - left;
  for (int t = 0; t < 8; ++t) {
    if (t >= 4 && height != width) break;  // the turns by a quarter and the diagonal mirrors
    std::vector<int> image(cells);
    bool fits = true;
    for (int r = top; r <= bottom && fits; ++r)
      for (int c = left; c <= right && fits; ++c) {
        if (at(r, c) < 0) continue;
        int y = r - top, x = c - left;
        if (t & 1) x = width - x;
        if (t & 2) y = height - y;
        if (t & 4) std::swap(x, y);
        const int to = at(top + y, left + x);
        if (to < 0) fits = false;
        image[at(r, c)] = to;
      }
    if (fits) cell_images.push_back(image);
  }
  symmetry_count = static_cast<int>(cell_images.size());
  // Each symmetry as a map of the jumps, and the one that undoes it.
  const int jump_count = static_cast<int>(jumps.size());
  std::vector<int> jump_from_to(std::size_t(cells) * cells, -1);
  for (int j = 0; j < jump_count; ++j)
    jump_from_to[std::size_t(first_cell(jumps[j].from)) * cells + first_cell(jumps[j].to)] = j;
  jump_images.assign(std::size_t(symmetry_count) * jump_count, 0);
  inverse.assign(symmetry_count, 0);
  for (int s = 0; s < symmetry_count; ++s) {
    for (int j = 0; j < jump_count; ++j) {
      const int from = cell_images[s][first_cell(jumps[j].from)], to = cell_images[s][first_cell(jumps[j].to)];
      jump_images[std::size_t(s) * jump_count + j] = jump_from_to[std::size_t(from) * cells + to];
    }
    for (int t = 0; t < symmetry_count; ++t) {
      bool undoes = true;
      for (int i = 0; i < cells && undoes; ++i) undoes = cell_images[t][cell_images[s][i]] == i;
      if (undoes) inverse[s] = t;
    }
  }
  // Each cell's neighbours, and the cells whose being alone a jump can change.
  neighbours.assign(cells, 0);
  for (CellSet pair : neighbour_pairs) {
    const int a = first_cell(pair), b = first_cell(pair & (pair - 1));
    neighbours[a] |= cell_bit(b);
    neighbours[b] |= cell_bit(a);
  }
  for (const CellJump &j : jumps) {
    CellSet near = j.from | j.over | j.to;
    for (CellSet b : {j.from, j.over, j.to}) near |= neighbours[first_cell(b)];
    around.push_back(near);
  }
}

bool SolverGeometry::read(const Grid &grid, CellSet &pegs) const {
  if (static_cast<int>(grid.size()) != GRID_SIDE * GRID_SIDE || !usable) return false;
  pegs = 0;
  for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i) {
    if (cell_at[i] < 0) {
      if (grid[i] != OFF_BOARD) return false;
    } else if (grid[i] == OFF_BOARD) {
      return false;
    } else if (holds_peg(grid[i])) {
      pegs |= cell_bit(cell_at[i]);
    }
  }
  return true;
}

std::vector<std::uint8_t> SolverGeometry::shape() const {
  std::vector<std::uint8_t> bits(SHAPE_BYTES, 0);
  for (int i = 0; i < static_cast<int>(cell_at.size()); ++i)
    if (cell_at[i] >= 0) bits[i / 8] |= static_cast<std::uint8_t>(1 << (i % 8));
  return bits;
}

int SolverGeometry::position_class(CellSet pegs) const {
  int c = 0;
  for (int i = 0; i < cells; ++i)
    if (pegs & cell_bit(i)) c ^= cell_class[i];
  return c;
}

bool SolverGeometry::pegs_apart(CellSet pegs) const {
  for (CellSet pair : neighbour_pairs)
    if ((pegs & pair) == pair) return false;
  return true;
}

std::size_t SolverGeometry::bytes() const {
  std::size_t images = 0;
  for (const std::vector<int> &image : cell_images) images += image.capacity() * sizeof(int);
  return sizeof *this + jumps.capacity() * sizeof(CellJump) + promise.capacity() * sizeof(double) +
         (neighbour_pairs.capacity() + neighbours.capacity() + around.capacity()) * sizeof(CellSet) +
         (cell_at.capacity() + cell_class.capacity() + cell_spread.capacity() + jump_images.capacity() +
          inverse.capacity()) *
             sizeof(int) +
         images;
}
