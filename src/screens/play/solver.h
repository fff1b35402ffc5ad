// The solver behind the hint: from a position of a board, the jump that still
// leads to the best ending the search can reach, and the whole line to it.
// Pure C++ over the rules (rules.h): no drawing, clock, thread or globals.
//
// What "best" means:
//  - on a puzzle, an ending is one peg left; the answer is a jump after which
//    one peg can still be left, or the news that no jump can still win. The
//    answer is always exact (the search runs until it knows).
//  - on a strategy board, an ending is a position with pegs of which no two
//    are orthogonal neighbours (then no jump is left and the game is over);
//    fewer pegs are better. The search follows beams of positions first (a
//    level at a time, keeping the most promising positions of each level:
//    good lines early), then is a depth-first branch and bound: every later
//    line must end with fewer pegs than the best so far. "The fewest pegs the
//    solver can reach" is the fewest of any ending it has met when it stops:
//    it stops when it has shown no ending has fewer (the answer is then the
//    board's true best, `proven` is set) or when the question's work limit is
//    spent (STRATEGY_WORK_LIMIT positions, unless set otherwise), whichever
//    comes first. A fresh Solver asked the same question gives the same
//    answer; one that has answered others before may do better within the
//    same limit, and never worse: every line it has found, it remembers for
//    each position on it (up to the board's symmetries) for as long as it
//    lives, so a later question about any of them starts from that line (and
//    is answered at once, with no search, when the line is known to be the
//    best). A line can also be given to it (remember_line), such as the best
//    line known from a board's opening, found once by a long search.
//
// The work is done in steps: ask() sets a question, each step(budget) visits
// at most `budget` positions and says Thinking until the answer is known, so
// a frame loop can call it once a frame and never stall. One Solver serves
// one board for as long as it is played: the positions it has decided are
// kept (in tables of fixed size) from one question to the next.
//
// How it is fast: positions are sets of bits over the board's own cells;
// a position and its mirror images and turns under the board's own symmetries
// are one position (their canonical form, the least of their images); the
// position class of a puzzle (the count of pegs on each diagonal of three,
// which no jump changes in parity) rules out at once a position that can
// never come down to one peg; every winnable puzzle position of a few pegs
// is made once, backwards from the single pegs, so the search's last levels
// are looked up rather than searched; a table of positions already decided,
// of fixed size, keeps the search from deciding one twice; the jumps are
// tried in an order of promise (towards the middle of the board first; on a
// strategy board, those that leave the fewest pegs without a neighbour
// first), and a search that has spent its share starts again in another
// order, keeping what it has decided (on a strategy board after a wider
// beam); the position class of a strategy position that no single peg has
// says at once that no line leaves fewer than 2 pegs, so a line that leaves
// 2 is proven the best.
//
// The table of winnable positions: a puzzle's hint need not search at all.
// Every position a game of a puzzle can come to is reached from its opening,
// and there are few enough of them (on Full Cross 23,475,687 up to the
// board's symmetries, of which 1,679,073 can still be won) to be walked
// through once, when the game files are made (by the solver tool,
// tools/solver/table_maker.h): forwards from the opening,
// then backwards from the single pegs. The positions that can still be won
// are kept, in order, as the gaps between them (2.4 MB on Full Cross). With
// the table, a question about a position the game has come to is answered at
// once: a jump whose position is in the table wins, and if there is none,
// nothing wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/play/rules.h"

enum class Verdict {
  Thinking,  // not known yet: call step() again
  Jump,      // `jump` leads on to the best ending found
  Over,      // the game on this position is over already: nothing to jump
  NoWay,     // no jump can still win (a puzzle), or end the game (strategy)
  GaveUp,    // the question's work limit was spent before anything was known
};

