#include "screens/play/solver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// A set of the board's cells, bit i for cell i (cells numbered row by row).
using Bits = unsigned __int128;

constexpr Bits bit(int i) { return Bits(1) << i; }
int count_bits(Bits b) {
  return __builtin_popcountll(static_cast<std::uint64_t>(b)) + __builtin_popcountll(static_cast<std::uint64_t>(b >> 64));
}

// The lowest cell of a set that is not empty.
int first_cell(Bits b) {
  const std::uint64_t low = static_cast<std::uint64_t>(b);
  return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(b >> 64));
}

// A lower bound on the pegs of an ending: no ending at all.
constexpr int NO_ENDING = INT_MAX / 2;

// A jump over the board's cells.
struct CellJump {
  Bits from, over, to;
  Jump grid_jump;
};

// A decided position: its canonical form, its pegs (0: the slot is free) and
// a lower bound on the pegs of every ending reachable from it (NO_ENDING: it
// reaches none; on a puzzle that is all the table keeps).
struct Entry {
  std::uint64_t low = 0, high = 0;
  std::int32_t pegs = 0;
  std::int32_t lower_bound = 0;
};
constexpr int BUCKET = 4;  // entries a position may take, side by side

// A line known from a position of a strategy board: the jump it starts with
// (as a jump of the position's canonical form), the pegs it leaves and
// whether no line leaves fewer. Kept for every position of every line the
// search has found (an ending needs none), so that a line is read by going
// from entry to entry, and an entry is only ever made better.
struct Known {
  std::uint64_t low = 0, high = 0;
  std::int16_t pegs = 0;  // 0: the slot is free
  std::int16_t jump = 0;
  std::int32_t proven = 0;
};
// Slots of the lines known (24 bytes each, 1.5 MB), filled to three
// quarters at most: about 49,000 positions, some 600 lines of a game's
// length.
constexpr std::size_t KNOWN_SLOTS = std::size_t(1) << 16;

constexpr int ORDERS = 8;           // orders of the jumps the tries take in turn
constexpr long FIRST_TRY = 50000;  // positions of the search's first try
// How a beam weighs a position, fewer is better: each peg alone (with no
// peg beside it: an ending is pegs alone, and a peg left alone early seldom
// gets company again) ALONE_WEIGHT, and each peg SPREAD_WEIGHT for each
// half-step it is away from the board's middle along rows and columns
// (pegs kept together in the middle can still meet). On the positions of
// bench/hint_quality.cpp these weights found the best line of every
// position of the largest boards within a tenth of a second, where the pegs
// alone by themselves left up to 4 pegs more after a second.
constexpr int ALONE_WEIGHT = 4;
constexpr int SPREAD_WEIGHT = 1;

// Widths of a strategy question's beams (see Engine::beam_step), each four
// times as wide as the one before: before the first try, from the first
// (the jump that leaves the fewest pegs alone, each time: a line within a
// thousand positions) to the last, one after the other (about a second on
// the largest boards: wide beams find better lines sooner than the tries);
// then one before each try, up to the widest (about 3 MB).
constexpr int FIRST_BEAM = 1;
constexpr int LAST_BEAM_BEFORE_TRIES = 1024;
constexpr int WIDEST_BEAM = 2048;

