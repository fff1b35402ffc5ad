// A board as the solver sees it: its cells as bits, its jumps, and the symmetries that take it onto itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/play/rules.h"

// A set of the board's cells, bit i for cell i (cells numbered row by row).
using CellSet = unsigned __int128;

constexpr CellSet cell_bit(int i) { return CellSet(1) << i; }
inline int count_cells(CellSet b) {
  return __builtin_popcountll(static_cast<std::uint64_t>(b)) +
         __builtin_popcountll(static_cast<std::uint64_t>(b >> 64));
}
// The lowest cell of a set that is not empty.
inline int first_cell(CellSet b) {
  const std::uint64_t low = static_cast<std::uint64_t>(b);
  return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(b >> 64));
}

// A jump over the board's cells.
struct CellJump {
  CellSet from, over, to;
  Jump grid_jump;
};

struct SolverGeometry {
  // Cells of the largest board: the bits of a CellSet.
  static constexpr int MOST_CELLS = 128;
  // Bytes of a board's shape: bit r * GRID_SIDE + c set for a cell of the board.
  static constexpr std::size_t SHAPE_BYTES = 32;

  // The board is the grid's cells that are not OFF_BOARD (holes and pegs alike).
  explicit SolverGeometry(const Grid &board);

  bool usable = false;  // it has a cell, and no more than MOST_CELLS
  int cells = 0;
  std::vector<int> cell_at;     // GRID_SIDE * GRID_SIDE: the cell's number, or -1 off the board
  std::vector<CellJump> jumps;  // in the order of their promise, the most promising first
  // Of each jump, how little it promises (fewer is better): first those that
  // bring a peg nearer the middle of the board (pegs gathered there can
  // still meet), then those that take the peg farthest out.
  std::vector<double> promise;
  std::vector<CellSet> neighbour_pairs;  // every two cells side by side
  std::vector<CellSet> neighbours;       // of each cell: the cells beside it
  std::vector<CellSet> around;           // of each jump: its three cells and those beside them
  std::vector<int> cell_class;           // of each cell: the position class of a peg there
  std::vector<int> cell_spread;          // twice the cell's distance from the board's middle, along rows and columns
  unsigned one_peg_classes = 0;          // bit c set: a single peg somewhere has class c

  // The board's own symmetries: the turns and mirror images of its bounding
  // box that take its cells onto its cells, the identity first.
  int symmetry_count = 0;
  std::vector<std::vector<int>> cell_images;  // [symmetry][cell]: the cell it goes to
  std::vector<int> jump_images;               // [symmetry][jump]: the jump its image is
  std::vector<int> inverse;                   // [symmetry]: the symmetry that undoes it

  // The pegs of `grid` on the board's cells; false when it holds a peg or a
  // hole off the board, or is not a grid.
  bool read(const Grid &grid, CellSet &pegs) const;
  // Bit r * GRID_SIDE + c set for each cell of the board, SHAPE_BYTES of them.
  std::vector<std::uint8_t> shape() const;
  // The exclusive or of the classes of the pegs, which no jump changes.
  int position_class(CellSet pegs) const;
  // No two pegs side by side.
  bool pegs_apart(CellSet pegs) const;
  // Pegs among `cells_of` with no peg beside them.
  int alone(CellSet pegs, CellSet cells_of) const {
    int n = 0;
    for (CellSet b = pegs & cells_of; b; b &= b - 1) n += !(pegs & neighbours[first_cell(b)]);
    return n;
  }
  static bool can_jump(CellSet pegs, const CellJump &j) { return (pegs & j.from) && (pegs & j.over) && !(pegs & j.to); }
  static CellSet after(CellSet pegs, const CellJump &j) { return (pegs & ~(j.from | j.over)) | j.to; }
  bool has_jump(CellSet pegs) const {
    for (const CellJump &j : jumps)
      if (can_jump(pegs, j)) return true;
    return false;
  }
  std::size_t bytes() const;
};

// The images of positions under a board's symmetries, in sets of cells of
// type Word (CellSet, or std::uint64_t for boards of up to 64 cells), made a
// byte of cells at a time by tables; the canonical form of a position, the
// one position all its images are, is the least of them.
template <class Word>
class SymmetryImages {
 public:
  SymmetryImages() = default;
  explicit SymmetryImages(const SolverGeometry &board)
      : symmetries_(board.symmetry_count), chunks_((board.cells + 7) / 8) {
    tables_.assign(static_cast<std::size_t>(symmetries_) * chunks_ * 256, 0);
    for (int s = 0; s < symmetries_; ++s)
      for (int k = 0; k < chunks_; ++k)
        for (int byte = 0; byte < 256; ++byte) {
          Word image = 0;
          for (int b = 0; b < 8; ++b)
            if ((byte >> b & 1) && 8 * k + b < board.cells) image |= Word(1) << board.cell_images[s][8 * k + b];
          tables_[(static_cast<std::size_t>(s) * chunks_ + k) * 256 + byte] = image;
        }
  }

  Word image(Word pegs, int s) const {
    const Word *t = &tables_[static_cast<std::size_t>(s) * chunks_ * 256];
    Word out = 0;
    for (int k = 0; k < chunks_; ++k, pegs >>= 8) out |= t[k * 256 + static_cast<int>(pegs & 0xFF)];
    return out;
  }

  Word canonical(Word pegs) const {
    Word least = pegs;
    for (int s = 1; s < symmetries_; ++s) least = std::min(least, image(pegs, s));
    return least;
  }

  // The canonical form and a symmetry that makes it.
  Word canonical(Word pegs, int &symmetry) const {
    Word least = pegs;
    symmetry = 0;
    for (int s = 1; s < symmetries_; ++s) {
      const Word i = image(pegs, s);
      if (i < least) least = i, symmetry = s;
    }
    return least;
  }

  int symmetries() const { return symmetries_; }
  std::size_t bytes() const { return tables_.capacity() * sizeof(Word); }

 private:
  int symmetries_ = 0, chunks_ = 0;
  std::vector<Word> tables_;  // [symmetry][chunk][byte]: the image of those cells
};
