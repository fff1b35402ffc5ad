// The inside of the solver (solver.h): its search's state and steps, shared by the files that make it up.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/play/solver.h"
#include "screens/play/solver_geometry.h"
#include "screens/play/winnable_table.h"

// A lower bound on the pegs of an ending: no ending at all.
constexpr int NO_ENDING = INT_MAX / 2;

// A decided position: its canonical form, its pegs (0: the slot is free) and
// a lower bound on the pegs of every ending reachable from it (NO_ENDING: it
// reaches none; on a puzzle that is all the table keeps).
struct DecidedEntry {
  std::uint64_t low = 0, high = 0;
  std::int32_t pegs = 0;
  std::int32_t lower_bound = 0;
};

// A line known from a position of a strategy board: the jump it starts with
// (as a jump of the position's canonical form), the pegs it leaves and
// whether no line leaves fewer. Kept for every position of every line the
// search has found (an ending needs none), so that a line is read by going
// from entry to entry, and an entry is only ever made better.
struct KnownLine {
  std::uint64_t low = 0, high = 0;
  std::int16_t pegs = 0;  // 0: the slot is free
  std::int16_t jump = 0;
  std::int32_t proven = 0;
};

inline std::uint64_t mix(CellSet key) {
  std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(key >> 64) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

struct Solver::Engine {
  Engine(const Grid &grid, Level lv, std::size_t table_bytes);

  Level level;
  const SolverGeometry board;
  const SymmetryImages<CellSet> images;
  std::vector<std::vector<int>> orders;  // a try's order of the jumps

  CellSet canonical(CellSet pegs) const { return images.canonical(pegs); }
  CellSet canonical(CellSet pegs, int &symmetry) const { return images.canonical(pegs, symmetry); }
  // The pegs of an ending, or NO_ENDING, for a position without jumps.
  int ending_pegs(CellSet pegs) const {
    const int n = count_cells(pegs);
    if (level == Level::Puzzle) return n == 1 ? 1 : NO_ENDING;
    return n > 0 && board.pegs_apart(pegs) ? n : NO_ENDING;
  }

  // ---- what the search remembers (solver_memory.cpp)

  // The table of decided positions (and a puzzle's endgames), in
  // `search_bytes`.
  std::size_t search_bytes = 0;
  std::vector<DecidedEntry> table;
  std::size_t bucket_mask = 0;
  void make_search_tables();
  DecidedEntry *bucket_of(CellSet key);
  int recalled(CellSet key);
  void remember(CellSet key, int pegs, int lower_bound);

  // A puzzle's endgames: every position (canonical) of up to `endgame_pegs`
  // pegs from which one peg can be left, found backwards from each single
  // peg by jumps taken back, level by level; the level after it is there in
  // part. Made in steps once a puzzle's first try has failed (most
  // questions are answered sooner). Below its level the search knows at
  // once whether a position wins.
  std::vector<CellSet> endgames;                   // open addressing; 0 is a free slot
  std::size_t endgame_count = 0, endgame_cap = 0;  // kept, and kept at most (half the slots)
  bool level_cut = false;                          // the level being made lost positions to the cap
  long endgame_work = 0;                           // positions visited making them
  int endgame_pegs = 0;                            // levels complete so far
  bool endgames_ready = false;
  bool endgames_wanted = false;                  // a try has failed: worth making them now
  std::vector<CellSet> frontier, next_frontier;  // the last level, the one being made
  std::size_t frontier_at = 0;
  std::size_t jump_at = 0;
  std::size_t endgame_slot(CellSet key) const;
  bool is_endgame(CellSet key) const;
  bool add_endgame(CellSet key);
  bool grow_endgames();
  void finish_endgames();
  void endgame_line(CellSet pegs, std::vector<int> &line) const;

  // The lines known on a strategy board (see KnownLine), made at the first.
  std::vector<KnownLine> lines_known;
  std::size_t known_count = 0;
  bool line_of(CellSet pegs, const std::vector<Jump> &line, std::vector<int> &out) const;
  KnownLine *known_slot(CellSet key);
  const KnownLine *known_at(CellSet key);
  void keep_line(CellSet pegs, const std::vector<int> &line, int end_pegs, bool proven);
  void make_room(int pegs);
  bool known_line(CellSet pegs, std::vector<int> &line, int &end_pegs, bool &proven);
  void take_known_line(CellSet pegs, const std::vector<int> &to);

  // ---- the question and its search (solver.cpp)

  long work_limit = 0;
  // The search starts again, with the jumps in another order, when a try
  // has visited its share of positions: a depth-first search can sink its
  // time in a large part of the tree that leads nowhere, where another order
  // finds a win at once (or, on a strategy board, a better ending: the best
  // so far stays the one to beat). What a try has decided stays in the
  // table, so the last try, given twice the positions of the one before, ends.
  int order = 0;
  long try_ends = 0;
  long try_share = 0;
  long work = 0;
  bool asked = false, root_visited = false, finished = false;
  CellSet root = 0;
  int root_pegs = 0;
  int floor = 1;  // no ending has fewer pegs
  struct Frame {
    CellSet pegs, key;
    int moves_begin, next;
    int value;  // least lower bound of the children so far
  };
  std::vector<Frame> stack;
  std::vector<int> moves;        // the frames' jumps, one run a frame
  std::vector<int> path;         // jumps from the root to the position visited
  std::vector<int> alone_after;  // fewest_alone_first's counts
  int best = NO_ENDING;
  int best_kept = NO_ENDING;  // the best line kept with the lines known
  std::vector<int> best_line;
  SolverAnswer answer;

  void start(CellSet pegs, const std::vector<int> *known, bool from_opening);
  // The table of winnable positions in use (see solver.h), and a question
  // answered from it.
  WinnableTable winnable;
  bool answer_from_table(CellSet pegs, bool from_opening);
  int visit(CellSet pegs);
  int found(int pegs);
  void fewest_alone_first(CellSet pegs, int begin);
  SolverAnswer step(long budget);
  void start_again();
  void finish(Verdict v, bool proven);
  void show_progress();
  SolverAnswer conclude();

  // ---- the beam (solver_beam.cpp)

  // Before each try of the search on a strategy board, the positions a line
  // can come to are followed level by level, a jump at a time, keeping at
  // each level only the `beam_width` of them that leave the fewest pegs
  // alone. It finds good lines far sooner than the depth-first tries (which
  // must leave their first choices near the root to mend them), and the
  // tries then look for better ones, and prove the best.
  // Widths of a strategy question's beams, each four times as wide as the
  // one before: before the first try, from the first (the jump that leaves
  // the fewest pegs alone, each time: a line within a thousand positions)
  // to the last, one after the other (about a second on the largest boards:
  // wide beams find better lines sooner than the tries); then one before
  // each try, up to the widest (about 3 MB).
  static constexpr int FIRST_BEAM = 1;
  static constexpr int LAST_BEAM_BEFORE_TRIES = 1024;
  static constexpr int WIDEST_BEAM = 2048;
  struct BeamLink {
    std::int32_t from;  // the node of the level before a node came from
    std::int32_t jump;  // the jump it came by
  };
  struct BeamCandidate {
    CellSet pegs;
    BeamLink link;
    std::int32_t score;  // pegs alone; fewer is better
    std::uint32_t draw;  // tells candidates of the same score apart
  };
  bool beaming = false;
  int beam_width = 0;
  std::size_t beam_at = 0;                        // the node of the last level to widen next
  std::size_t beam_jump = 0;                      // and its next jump to try
  std::vector<CellSet> beam_nodes;                // the last level's positions
  std::vector<std::int32_t> beam_scores;          // and their pegs alone
  std::vector<std::vector<BeamLink>> beam_links;  // how each level's nodes came, from the root on
  std::vector<BeamCandidate> beam_next;           // the next level's candidates
  void start_beam(int width);
  std::vector<int> beam_path(int at) const;
  bool beam_step();
  void end_beam();
};
