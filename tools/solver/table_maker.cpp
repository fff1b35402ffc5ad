// The maker of a puzzle's table of winnable positions: every position of its games walked through once.
#include "tools/solver/table_maker.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "screens/play/solver_geometry.h"
#include "screens/play/winnable_table.h"

namespace {

// Sorts 64-bit keys by their bytes, the lowest first (a few passes over
// them, where comparing sorts take many more on the millions of a level).
void sort_keys(std::vector<std::uint64_t> &keys) {
  std::uint64_t all = 0;
  for (std::uint64_t k : keys) all |= k;
  std::vector<std::uint64_t> other(keys.size());
  for (int shift = 0; shift < 64 && (all >> shift) != 0; shift += 11) {
    std::size_t count[2048] = {};
    for (std::uint64_t k : keys) ++count[(k >> shift) & 2047];
    std::size_t at = 0;
    for (std::size_t &c : count) at += c, c = at - c;
    for (std::uint64_t k : keys) other[count[(k >> shift) & 2047]++] = k;
    keys.swap(other);
  }
}

// Keys in rising order kept as their gaps, read back in order: a level of the
// walk in a fraction of the bytes.
struct PackedKeys {
  std::vector<std::uint8_t> gaps;
  std::size_t count = 0;
  explicit PackedKeys(const std::vector<std::uint64_t> &keys) : count(keys.size()) {
    std::uint64_t last = 0;
    for (std::uint64_t k : keys) put_gap(gaps, k - last), last = k;
    gaps.shrink_to_fit();
  }
  std::vector<std::uint64_t> keys() const {
    std::vector<std::uint64_t> out;
    out.reserve(count);
    const std::uint8_t *at = gaps.data(), *end = at + gaps.size();
    std::uint64_t key = 0, gap = 0;
    for (std::size_t i = 0; i < count && get_gap(at, end, gap); ++i) out.push_back(key += gap);
    return out;
  }
};

}  // namespace

// The walk through the positions from the opening that can still be won,
// made to meet in the middle: levels of positions forwards from the
// opening (each from the one before by every jump) and backwards from the
// single pegs (by every jump taken back), always the smaller side growing,
// until both have come to the same number of pegs. The positions on both
// sides there are those that can be won; from them the walk goes back
// towards the opening and on towards the single pegs, keeping the
// positions of each side's levels that are one jump from those won. On
// Full Cross each side has about 6 million positions of its 23 million.
// Positions are 64-bit numbers here, for speed.
std::string make_winnable_table(const Grid &opening) {
  const SolverGeometry board(opening);
  CellSet opening_pegs = 0;
  if (board.cells > WinnableTable::MOST_CELLS || !board.read(opening, opening_pegs)) return {};
  const SymmetryImages<std::uint64_t> images(board);
  const int symmetries = images.symmetries();
  // A symmetry moves each cell to a cell, so the image of a position
  // changed by a jump is the position's image changed by the jump's image:
  // a position's images are made once, and each jump's once for all.
  struct Jump64 {
    std::uint64_t from, over, to;
    std::uint64_t images[8];  // of its three cells, under each symmetry
  };
  std::vector<Jump64> moves64;
  for (const CellJump &j : board.jumps) {
    Jump64 m{
        static_cast<std::uint64_t>(j.from), static_cast<std::uint64_t>(j.over), static_cast<std::uint64_t>(j.to), {}};
    m.images[0] = m.from | m.over | m.to;
    for (int sym = 1; sym < symmetries; ++sym) m.images[sym] = images.image(m.images[0], sym);
    moves64.push_back(m);
  }
  // The level one jump on (forwards) or one taken back, sorted. The
  // positions are taken in slices, each slice's next ones sorted and made
  // unique before the next, so that the memory stays near the level's own.
  const auto next_level = [&](const std::vector<std::uint64_t> &positions, bool forwards) {
    constexpr std::size_t SLICE = 1 << 18;
    std::vector<std::uint64_t> out, slice;
    std::uint64_t position_images[8];
    for (std::size_t begin = 0; begin < positions.size(); begin += SLICE) {
      slice.clear();
      for (std::size_t i = begin; i < std::min(positions.size(), begin + SLICE); ++i) {
        const std::uint64_t pegs = positions[i];
        position_images[0] = pegs;
        for (int sym = 1; sym < symmetries; ++sym) position_images[sym] = images.image(pegs, sym);
        for (const Jump64 &j : moves64)
          if (forwards ? (pegs & j.from) && (pegs & j.over) && !(pegs & j.to)
                       : !(pegs & j.from) && !(pegs & j.over) && (pegs & j.to)) {
            std::uint64_t least = pegs ^ j.images[0];
            for (int sym = 1; sym < symmetries; ++sym) least = std::min(least, position_images[sym] ^ j.images[sym]);
            slice.push_back(least);
          }
      }
      sort_keys(slice);
      slice.erase(std::unique(slice.begin(), slice.end()), slice.end());
      out.insert(out.end(), slice.begin(), slice.end());
    }
    sort_keys(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.shrink_to_fit();
    return out;
  };
  const auto common = [](const std::vector<std::uint64_t> &a, const std::vector<std::uint64_t> &b) {
    std::vector<std::uint64_t> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
  };

  // from_opening[i]: positions of (opening's pegs - i) pegs; to_one[i]: of
  // 1 + i pegs that can come down to one (of the opening's position class:
  // no other can be reached).
  const std::uint64_t start = static_cast<std::uint64_t>(opening_pegs);
  std::vector<PackedKeys> from_opening, to_one;
  std::vector<std::uint64_t> forwards{images.canonical(start)}, backwards;
  const int opening_class = board.position_class(opening_pegs);
  for (int i = 0; i < board.cells; ++i)
    if (board.cell_class[i] == opening_class) backwards.push_back(images.canonical(std::uint64_t(1) << i));
  sort_keys(backwards);
  backwards.erase(std::unique(backwards.begin(), backwards.end()), backwards.end());
  int forwards_pegs = __builtin_popcountll(start), backwards_pegs = 1;
  while (forwards_pegs > backwards_pegs && !forwards.empty() && !backwards.empty()) {
    if (forwards.size() <= backwards.size()) {
      from_opening.emplace_back(forwards);
      forwards = next_level(forwards, true);
      --forwards_pegs;
    } else {
      to_one.emplace_back(backwards);
      backwards = next_level(backwards, false);
      ++backwards_pegs;
    }
  }
  std::vector<std::uint64_t> winnable_keys;
  if (forwards_pegs == backwards_pegs) {
    const std::vector<std::uint64_t> middle = common(forwards, backwards);
    winnable_keys = middle;
    std::vector<std::uint64_t> won = middle;
    for (std::size_t i = from_opening.size(); i-- > 0;) {
      won = common(next_level(won, false), from_opening[i].keys());
      winnable_keys.insert(winnable_keys.end(), won.begin(), won.end());
    }
    won = middle;
    for (std::size_t i = to_one.size(); i-- > 0;) {
      won = common(next_level(won, true), to_one[i].keys());
      winnable_keys.insert(winnable_keys.end(), won.begin(), won.end());
    }
  }
  std::sort(winnable_keys.begin(), winnable_keys.end());
  return WinnableTable::write(board, start, winnable_keys);
}