std::uint64_t mix(Bits key) {
  std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(key >> 64) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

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

// ---- the table of winnable positions, as the game files keep it:
//   8 bytes   "HOPLWIN1"
//   4 bytes   the board's cells (little-endian, as every number here)
//   32 bytes  the board's shape: bit r * GRID_SIDE + c set for a cell of the board
//   8 bytes   the opening's pegs, bit i for cell i
//   8 bytes   how many positions the table holds
//   4 bytes   the bytes of the gaps that follow
//   4 bytes   a checksum of those bytes (32-bit FNV-1a)
//   the positions (canonical forms), in rising order, each as its gap from
//   the one before (the first from 0) in 7-bit groups, the low group first,
//   the high bit of a byte set when another follows.
constexpr char TABLE_MAGIC[8] = {'H', 'O', 'P', 'L', 'W', 'I', 'N', '1'};
constexpr std::size_t SHAPE_BYTES = 32;
constexpr std::size_t TABLE_HEADER = 8 + 4 + SHAPE_BYTES + 8 + 8 + 4 + 4;
constexpr int KEYS_PER_BLOCK = 64;  // positions decoded, at most, to find one

void put_number(std::vector<std::uint8_t> &out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint64_t get_number(const std::uint8_t *in, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t(in[i]) << (8 * i);
  return v;
}
void put_gap(std::vector<std::uint8_t> &out, std::uint64_t gap) {
  for (; gap >= 0x80; gap >>= 7) out.push_back(static_cast<std::uint8_t>(gap | 0x80));
  out.push_back(static_cast<std::uint8_t>(gap));
}
// Reads a gap at `at` (moved past it); false when it runs past `end` or
// past 64 bits.
bool get_gap(const std::uint8_t *&at, const std::uint8_t *end, std::uint64_t &gap) {
  gap = 0;
  for (int shift = 0; at < end && shift < 64; shift += 7) {
    const std::uint8_t b = *at++;
    gap |= std::uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return shift < 63 || (b >> 1) == 0;
  }
  return false;
}
std::uint32_t fnv1a(const std::uint8_t *data, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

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

struct Solver::Engine {
  Level level;
  bool usable = false;

  // The board.
  int cells = 0;
  std::vector<int> cell_at;  // GRID_SIDE * GRID_SIDE: the cell's number, or -1 off the board
  std::vector<CellJump> jumps;  // in the order they are tried first
  std::vector<std::vector<int>> orders;  // a try's order of the jumps
  std::vector<Bits> neighbour_pairs;  // every two cells side by side
  std::vector<Bits> neighbours;       // of each cell: the cells beside it
  std::vector<Bits> around;           // of each jump: its three cells and those beside them
  int symmetry_count = 0;
  int chunks = 0;                  // bytes of a position's bits
  std::vector<Bits> chunk_images;  // [symmetry][chunk][byte]: the image of those cells
  std::vector<int> jump_images;    // [symmetry][jump]: the jump its image is
  std::vector<int> inverse;        // [symmetry]: the symmetry that undoes it
  std::vector<int> cell_class;
  std::vector<int> cell_spread;  // twice the cell's distance from the board's middle, along rows and columns
  unsigned one_peg_classes = 0;  // bit c set: a single peg somewhere has class c

  // The table of decided positions (and a puzzle's endgames), in
  // `search_bytes`.
  std::size_t search_bytes = 0;
  std::vector<Entry> table;
  std::size_t bucket_mask = 0;

  // A puzzle's endgames: every position (canonical) of up to `endgame_pegs`
  // pegs from which one peg can be left, found backwards from each single
  // peg by jumps taken back, level by level; the level after it is there in
  // part. Made in steps once a puzzle's first try has failed (most
  // questions are answered sooner). Below its level the search knows at
  // once whether a position wins.
  std::vector<Bits> endgames;  // open addressing; 0 is a free slot
  std::size_t endgame_count = 0, endgame_cap = 0;  // kept, and kept at most (half the slots)
  bool level_cut = false;  // the level being made lost positions to the cap
  long endgame_work = 0;   // positions visited making them
  int endgame_pegs = 0;                   // levels complete so far
  bool endgames_ready = false;
  bool endgames_wanted = false;  // a try has failed: worth making them now
  std::vector<Bits> frontier, next_frontier;  // the last level, the one being made
  std::size_t frontier_at = 0;
  std::size_t jump_at = 0;

  // The table of winnable positions in use (see solver.h): the gaps as the
  // file has them, and for every KEYS_PER_BLOCK-th position its key and
  // where the gap after it starts.
  std::string winnable;
  std::size_t winnable_count = 0;
  std::vector<std::uint64_t> block_key;
  std::vector<std::uint32_t> block_at;

  // The lines known on a strategy board (see Known), made at the first.
  std::vector<Known> lines_known;
  std::size_t known_count = 0;

  // The question.
  long work_limit = 0;
  // The search starts again, with the jumps in another order, when a try
  // has visited its share of positions: a depth-first search can sink its
  // time in a large part of the tree that leads nowhere, where another order
  // finds a win at once (or, on a strategy board, a better ending: the best
  // so far stays the one to beat). What a try has decided stays in the
  // table, so the last try, given twice the positions of the one before, ends.
  int order = 0;
  long try_ends = 0;
  long try_share = FIRST_TRY;
  long work = 0;
  bool asked = false, root_visited = false, finished = false;
  Bits root = 0;
  int root_pegs = 0;
  int floor = 1;  // no ending has fewer pegs
  struct Frame {
    Bits pegs, key;
    int moves_begin, next;
    int value;  // least lower bound of the children so far
  };
  std::vector<Frame> stack;
  std::vector<int> moves;  // the frames' jumps, one run a frame
  std::vector<int> path;   // jumps from the root to the position visited

  // The beam (strategy boards): before each try of the search, the
  // positions a line can come to are followed level by level, a jump at a
  // time, keeping at each level only the `beam_width` of them that leave the
  // fewest pegs alone. It finds good lines far sooner than the depth-first
  // tries (which must leave their first choices near the root to mend
  // them), and the tries then look for better ones, and prove the best.
  struct BeamLink {
    std::int32_t from;  // the node of the level before a node came from
    std::int32_t jump;  // the jump it came by
  };
  struct BeamCandidate {
    Bits pegs;
    BeamLink link;
    std::int32_t score;  // pegs alone; fewer is better
    std::uint32_t draw;  // tells candidates of the same score apart
  };
  bool beaming = false;
  int beam_width = 0;
  std::size_t beam_at = 0;                        // the node of the last level to widen next
  std::size_t beam_jump = 0;                      // and its next jump to try
  std::vector<Bits> beam_nodes;                   // the last level's positions
  std::vector<std::int32_t> beam_scores;          // and their pegs alone
  std::vector<std::vector<BeamLink>> beam_links;  // how each level's nodes came, from the root on
  std::vector<BeamCandidate> beam_next;           // the next level's candidates
  int best = NO_ENDING;
  int best_kept = NO_ENDING;  // the best line kept with the lines known
  std::vector<int> best_line;
  SolverAnswer answer;

  Engine(const Grid &board, Level lv, std::size_t table_bytes) : level(lv) {
    work_limit = level == Level::Strategy ? STRATEGY_WORK_LIMIT : 0;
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
    if (cells == 0 || cells > MAX_CELLS) return;
    usable = true;
    // A position costs more on a larger board (more jumps, more bytes to
    // turn): the strategy limit shrinks with it.
    if (level == Level::Strategy) work_limit = std::min(STRATEGY_WORK_LIMIT, STRATEGY_WORK_PER_CELL / cells);

    // Jumps and neighbours.
    const auto at = [&](int r, int c) { return cell_at[r * GRID_SIDE + c]; };
    for (int r = 0; r < GRID_SIDE; ++r)
      for (int c = 0; c < GRID_SIDE; ++c) {
        if (at(r, c) < 0) continue;
        if (c + 1 < GRID_SIDE && at(r, c + 1) >= 0) neighbour_pairs.push_back(bit(at(r, c)) | bit(at(r, c + 1)));
        if (r + 1 < GRID_SIDE && at(r + 1, c) >= 0) neighbour_pairs.push_back(bit(at(r, c)) | bit(at(r + 1, c)));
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
          jumps.push_back({bit(at(r, c)), bit(at(r + s[0], c + s[1])), bit(at(tr, tc)), Jump{r, c, tr, tc}});
        }
      }

    // The order jumps are tried in: first those that bring a peg nearer the
    // middle of the board (pegs gathered there can still meet), then those
    // that take the peg farthest out. On Full Cross with two holes this
    // finds a win in a thousandth of the positions every_jump's order visits.
    const double mid_row = (top + bottom) / 2.0, mid_col = (left + right) / 2.0;
    cell_spread.assign(cells, 0);
    for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
      if (cell_at[i] >= 0)
        cell_spread[cell_at[i]] = static_cast<int>(2 * (std::abs(i / GRID_SIDE - mid_row) + std::abs(i % GRID_SIDE - mid_col)));
    const auto out = [&](double row, double col) { return std::abs(row - mid_row) + std::abs(col - mid_col); };
    const auto promise = [&](const CellJump &j) {
      const Jump &g = j.grid_jump;
      const double inward = out(g.to_row, g.to_col) - out(g.from_row, g.from_col);
      return inward * 10 - out((g.from_row + g.to_row) / 2, (g.from_col + g.to_col) / 2);
    };
    std::stable_sort(jumps.begin(), jumps.end(),
                     [&](const CellJump &a, const CellJump &b) { return promise(a) < promise(b); });
    // The orders of the search's later tries: jumps of equal promise
    // shuffled, each try its own way.
    std::vector<double> promises;
    for (const CellJump &j : jumps) promises.push_back(promise(j));
    for (int t = 0; t < ORDERS; ++t) {
      std::vector<int> tried(jumps.size());
      for (int j = 0; j < static_cast<int>(tried.size()); ++j) tried[j] = j;
      std::uint64_t seed = 0x2545F4914F6CDD1Dull * (t + 1);
      for (std::size_t begin = 0, end; t > 0 && begin < tried.size(); begin = end) {
        for (end = begin + 1; end < tried.size() && promises[end] == promises[begin];) ++end;
        for (std::size_t k = end - 1; k > begin; --k) {
          seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
          std::swap(tried[k], tried[begin + seed % (k - begin + 1)]);
        }
      }
      orders.push_back(tried);
    }

    // The board's own symmetries: the turns and mirror images of its
    // bounding box that take its cells onto its cells.
    const int height = bottom - top, width = right - left;
    std::vector<std::vector<int>> images;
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
      if (fits) images.push_back(image);
    }
    symmetry_count = static_cast<int>(images.size());
    chunks = (cells + 7) / 8;
    chunk_images.assign(static_cast<std::size_t>(symmetry_count) * chunks * 256, 0);
    for (int s = 0; s < symmetry_count; ++s)
      for (int k = 0; k < chunks; ++k)
        for (int byte = 0; byte < 256; ++byte) {
          Bits image = 0;
          for (int b = 0; b < 8; ++b)
            if ((byte >> b & 1) && 8 * k + b < cells) image |= bit(images[s][8 * k + b]);
          chunk_images[(static_cast<std::size_t>(s) * chunks + k) * 256 + byte] = image;
        }
    // Each symmetry as a map of the jumps, and the one that undoes it.
    const int jump_count = static_cast<int>(jumps.size());
    std::vector<int> jump_from_to(std::size_t(cells) * cells, -1);
    for (int j = 0; j < jump_count; ++j)
      jump_from_to[std::size_t(first_cell(jumps[j].from)) * cells + first_cell(jumps[j].to)] = j;
    jump_images.assign(std::size_t(symmetry_count) * jump_count, 0);
    inverse.assign(symmetry_count, 0);
    for (int s = 0; s < symmetry_count; ++s) {
      for (int j = 0; j < jump_count; ++j) {
        const int from = images[s][first_cell(jumps[j].from)], to = images[s][first_cell(jumps[j].to)];
        jump_images[std::size_t(s) * jump_count + j] = jump_from_to[std::size_t(from) * cells + to];
      }
      for (int t = 0; t < symmetry_count; ++t) {
        bool undoes = true;
        for (int i = 0; i < cells && undoes; ++i) undoes = images[t][images[s][i]] == i;
        if (undoes) inverse[s] = t;
      }
    }
    // Each cell's neighbours, and the cells whose being alone a jump can change.
    neighbours.assign(cells, 0);
    for (Bits pair : neighbour_pairs) {
      const int a = first_cell(pair), b = first_cell(pair & (pair - 1));
      neighbours[a] |= bit(b);
      neighbours[b] |= bit(a);
    }
    for (const CellJump &j : jumps) {
      Bits near = j.from | j.over | j.to;
      for (Bits b : {j.from, j.over, j.to}) near |= neighbours[first_cell(b)];
      around.push_back(near);
    }

    search_bytes = table_bytes;
  }

  // The search's tables, made when a question first needs the search (a
  // solver whose every question its table of winnable positions answers
  // never makes them). A puzzle's endgames take up to a tenth of the bytes,
  // the table the rest. (On Full Cross the default makes every winnable
  // position of up to 8 pegs, 53731 of them, in about 160000 positions'
  // work: more levels cost more than they save.)
  void make_search_tables() {
    if (!table.empty()) return;
    std::size_t table_bytes = search_bytes;
    if (level == Level::Puzzle) {
      std::size_t slots = 2;
      while (slots * 2 * sizeof(Bits) * 10 <= table_bytes) slots *= 2;
      while (slots < std::size_t(4) * cells) slots *= 2;  // room for every single peg
      endgames.assign(slots, 0);
      endgame_cap = slots / 2;
      table_bytes -= std::min(table_bytes, slots * sizeof(Bits));
    }
    std::size_t buckets = 1;
    while ((buckets * 2) * BUCKET * sizeof(Entry) <= table_bytes) buckets *= 2;
    table.assign(buckets * BUCKET, Entry{});
    bucket_mask = buckets - 1;

    if (level == Level::Puzzle) {
      for (int i = 0; i < cells; ++i)
        if (add_endgame(canonical(bit(i)))) frontier.push_back(canonical(bit(i)));
      endgame_pegs = 1;
    } else {
      endgames_ready = true;
    }
  }

  // ---- the endgames

  std::size_t endgame_slot(Bits key) const {
    std::size_t i = mix(key) & (endgames.size() - 1);
    while (endgames[i] != 0 && endgames[i] != key) i = (i + 1) & (endgames.size() - 1);
    return i;
  }
  bool is_endgame(Bits key) const { return endgames.size() > 1 && endgames[endgame_slot(key)] == key; }
  // False if it was there already.
  bool add_endgame(Bits key) {
    const std::size_t i = endgame_slot(key);
    if (endgames[i] == key) return false;
    endgames[i] = key;
    ++endgame_count;
    return true;
  }

  // One position of the next level, taken back by one jump from the last
  // level's; false when the endgames are complete.
  bool grow_endgames() {
    if (frontier_at == frontier.size()) {
      if (level_cut || next_frontier.empty() || endgame_count + next_frontier.size() * 4 > endgame_cap) {
        // The next level would not fit (it grows about fourfold).
        if (!next_frontier.empty() && !level_cut) ++endgame_pegs;
        finish_endgames();
        return false;
      }
      ++endgame_pegs;
      frontier.swap(next_frontier);
      next_frontier.clear();
      frontier_at = 0;
      jump_at = 0;
    }
    const Bits pegs = frontier[frontier_at];
    for (; jump_at < jumps.size(); ++jump_at) {
      const CellJump &j = jumps[jump_at];
      if ((pegs & j.to) && !(pegs & j.from) && !(pegs & j.over)) {
        const Bits back = canonical((pegs & ~j.to) | j.from | j.over);
        if (endgame_count >= endgame_cap) level_cut = true;
        else if (add_endgame(back)) next_frontier.push_back(back);
        ++jump_at;
        return true;
      }
    }
    ++frontier_at;
    jump_at = 0;
    return true;
  }

  void finish_endgames() {
    endgames_ready = true;
    std::vector<Bits>().swap(frontier);
    std::vector<Bits>().swap(next_frontier);
  }

  // The line from an endgame position down to one peg, read off the endgames.
  // (Every endgame position has a jump to one of the level below; should
  // none be found, the line stops short rather than the search hanging.)
  void endgame_line(Bits pegs, std::vector<int> &line) const {
    for (bool stepped = true; stepped && count_bits(pegs) > 1;) {
      stepped = false;
      for (int j = 0; j < static_cast<int>(jumps.size()) && !stepped; ++j) {
        if (!can_jump(pegs, jumps[j])) continue;
        const Bits next = after(pegs, jumps[j]);
        if (count_bits(next) == 1 || is_endgame(canonical(next))) {
          line.push_back(j);
          pegs = next;
          stepped = true;
        }
      }
    }
  }


  // ---- the table of winnable positions

  // Bit r * GRID_SIDE + c set for each cell of the board.
  std::vector<std::uint8_t> shape() const {
    std::vector<std::uint8_t> bits(SHAPE_BYTES, 0);
    for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
      if (cell_at[i] >= 0) bits[i / 8] |= static_cast<std::uint8_t>(1 << (i % 8));
    return bits;
  }

  bool table_possible() const { return usable && level == Level::Puzzle && cells <= 64; }

  // The walk through the positions from the opening that can still be won,
  // made to meet in the middle: levels of positions forwards from the
  // opening (each from the one before by every jump) and backwards from the
  // single pegs (by every jump taken back), always the smaller side growing,
  // until both have come to the same number of pegs. The positions on both
  // sides there are those that can be won; from them the walk goes back
  // towards the opening and on towards the single pegs, keeping the
  // positions of each side's levels that are one jump from those won. On
  // Full Cross each side has about 6 million positions of its 23 million.
  // Positions are 64-bit numbers here, with the images under the symmetries
  // made by tables of their own, for speed.
  std::string make_table(Bits opening_pegs) const {
    if (!table_possible()) return {};
    // images[symmetry][chunk][byte], room for eight chunks.
    std::vector<std::uint64_t> images(std::size_t(8) * 8 * 256, 0);
    for (int sym = 0; sym < symmetry_count; ++sym)
      for (int k = 0; k < chunks; ++k)
        for (int byte = 0; byte < 256; ++byte)
          images[(sym * 8 + k) * 256 + byte] =
              static_cast<std::uint64_t>(chunk_images[(static_cast<std::size_t>(sym) * chunks + k) * 256 + byte]);
    const int symmetries = symmetry_count, bytes = chunks;
    const auto image64 = [&images, bytes](int sym, std::uint64_t pegs) {
      const std::uint64_t *t = &images[static_cast<std::size_t>(sym) * 8 * 256];
      std::uint64_t out = 0;
      for (int k = 0; k < bytes; ++k) out |= t[k * 256 + ((pegs >> (8 * k)) & 0xFF)];
      return out;
    };
    const auto canonical64 = [&image64, symmetries](std::uint64_t pegs) {
      std::uint64_t least = pegs;
      for (int sym = 1; sym < symmetries; ++sym) least = std::min(least, image64(sym, pegs));
      return least;
    };
    // A symmetry moves each cell to a cell, so the image of a position
    // changed by a jump is the position's image changed by the jump's image:
    // a position's images are made once, and each jump's once for all.
    struct Jump64 {
      std::uint64_t from, over, to;
      std::uint64_t images[8];  // of its three cells, under each symmetry
    };
    std::vector<Jump64> moves64;
    for (const CellJump &j : jumps) {
      Jump64 m{static_cast<std::uint64_t>(j.from), static_cast<std::uint64_t>(j.over),
               static_cast<std::uint64_t>(j.to), {}};
      m.images[0] = m.from | m.over | m.to;
      for (int sym = 1; sym < symmetries; ++sym) m.images[sym] = image64(sym, m.images[0]);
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
          for (int sym = 1; sym < symmetries; ++sym) position_images[sym] = image64(sym, pegs);
          for (const Jump64 &j : moves64)
            if (forwards ? (pegs & j.from) && (pegs & j.over) && !(pegs & j.to)
                         : !(pegs & j.from) && !(pegs & j.over) && (pegs & j.to)) {
              std::uint64_t least = pegs ^ j.images[0];
              for (int sym = 1; sym < symmetries; ++sym)
                least = std::min(least, position_images[sym] ^ j.images[sym]);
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
    const std::uint64_t opening = static_cast<std::uint64_t>(opening_pegs);
    std::vector<PackedKeys> from_opening, to_one;
    std::vector<std::uint64_t> forwards{canonical64(opening)}, backwards;
    const int opening_class = position_class(opening_pegs);
    for (int i = 0; i < cells; ++i)
      if (cell_class[i] == opening_class) backwards.push_back(canonical64(std::uint64_t(1) << i));
    sort_keys(backwards);
    backwards.erase(std::unique(backwards.begin(), backwards.end()), backwards.end());
    int forwards_pegs = __builtin_popcountll(opening), backwards_pegs = 1;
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

    std::vector<std::uint8_t> gaps;
    std::uint64_t last = 0;
    for (std::uint64_t k : winnable_keys) put_gap(gaps, k - last), last = k;
    std::vector<std::uint8_t> out(TABLE_MAGIC, TABLE_MAGIC + sizeof TABLE_MAGIC);
    put_number(out, static_cast<std::uint64_t>(cells), 4);
    const std::vector<std::uint8_t> board_shape = shape();
    out.insert(out.end(), board_shape.begin(), board_shape.end());
    put_number(out, static_cast<std::uint64_t>(opening_pegs), 8);
    put_number(out, winnable_keys.size(), 8);
    put_number(out, gaps.size(), 4);
    put_number(out, fnv1a(gaps.data(), gaps.size()), 4);
    out.insert(out.end(), gaps.begin(), gaps.end());
    return std::string(out.begin(), out.end());
  }

  void drop_table() {
    winnable.clear();
    winnable.shrink_to_fit();
    winnable_count = 0;
    block_key.clear();
    block_at.clear();
  }

  std::string use_table(std::string t, Bits opening_pegs) {
    drop_table();
    if (!table_possible()) return "this board takes no table of winnable positions";
    if (t.size() < TABLE_HEADER || std::memcmp(t.data(), TABLE_MAGIC, sizeof TABLE_MAGIC) != 0)
      return "not a table of winnable positions";
    const std::uint8_t *const bytes = reinterpret_cast<const std::uint8_t *>(t.data());
    const std::uint8_t *h = bytes + sizeof TABLE_MAGIC;
    if (get_number(h, 4) != static_cast<std::uint64_t>(cells) || std::memcmp(h + 4, shape().data(), SHAPE_BYTES) != 0)
      return "made for another board";
    h += 4 + SHAPE_BYTES;
    if (get_number(h, 8) != static_cast<std::uint64_t>(opening_pegs)) return "made for another opening";
    const std::uint64_t count = get_number(h + 8, 8), length = get_number(h + 16, 4);
    if (length != t.size() - TABLE_HEADER) return "cut short, or with bytes after its end";
    if (fnv1a(bytes + TABLE_HEADER, length) != get_number(h + 20, 4)) return "damaged (its checksum does not match)";
    const std::uint8_t *at = bytes + TABLE_HEADER, *end = bytes + t.size();
    const std::uint64_t too_big = cells == 64 ? 0 : std::uint64_t(1) << cells;
    std::uint64_t key = 0, gap = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      if (!get_gap(at, end, gap) || gap == 0 || key + gap < key || (too_big && key + gap >= too_big)) {
        block_key.clear();
        block_at.clear();
        return "damaged (its positions are out of order or off the board)";
      }
      key += gap;
      if (i % KEYS_PER_BLOCK == 0) {
        block_key.push_back(key);
        block_at.push_back(static_cast<std::uint32_t>(at - bytes));
      }
    }
    if (at != end) {
      block_key.clear();
      block_at.clear();
      return "damaged (bytes after its last position)";
    }
    winnable = std::move(t);
    winnable.shrink_to_fit();
    winnable_count = count;
    return "";
  }

  bool in_table(Bits canonical_pegs) const {
    const std::uint64_t key = static_cast<std::uint64_t>(canonical_pegs);
    const auto after_block = std::upper_bound(block_key.begin(), block_key.end(), key);
    if (after_block == block_key.begin()) return false;
    const std::size_t block = static_cast<std::size_t>(after_block - block_key.begin()) - 1;
    std::uint64_t at_key = block_key[block], gap = 0;
    const std::uint8_t *const bytes = reinterpret_cast<const std::uint8_t *>(winnable.data());
    const std::uint8_t *at = bytes + block_at[block], *end = bytes + winnable.size();
    for (std::size_t i = block * KEYS_PER_BLOCK + 1; at_key < key && i < winnable_count; ++i) {
      if (!get_gap(at, end, gap)) return false;
      at_key += gap;
    }
    return at_key == key;
  }

  // With a table in use: answers a position it holds by a line read off it,
  // and one it does not hold, reached from its opening, as lost. False when
  // the table cannot tell (the search then answers).
  bool answer_from_table(Bits pegs, bool from_opening) {
    if (winnable_count == 0) return false;
    if (!in_table(canonical(pegs))) {
      if (!from_opening) return false;
      finish(Verdict::NoWay, true);
      return true;
    }
    std::vector<int> line;
    for (Bits at = pegs; count_bits(at) > 1;) {
      int next = -1;
      for (int j : orders[0]) {
        if (!can_jump(at, jumps[j])) continue;
        const Bits b = after(at, jumps[j]);
        if (count_bits(b) == 1 || in_table(canonical(b))) {
          next = j;
          break;
        }
      }
      if (next < 0) return false;  // the table is not what it says: search instead
      line.push_back(next);
      at = after(at, jumps[next]);
    }
    best_line = line;
    best = 1;
    finish(Verdict::Jump, true);
    return true;
  }

  // ---- positions

  bool read(const Grid &grid, Bits &pegs) const {
    if (static_cast<int>(grid.size()) != GRID_SIDE * GRID_SIDE) return false;
    pegs = 0;
    for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i) {
      if (cell_at[i] < 0) {
        if (grid[i] != OFF_BOARD) return false;
      } else if (grid[i] == OFF_BOARD) {
        return false;
      } else if (holds_peg(grid[i])) {
        pegs |= bit(cell_at[i]);
      }
    }
    return true;
  }

  Bits image(Bits pegs, int s) const {
    const Bits *tables = &chunk_images[static_cast<std::size_t>(s) * chunks * 256];
    Bits out = 0;
    for (int k = 0; k < chunks; ++k, pegs >>= 8) out |= tables[k * 256 + static_cast<int>(pegs & 0xFF)];
    return out;
  }

  Bits canonical(Bits pegs) const {
    Bits least = pegs;
    for (int s = 1; s < symmetry_count; ++s) least = std::min(least, image(pegs, s));
    return least;
  }

  // The canonical form and a symmetry that makes it.
  Bits canonical(Bits pegs, int &symmetry) const {
    Bits least = pegs;
    symmetry = 0;
    for (int s = 1; s < symmetry_count; ++s) {
      const Bits i = image(pegs, s);
      if (i < least) least = i, symmetry = s;
    }
    return least;
  }

  // Pegs among `cells_of` with no peg beside them.
  int alone(Bits pegs, Bits cells_of) const {
    int n = 0;
    for (Bits b = pegs & cells_of; b; b &= b - 1) n += !(pegs & neighbours[first_cell(b)]);
    return n;
  }

  int position_class(Bits pegs) const {
    int c = 0;
    for (int i = 0; i < cells; ++i)
      if (pegs & bit(i)) c ^= cell_class[i];
    return c;
  }

  bool pegs_apart(Bits pegs) const {
    for (Bits pair : neighbour_pairs)
      if ((pegs & pair) == pair) return false;
    return true;
  }

  static bool can_jump(Bits pegs, const CellJump &j) {
    return (pegs & j.from) && (pegs & j.over) && !(pegs & j.to);
  }
  static Bits after(Bits pegs, const CellJump &j) { return (pegs & ~(j.from | j.over)) | j.to; }
  bool has_jump(Bits pegs) const {
    for (const CellJump &j : jumps)
      if (can_jump(pegs, j)) return true;
    return false;
  }

  // The pegs of an ending, or NO_ENDING, for a position without jumps.
  int ending_pegs(Bits pegs) const {
    const int n = count_bits(pegs);
    if (level == Level::Puzzle) return n == 1 ? 1 : NO_ENDING;
    return n > 0 && pegs_apart(pegs) ? n : NO_ENDING;
  }

  // ---- the table

  Entry *bucket_of(Bits key) { return &table[(mix(key) & bucket_mask) * BUCKET]; }

  int recalled(Bits key) {
    Entry *e = bucket_of(key);
    for (int i = 0; i < BUCKET; ++i)
      if (e[i].pegs && e[i].low == static_cast<std::uint64_t>(key) && e[i].high == static_cast<std::uint64_t>(key >> 64))
        return e[i].lower_bound;
    return 0;
  }

  // A slot is taken first if free, then if it holds more pegs than the
  // question's position (a game only loses pegs: it will not come back
  // there soon), then the one with fewest pegs (the least work to redo).
  void remember(Bits key, int pegs, int lower_bound) {
    Entry *e = bucket_of(key), *slot = nullptr;
    const std::uint64_t low = static_cast<std::uint64_t>(key), high = static_cast<std::uint64_t>(key >> 64);
    for (int i = 0; i < BUCKET; ++i)
      if (e[i].pegs && e[i].low == low && e[i].high == high) {
        e[i].lower_bound = std::max(e[i].lower_bound, lower_bound);
        return;
      }
    for (int i = 0; i < BUCKET && !slot; ++i)
      if (!e[i].pegs) slot = &e[i];
    for (int i = 0; i < BUCKET && !slot; ++i)
      if (e[i].pegs > root_pegs) slot = &e[i];
    if (!slot) {
      slot = &e[0];
      for (int i = 1; i < BUCKET; ++i)
        if (e[i].pegs < slot->pegs) slot = &e[i];
    }
    *slot = Entry{low, high, pegs, lower_bound};
  }

  // ---- the lines known (strategy boards)

  // `line` as the jumps it is, from `pegs`: false unless each is a jump in
  // its turn and the last leaves an ending.
  bool line_of(Bits pegs, const std::vector<Jump> &line, std::vector<int> &out) const {
    out.clear();
    if (line.empty()) return false;
    for (const Jump &want : line) {
      int found_jump = -1;
      for (int j = 0; j < static_cast<int>(jumps.size()) && found_jump < 0; ++j) {
        const Jump &g = jumps[j].grid_jump;
        if (g.from_row == want.from_row && g.from_col == want.from_col && g.to_row == want.to_row &&
            g.to_col == want.to_col && can_jump(pegs, jumps[j]))
          found_jump = j;
      }
      if (found_jump < 0) return false;
      out.push_back(found_jump);
      pegs = after(pegs, jumps[found_jump]);
    }
    return !has_jump(pegs) && ending_pegs(pegs) != NO_ENDING;
  }

  Known *known_slot(Bits key) {
    const std::uint64_t low = static_cast<std::uint64_t>(key), high = static_cast<std::uint64_t>(key >> 64);
    std::size_t i = mix(key) & (KNOWN_SLOTS - 1);
    while (lines_known[i].pegs && (lines_known[i].low != low || lines_known[i].high != high))
      i = (i + 1) & (KNOWN_SLOTS - 1);
    return &lines_known[i];
  }
  const Known *known_at(Bits key) {
    if (lines_known.empty()) return nullptr;
    const Known *k = known_slot(key);
    return k->pegs ? k : nullptr;
  }

  // Keeps `line` (jumps from `pegs` to an ending of `end_pegs` pegs) for
  // each position on it where it is better than the line known there (or as
  // good and now known to be the best: then so is its rest from every
  // position on it, or the whole would not be).
  void keep_line(Bits pegs, const std::vector<int> &line, int end_pegs, bool proven) {
    if (level != Level::Strategy) return;
    if (lines_known.empty()) lines_known.assign(KNOWN_SLOTS, Known{});
    if (known_count + line.size() > KNOWN_SLOTS / 4 * 3) make_room(count_bits(pegs));
    const int jump_count = static_cast<int>(jumps.size());
    for (int j : line) {
      int s = 0;
      const Bits key = canonical(pegs, s);
      Known *k = known_slot(key);
      const bool better = !k->pegs || end_pegs < k->pegs || (end_pegs == k->pegs && proven && !k->proven);
      if (better) {
        if (!k->pegs) ++known_count;
        *k = Known{static_cast<std::uint64_t>(key), static_cast<std::uint64_t>(key >> 64),
                   static_cast<std::int16_t>(end_pegs), static_cast<std::int16_t>(jump_images[std::size_t(s) * jump_count + j]),
                   proven};
      }
      pegs = after(pegs, jumps[j]);
    }
  }

  // Room for more lines when the slots are filling: the lines known from
  // positions of more than `pegs` pegs go (a game comes back to them only
  // by its undo), then, if that is not enough, all but the best lines.
  void make_room(int pegs) {
    std::vector<Known> kept;
    for (const Known &k : lines_known)
      if (k.pegs && count_bits(Bits(k.high) << 64 | k.low) <= pegs) kept.push_back(k);
    if (kept.size() > KNOWN_SLOTS / 2) {
      std::vector<Known> best_only;
      for (const Known &k : kept)
        if (k.proven) best_only.push_back(k);
      kept.swap(best_only);
    }
    if (kept.size() > KNOWN_SLOTS / 2) kept.clear();
    std::fill(lines_known.begin(), lines_known.end(), Known{});
    for (const Known &k : kept) *known_slot(Bits(k.high) << 64 | k.low) = k;
    known_count = kept.size();
  }

  // The line known from `pegs`, read from entry to entry, its pegs at the
  // end and whether it is the best; false when none is known.
  bool known_line(Bits pegs, std::vector<int> &line, int &end_pegs, bool &proven) {
    const int jump_count = static_cast<int>(jumps.size());
    line.clear();
    proven = false;
    for (;;) {
      int s = 0;
      const Known *k = known_at(canonical(pegs, s));
      if (!k) break;
      if (line.empty()) proven = k->proven;
      const int j = jump_images[std::size_t(inverse[s]) * jump_count + k->jump];
      if (!can_jump(pegs, jumps[j])) break;  // cannot be: the entries are made from jumps
      line.push_back(j);
      pegs = after(pegs, jumps[j]);
    }
    end_pegs = count_bits(pegs);
    return !line.empty() && !has_jump(pegs) && ending_pegs(pegs) != NO_ENDING;
  }

  // ---- the search

  // Visits `pegs`, reached by `path`: either its value is known at once (an
  // ending, no jump, or a lower bound that the best line already meets) and
  // returned, or a frame is pushed for its jumps and -1 returned.
  int visit(Bits pegs) {
    ++work;
    const int n = count_bits(pegs);
    if (level == Level::Puzzle && n == 1) return found(1);
    if (floor >= best) return floor;
    const Bits key = canonical(pegs);
    if (level == Level::Puzzle && n <= endgame_pegs + 1) {
      if (is_endgame(key)) {
        const std::size_t back_to = path.size();
        endgame_line(pegs, path);
        found(1);
        path.resize(back_to);
        return 1;
      }
      if (n <= endgame_pegs) return NO_ENDING;
    }
    const int known = recalled(key);
    if (known >= best) return known;
    if (known_count > 0) {
      if (const Known *k = known_at(key)) {
        if (k->pegs < best) take_known_line(pegs, path);
        if (k->proven) return k->pegs;
      }
    }
    const int begin = static_cast<int>(moves.size());
    for (int j : orders[order])
      if (can_jump(pegs, jumps[j])) moves.push_back(j);
    if (level == Level::Strategy) fewest_alone_first(pegs, begin);
    if (static_cast<int>(moves.size()) == begin) {
      const int end = ending_pegs(pegs);
      return end == NO_ENDING ? NO_ENDING : found(end);
    }
    stack.push_back(Frame{pegs, key, begin, begin, NO_ENDING});
    return -1;
  }

  int found(int pegs) {
    if (pegs < best) {
      best = pegs;
      best_line = path;
    }
    return pegs;
  }

  // The line known from `pegs`, reached by `to` from the root, as the best
  // so far.
  void take_known_line(Bits pegs, const std::vector<int> &to) {
    std::vector<int> rest;
    int end = 0;
    bool proven = false;
    if (!known_line(pegs, rest, end, proven) || end >= best) return;
    best = end;
    best_line = to;
    best_line.insert(best_line.end(), rest.begin(), rest.end());
  }

  // Orders the jumps of a position from moves[begin] on by the pegs they
  // leave alone, with no peg beside them, fewest first (an ending is pegs
  // alone, and a peg left alone early seldom gets company again); jumps
  // that leave as many keep the try's order.
  std::vector<int> alone_after;
  void fewest_alone_first(Bits pegs, int begin) {
    const int n = static_cast<int>(moves.size()) - begin;
    if (n < 2) return;
    alone_after.resize(n);
    for (int i = 0; i < n; ++i) {
      const int j = moves[begin + i];
      alone_after[i] = alone(after(pegs, jumps[j]), around[j]) - alone(pegs, around[j]);
    }
    for (int i = 1; i < n; ++i)
      for (int k = i; k > 0 && alone_after[k] < alone_after[k - 1]; --k) {
        std::swap(alone_after[k], alone_after[k - 1]);
        std::swap(moves[begin + k], moves[begin + k - 1]);
      }
  }

  void start(Bits pegs, const std::vector<int> *known, bool from_opening) {
    work = 0;
    asked = true;
    root_visited = false;
    finished = false;
    order = 0;
    try_share = FIRST_TRY;
    try_ends = 0;
    root = pegs;
    root_pegs = count_bits(pegs);
    stack.clear();
    moves.clear();
    path.clear();
    best = NO_ENDING;
    best_kept = NO_ENDING;
    best_line.clear();
    answer = SolverAnswer{};
    floor = 1;
    const bool one_peg_possible = one_peg_classes >> position_class(pegs) & 1;
    if (level == Level::Strategy && !one_peg_possible) floor = 2;
    if (known) {
      best_line = *known;
      best = count_bits(pegs) - static_cast<int>(known->size());
      keep_line(pegs, best_line, best, false);
    }
    // A line known from here since an earlier question, if better.
    bool known_best = false;
    if (level == Level::Strategy) {
      std::vector<int> line;
      int end = 0;
      bool proven = false;
      if (known_line(pegs, line, end, proven) && end <= best) {
        best_line = line;
        best = end;
        known_best = proven;
      }
    }
    if (!has_jump(pegs)) {
      finish(ending_pegs(pegs) == NO_ENDING ? Verdict::NoWay : Verdict::Over, true);
    } else if (level == Level::Puzzle && !one_peg_possible) {
      finish(Verdict::NoWay, true);
    } else if (level == Level::Puzzle && answer_from_table(pegs, from_opening)) {
      // known at once
    } else if (best <= floor || known_best) {
      finish(Verdict::Jump, true);
    } else {
      make_search_tables();
      if (level == Level::Strategy) start_beam(FIRST_BEAM);
    }
  }

  // ---- the beam

  void start_beam(int width) {
    beaming = true;
    beam_width = width;
    beam_at = 0;
    beam_jump = 0;
    beam_nodes.assign(1, root);
    int spread = 0;
    for (Bits b = root; b; b &= b - 1) spread += cell_spread[first_cell(b)];
    beam_scores.assign(1, ALONE_WEIGHT * alone(root, ~Bits(0)) + SPREAD_WEIGHT * spread);
    beam_links.assign(1, {BeamLink{-1, -1}});
    beam_next.clear();
  }

  // The jumps from the root to the node `at` of the last level.
  std::vector<int> beam_path(int at) const {
    std::vector<int> line(beam_links.size() - 1);
    for (std::size_t d = line.size(); d > 0; --d) {
      line[d - 1] = beam_links[d][at].jump;
      at = beam_links[d][at].from;
    }
    return line;
  }

  // One unit of the beam's work: the next jump of a node of the last level
  // (the position it leads to weighed), or the next level chosen once they
  // are all made; false when the beam has ended (no node is left). A
  // position is weighed by the pegs it leaves alone, counted near the jump
  // only; its canonical form is made only for the positions kept (which
  // the table of decided positions or a line known may still rule out).
  bool beam_step() {
    const std::size_t width = beam_nodes.size();
    while (beam_at < width && beam_jump < jumps.size() && !can_jump(beam_nodes[beam_at], jumps[beam_jump]))
      ++beam_jump;
    if (beam_at < width && beam_jump == jumps.size()) {
      ++beam_at;
      beam_jump = 0;
      return true;
    }
    if (beam_at < width) {
      ++work;
      const std::size_t j = beam_jump++;
      const Bits pegs = beam_nodes[beam_at], child = after(pegs, jumps[j]);
      if (!has_jump(child)) {
        const int end = ending_pegs(child);
        if (end < best) {
          best = end;
          best_line = beam_path(static_cast<int>(beam_at));
          best_line.push_back(static_cast<int>(j));
        }
        return true;
      }
      const int score = beam_scores[beam_at] + ALONE_WEIGHT * (alone(child, around[j]) - alone(pegs, around[j])) +
                        SPREAD_WEIGHT * (cell_spread[first_cell(jumps[j].to)] - cell_spread[first_cell(jumps[j].from)] -
                                         cell_spread[first_cell(jumps[j].over)]);
      beam_next.push_back(BeamCandidate{child, BeamLink{static_cast<std::int32_t>(beam_at), static_cast<std::int32_t>(j)},
                                        score, static_cast<std::uint32_t>(mix(child ^ Bits(beam_width)))});
      return true;
    }
    // The next level: each position once, the beam's width of the best.
    std::sort(beam_next.begin(), beam_next.end(),
              [](const BeamCandidate &a, const BeamCandidate &b) { return a.pegs < b.pegs; });
    beam_next.erase(std::unique(beam_next.begin(), beam_next.end(),
                                [](const BeamCandidate &a, const BeamCandidate &b) { return a.pegs == b.pegs; }),
                    beam_next.end());
    const auto better = [](const BeamCandidate &a, const BeamCandidate &b) {
      return a.score != b.score ? a.score < b.score : a.draw < b.draw;
    };
    if (beam_next.size() > static_cast<std::size_t>(beam_width)) {
      std::nth_element(beam_next.begin(), beam_next.begin() + beam_width, beam_next.end(), better);
      beam_next.resize(beam_width);
    }
    std::vector<Bits> next_nodes;
    std::vector<std::int32_t> next_scores;
    std::vector<BeamLink> links;
    for (const BeamCandidate &c : beam_next) {
      const Bits key = canonical(c.pegs);
      if (recalled(key) >= best) continue;
      if (known_count > 0)
        if (const Known *k = known_at(key); k && k->pegs < best) {
          std::vector<int> to = beam_path(c.link.from);
          to.push_back(c.link.jump);
          take_known_line(c.pegs, to);
        }
      next_nodes.push_back(c.pegs);
      next_scores.push_back(c.score);
      links.push_back(c.link);
    }
    beam_next.clear();
    if (next_nodes.empty()) {
      const int next_width = beam_width * 4;
      end_beam();
      if (!root_visited && try_ends == 0 && next_width <= LAST_BEAM_BEFORE_TRIES) start_beam(next_width);
      return false;
    }
    beam_nodes.swap(next_nodes);
    beam_scores.swap(next_scores);
    beam_links.push_back(std::move(links));
    beam_at = 0;
    beam_jump = 0;
    return true;
  }

  void end_beam() {
    beaming = false;
    std::vector<Bits>().swap(beam_nodes);
    std::vector<std::int32_t>().swap(beam_scores);
    std::vector<std::vector<BeamLink>>().swap(beam_links);
    std::vector<BeamCandidate>().swap(beam_next);
  }

  void finish(Verdict v, bool proven) {
    finished = true;
    end_beam();
    stack.clear();
    moves.clear();
    path.clear();
    answer = SolverAnswer{};
    if (v == Verdict::Jump && best_line.empty()) v = Verdict::NoWay;  // nothing found to follow
    answer.verdict = v;
    answer.proven = proven;
    if (v == Verdict::Jump) keep_line(root, best_line, best, proven);
    if (v == Verdict::Jump) {
      for (int j : best_line) answer.line.push_back(jumps[j].grid_jump);
      answer.jump = answer.line.front();
      answer.pegs_at_end = best;
    }
  }

  // The best line so far, for an answer still thinking (and kept with the
  // lines known, once a step: a search betters its line many times in a
  // burst).
  void show_progress() {
    answer = SolverAnswer{};
    if (best == NO_ENDING) return;
    if (best < best_kept) {
      keep_line(root, best_line, best, false);
      best_kept = best;
    }
    for (int j : best_line) answer.line.push_back(jumps[j].grid_jump);
    answer.pegs_at_end = best;
  }

  SolverAnswer step(long budget) {
    if (!asked) return SolverAnswer{Verdict::NoWay, {}, {}, 0, false};
    if (finished) return answer;
    const long stop = work + std::max(1L, budget);
    for (;;) {
      if (!endgames_ready && endgames_wanted) {
        if (work >= stop) break;
        if (grow_endgames()) ++work, ++endgame_work;
        continue;
      }
      if (beaming) {
        if (work >= stop) break;
        if (work_limit > 0 && work - endgame_work >= work_limit) {
          end_beam();
          finish(best == NO_ENDING ? Verdict::GaveUp : Verdict::Jump, false);
          return answer;
        }
        beam_step();
        if (best <= floor) return conclude();
        continue;
      }
      if (!root_visited) {
        if (work >= stop) break;
        root_visited = true;
        if (try_ends == 0) try_ends = work + try_share;
        const int v = visit(root);
        if (v >= 0) return conclude();
        continue;
      }
      Frame &f = stack.back();
      if (f.next == static_cast<int>(moves.size())) {
        const int v = f.value;
        remember(f.key, count_bits(f.pegs), v);
        moves.resize(f.moves_begin);
        stack.pop_back();
        if (stack.empty()) return conclude();
        path.pop_back();
        Frame &parent = stack.back();
        parent.value = std::min(parent.value, v);
        if (best <= floor) return conclude();
        continue;
      }
      if (work >= stop) break;
      if (try_ends > 0 && work >= try_ends) {
        start_again();
        continue;
      }
      if (work_limit > 0 && work - endgame_work >= work_limit) {
        finish(best == NO_ENDING ? Verdict::GaveUp : Verdict::Jump, false);
        return answer;
      }
      const int j = moves[f.next++];
      const Bits child = after(f.pegs, jumps[j]);
      path.push_back(j);
      const int v = visit(child);
      if (v < 0) continue;  // a frame of its own
      path.pop_back();
      Frame &top = stack.back();
      top.value = std::min(top.value, v);
      if (best <= floor) return conclude();
    }
    show_progress();
    return answer;
  }

  void start_again() {
    endgames_wanted = true;
    stack.clear();
    moves.clear();
    path.clear();
    order = (order + 1) % ORDERS;
    try_share *= 2;
    try_ends = 0;  // counted from the try's first position
    root_visited = false;
    if (level == Level::Strategy) start_beam(std::min(WIDEST_BEAM, beam_width * 4));
  }

  // The search has ended: the root's value is known, or the best line can
  // have no fewer pegs. The answer is the best line found either way (the
  // value the search ends on is only a bound, which that line meets).
  SolverAnswer conclude() {
    finish(best == NO_ENDING ? Verdict::NoWay : Verdict::Jump, true);
    return answer;
  }
};

Solver::Solver(const Grid &board, Level level, std::size_t table_bytes)
    : engine_(std::make_unique<Engine>(board, level, table_bytes)) {}
Solver::~Solver() = default;

bool Solver::usable() const { return engine_->usable; }

bool Solver::ask(const Grid &grid, const std::vector<Jump> *known_line, bool from_opening) {
  Engine &e = *engine_;
  e.asked = false;
  Bits pegs = 0;
  if (!e.usable || !e.read(grid, pegs)) return false;
  // A known line counts only if it is one from here to an ending.
  std::vector<int> known;
  const bool known_ok = known_line && e.line_of(pegs, *known_line, known);
  e.start(pegs, known_ok ? &known : nullptr, from_opening);
  return true;
}

bool Solver::remember_line(const Grid &from, const std::vector<Jump> &line, bool proven) {
  Engine &e = *engine_;
  Bits pegs = 0;
  std::vector<int> jumps;
  if (!e.usable || e.level != Level::Strategy || !e.read(from, pegs) || !e.line_of(pegs, line, jumps)) return false;
  e.keep_line(pegs, jumps, count_bits(pegs) - static_cast<int>(jumps.size()), proven);
  return true;
}

SolverAnswer Solver::step(long budget) { return engine_->step(budget); }

SolverAnswer Solver::solve() {
  SolverAnswer a = step(1 << 20);
  while (a.verdict == Verdict::Thinking) a = step(1 << 20);
  return a;
}

long Solver::work_done() const { return engine_->work; }

void Solver::set_work_limit(long positions) { engine_->work_limit = std::max(0L, positions); }

long Solver::work_limit() const { return engine_->work_limit; }

int Solver::symmetries() const { return engine_->symmetry_count; }

bool Solver::same_up_to_symmetry(const Grid &a, const Grid &b) const {
  Bits pa = 0, pb = 0;
  if (!engine_->usable || !engine_->read(a, pa) || !engine_->read(b, pb)) return false;
  return engine_->canonical(pa) == engine_->canonical(pb);
}

bool Solver::class_allows_one_peg(const Grid &grid) const {
  Bits pegs = 0;
  if (!engine_->usable || !engine_->read(grid, pegs)) return false;
  return engine_->one_peg_classes >> engine_->position_class(pegs) & 1;
}

std::size_t Solver::bytes() const {
  const Engine &e = *engine_;
  return sizeof e + e.table.capacity() * sizeof(Entry) + e.chunk_images.capacity() * sizeof(Bits) +
         e.jumps.capacity() * sizeof(CellJump) + e.neighbour_pairs.capacity() * sizeof(Bits) +
         e.cell_at.capacity() * sizeof(int) + e.cell_class.capacity() * sizeof(int) +
         e.stack.capacity() * sizeof(Engine::Frame) + (e.moves.capacity() + e.path.capacity()) * sizeof(int) +
         (e.endgames.capacity() + e.frontier.capacity() + e.next_frontier.capacity()) * sizeof(Bits) +
         e.winnable.capacity() + e.block_key.capacity() * sizeof(std::uint64_t) +
         e.block_at.capacity() * sizeof(std::uint32_t) + e.lines_known.capacity() * sizeof(Known) +
         (e.jump_images.capacity() + e.inverse.capacity()) * sizeof(int) +
         (e.neighbours.capacity() + e.around.capacity() + e.beam_nodes.capacity()) * sizeof(Bits) +
         e.beam_next.capacity() * sizeof(Engine::BeamCandidate) + e.beam_links.size() * e.beam_width * sizeof(Engine::BeamLink);
}

std::string Solver::make_winnable_table(const Grid &opening) const {
  Bits pegs = 0;
  if (!engine_->table_possible() || !engine_->read(opening, pegs)) return {};
  return engine_->make_table(pegs);
}

std::string Solver::use_winnable_table(std::string table, const Grid &opening) {
  Bits pegs = 0;
  if (!engine_->usable || !engine_->read(opening, pegs)) {
    engine_->drop_table();
    return "the opening is not one of this board";
  }
  return engine_->use_table(std::move(table), pegs);
}

bool Solver::has_winnable_table() const { return engine_->winnable_count > 0; }

std::size_t Solver::winnable_positions() const { return engine_->winnable_count; }
