// The file of a puzzle's winnable positions: written from the positions, read back to look positions up in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/play/solver_geometry.h"

// The file, little-endian as every number in it:
//   8 bytes   "HOPLWIN1"
//   4 bytes   the board's cells
//   32 bytes  the board's shape: bit r * GRID_SIDE + c set for a cell of the board
//   8 bytes   the opening's pegs, bit i for cell i
//   8 bytes   how many positions the table holds
//   4 bytes   the bytes of the gaps that follow
//   4 bytes   a checksum of those bytes (32-bit FNV-1a)
//   the positions (canonical forms), in rising order, each as its gap from
//   the one before (the first from 0) in 7-bit groups, the low group first,
//   the high bit of a byte set when another follows.
// Only a board of up to 64 cells takes one.
class WinnableTable {
 public:
  static constexpr int MOST_CELLS = 64;

  // The file's bytes: `positions`, canonical and in rising order, of `board`
  // from the opening `opening_pegs`.
  static std::string write(const SolverGeometry &board, std::uint64_t opening_pegs,
                           const std::vector<std::uint64_t> &positions);

  // Takes the bytes of a file made for `board` and `opening_pegs` (kept as
  // they are, with a small index): an empty string when it is one, else
  // why not (and the table is then empty).
  std::string read(std::string file, const SolverGeometry &board, std::uint64_t opening_pegs);
  void clear();
  // Whether it holds the position (in its canonical form).
  bool holds(std::uint64_t position) const;
  // How many positions it holds (0: none in use).
  std::size_t count() const { return count_; }
  // Bytes it takes.
  std::size_t bytes() const;

 private:
  // The gaps as the file has them, and for every KEYS_PER_BLOCK-th position
  // its key and where the gap after it starts.
  std::string file_;
  std::size_t count_ = 0;
  std::vector<std::uint64_t> block_key_;
  std::vector<std::uint32_t> block_at_;
};

// A gap between positions, as the file keeps it.
void put_gap(std::vector<std::uint8_t> &out, std::uint64_t gap);
// Reads a gap at `at` (moved past it); false when it runs past `end` or
// past 64 bits.
bool get_gap(const std::uint8_t *&at, const std::uint8_t *end, std::uint64_t &gap);