struct SolverAnswer {
  Verdict verdict = Verdict::Thinking;
  Jump jump{};             // the jump to make, with Verdict::Jump (line's first)
  std::vector<Jump> line;  // jumps from the position asked about to an ending;
                           // while Thinking on a strategy board, the best so far
  int pegs_at_end = 0;     // pegs the line leaves (0 with no line)
  bool proven = false;     // no ending has fewer pegs than the line's (or, for
                           // NoWay, there is truly none)
};

class Solver {
 public:
  // Work limit of a strategy question, in positions visited: the lesser of
  // these, under a tenth of a second of one core on every strategy board
  // (Medium Square 122000, Large Square 74000). A puzzle question has none
  // (its answer is exact).
  static constexpr long STRATEGY_WORK_LIMIT = 150000;
  static constexpr long STRATEGY_WORK_PER_CELL = 6000000;  // divided by the board's cells
  // Bytes of the tables of decided positions (a puzzle's endgames among them).
  static constexpr std::size_t DEFAULT_TABLE_BYTES = std::size_t(40) << 20;
  // Cells of the largest board a Solver takes.
  static constexpr int MAX_CELLS = 128;

  // The board is the grid's cells that are not OFF_BOARD (holes and pegs
  // alike; which is which does not matter here). Level says what ends a game.
  Solver(const Grid &board, Level level, std::size_t table_bytes = DEFAULT_TABLE_BYTES);
  ~Solver();
  Solver(const Solver &) = delete;
  Solver &operator=(const Solver &) = delete;

  // False when the board has no cell or more than MAX_CELLS: no question can be asked.
  bool usable() const;
  // Sets the question: the position `grid` (pegs, selected or not, on the
  // board's cells). `known_line`, when given, is a line believed to lead from
  // `grid` to an ending (such as the rest of the last answer's line after the
  // player took its first jump); if it does, the answer is no worse. Drops any
  // question before. False (and no question) when the grid holds a peg or a
  // hole off the board, or the Solver is not usable. `from_opening` says that
  // the position was reached by jumps from the opening the Solver's table of
  // winnable positions was made from (as every position of a game is): with
  // a table in use, such a position is answered at once, and one the table
  // does not hold is known to be lost.
  bool ask(const Grid &grid, const std::vector<Jump> *known_line = nullptr, bool from_opening = false);
  // Does at most `budget` units of work (at least 1): a position the search
  // visits, or one it makes for a puzzle's endgames.
  SolverAnswer step(long budget);
  // Steps until the answer is known.
  SolverAnswer solve();
  // Units of work done for the current question so far.
  long work_done() const;
  // Changes the work limit, in positions the search visits, of the current
  // question and those after it (0: none).
  void set_work_limit(long positions);
  // The work limit in force (0: none).
  long work_limit() const;
  // On a strategy board: remembers `line`, a line from the position `from`
  // to an ending, for every position on it (see above); `proven` says that
  // no line from `from` leaves fewer pegs. False, and nothing remembered,
  // when it is not such a line (or this is not a strategy board).
  bool remember_line(const Grid &from, const std::vector<Jump> &line, bool proven);

  // The board's own symmetries: how many (1 to 8, the identity among them).
  int symmetries() const;
  // Whether two grids are the same position up to the board's symmetries.
  bool same_up_to_symmetry(const Grid &a, const Grid &b) const;
  // Whether the position class of `grid` is that of a single peg on one of
  // the board's cells (else no line of a puzzle can leave one peg).
  bool class_allows_one_peg(const Grid &grid) const;
  // Bytes the Solver holds (its table and tables of moves and symmetries).
  std::size_t bytes() const;

  // Takes a table of winnable positions of this board from `opening`
  // (winnable_table.h; the solver tool makes them for the game files) into
  // use (its bytes kept as they are, with a small index). An empty string
  // when it is; else why not (not such a table, damaged, made for
  // another board or opening), and the Solver searches.
  std::string use_winnable_table(std::string table, const Grid &opening);
  // Whether a table of winnable positions is in use, and how many it holds.
  bool has_winnable_table() const;
  std::size_t winnable_positions() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
};
