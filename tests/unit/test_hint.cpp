// The solver behind the hint (src/screens/play/solver.h), in-process: its
// hints followed on the real boards, its verdicts against a plain exhaustive
// search written here over the rules alone, its symmetries, and its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "kits/files.h"
#include "screens/play/board.h"
#include "screens/play/hint_thinker.h"
#include "screens/play/opening_line.h"
#include "screens/play/play_hint.h"
#include "screens/play/rules.h"
#include "screens/play/solver.h"
#include "tests/support/game_env.h"
#include "tests/support/no_threads.h"
#include "tests/support/random_play.h"
#include "tools/solver/table_maker.h"

namespace {

// ---- grids as text: 'x' a peg, 'o' a hole, '.' off the board, placed with
// their first row and column at (top, left) of the grid.

Grid text_grid(const std::vector<std::string> &rows, int top = 0, int left = 0) {
  Grid g(GRID_SIDE * GRID_SIDE, OFF_BOARD);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const char ch = rows[r][c];
      g[(top + r) * GRID_SIDE + left + c] = ch == 'x' ? PEG : ch == 'o' ? HOLE : OFF_BOARD;
    }
  return g;
}

std::string text_of(const Grid &g) {
  std::string out;
  for (int r = 0; r < GRID_SIDE; ++r) {
    std::string row;
    for (int c = 0; c < GRID_SIDE; ++c) row += ".ox@"[g[r * GRID_SIDE + c] & 3];
    if (row.find_first_not_of('.') != std::string::npos) out += row + '\n';
  }
  return out;
}

std::string text_of(const Jump &j) {
  return std::to_string(j.from_row) + "," + std::to_string(j.from_col) + " -> " + std::to_string(j.to_row) + "," +
         std::to_string(j.to_col);
}

// The 33-cell cross the puzzles are played on, every cell a peg, in the
// middle of the grid as the layouts have it.
Grid full_cross() {
  return text_grid({"..xxx..", "..xxx..", "xxxxxxx", "xxxxxxx", "xxxxxxx", "..xxx..", "..xxx.."}, 4, 4);
}
// Full Cross (the board) with holes at the given cells of its 7 x 7 square.
Grid full_cross_with_holes(const std::vector<std::pair<int, int>> &holes) {
  Grid g = full_cross();
  for (const auto &h : holes) g[(4 + h.first) * GRID_SIDE + 4 + h.second] = HOLE;
  return g;
}

// A board's layout picture as the game reads it.
Grid read_layout(const std::string &file) {
  Grid g = make_grid();
  EXPECT_TRUE(load_layout(file.c_str(), g)) << "cannot read " << file;
  return g;
}

// Takes `j` as a player does, a click on the peg and one on the hole; false
// if that is not a jump.
bool click_jump(Grid &g, Selection &sel, const Jump &j) {
  play_click(g, GRID_SIDE, sel, j.from_row, j.from_col);
  return play_click(g, GRID_SIDE, sel, j.to_row, j.to_col) == Move::Jump;
}

// ---- a plain exhaustive search over the rules, to check the solver by

constexpr int NONE = INT_MAX;

// The fewest pegs of an ending reachable from `g` (NONE: no ending), every
// line tried: a puzzle ends with one peg, a strategy board with pegs of
// which no two are neighbours.
// A grid as a key of the searches' memories: its cells as bytes.
std::string key_of(const Grid &g) { return std::string(g.begin(), g.end()); }
using Seen = std::unordered_map<std::string, int>;

int fewest_by_every_line(const Grid &g, Level level, Seen &seen) {
  const std::string key = key_of(g);
  const auto known = seen.find(key);
  if (known != seen.end()) return known->second;
  int fewest = NONE;
  const std::vector<Jump> jumps = every_jump(g, GRID_SIDE);
  if (jumps.empty()) {
    const int pegs = count_pegs(g, GRID_SIDE);
    if (level == Level::Puzzle ? pegs == 1 : pegs > 0 && pegs_apart(g, GRID_SIDE)) fewest = pegs;
  }
  for (const Jump &j : jumps) {
    Grid next = g;
    make_jump(next, GRID_SIDE, j);
    fewest = std::min(fewest, fewest_by_every_line(next, level, seen));
  }
  return seen[key] = fewest;
}

// Plays `line` from `g` by the rules; the pegs left, or -1 if a jump of it is
// not one or it stops before an ending.
int pegs_after(Grid g, const std::vector<Jump> &line, Level level) {
  for (const Jump &j : line) {
    if (!is_jump(g, GRID_SIDE, j)) return -1;
    make_jump(g, GRID_SIDE, j);
  }
  if (!every_jump(g, GRID_SIDE).empty()) return -1;
  const int pegs = count_pegs(g, GRID_SIDE);
  if (level == Level::Puzzle ? pegs != 1 : pegs == 0 || !pegs_apart(g, GRID_SIDE)) return -1;
  return pegs;
}

class Hint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_allegro(); }
  static Grid layout_of(int board) { return read_layout(testenv::game_dir() + "/" + boards[board].layout); }
  // The board's table of winnable positions as the build made it.
  static std::string table_file_of(int board) {
    std::string bytes;
    const std::string path = testenv::game_dir() + "/" + hint_table_path(board);
    EXPECT_EQ(read_bounded(path.c_str(), std::size_t(64) << 20, bytes), FileRead::Whole) << path;
    return bytes;
  }
};

// Every position a game of `opening` can come to, each once.
std::vector<Grid> every_position_from(const Grid &opening) {
  std::unordered_set<std::string> seen{key_of(opening)};
  std::vector<Grid> all{opening};
  for (std::size_t at = 0; at < all.size(); ++at)
    for (const Jump &j : every_jump(all[at], GRID_SIDE)) {
      Grid next = all[at];
      make_jump(next, GRID_SIDE, j);
      if (seen.insert(key_of(next)).second) all.push_back(next);
    }
  return all;
}

// The answer of a solver with a table, as a game asks: it must be known at
// once, with no search.
SolverAnswer answer_at_once(Solver &solver, const Grid &g) {
  EXPECT_TRUE(solver.ask(g, nullptr, true));
  const SolverAnswer a = solver.step(1);
  EXPECT_EQ(solver.work_done(), 0) << "answered from the table";
  return a;
}

// Every puzzle from its opening: a jump asked for at each position, then
// clicked, wins the board; the one solver serves the whole game.
TEST_F(Hint, FollowingTheHintWinsEveryPuzzle) {
  for (int board = 0; board <= LAST_PUZZLE_BOARD; ++board) {
    SCOPED_TRACE(boards[board].name);
    Grid g = layout_of(board);
    const int pegs = count_pegs(g, GRID_SIDE);
    ASSERT_GT(pegs, 1);
    Solver solver(g, Level::Puzzle);
    ASSERT_EQ(solver.use_winnable_table(table_file_of(board), g), "");
    Selection sel;
    for (int taken = 0; taken < pegs - 1; ++taken) {
      SCOPED_TRACE("after " + std::to_string(taken) + " jumps\n" + text_of(g));
      const SolverAnswer a = answer_at_once(solver, g);
      ASSERT_EQ(a.verdict, Verdict::Jump);
      EXPECT_TRUE(a.proven);
      ASSERT_EQ(a.line.size(), size_t(pegs - 1 - taken)) << "a line down to one peg";
      EXPECT_EQ(pegs_after(g, a.line, Level::Puzzle), 1);
      ASSERT_TRUE(click_jump(g, sel, a.jump)) << text_of(a.jump);
    }
    EXPECT_TRUE(game_over(g, GRID_SIDE, Level::Puzzle)) << text_of(g);
    ASSERT_TRUE(solver.ask(g));
    EXPECT_EQ(solver.solve().verdict, Verdict::Over);
  }
}

// The smallest puzzles, every position a game can come to (up to 31,000):
// the table the build made is the one the solver makes, it answers every
// position at once,
// and says a jump exactly when some line leaves one peg (every line tried,
// by the plain search above), a jump whose own position it holds.
TEST_F(Hint, TablesAnswerEveryPositionOfTheSmallerPuzzles) {
  const int small_puzzles[] = {0, 1, 3, 7};  // Small Cross, Plus, Arrow, E Symbol
  for (int board : small_puzzles) {
    SCOPED_TRACE(boards[board].name);
    const Grid opening = layout_of(board);
    Solver solver(opening, Level::Puzzle, size_t(1) << 16);
    const std::string table = table_file_of(board);
    EXPECT_EQ(table, make_winnable_table(opening));
    ASSERT_EQ(solver.use_winnable_table(table, opening), "");
    Seen seen;
    std::size_t winnable = 0;
    for (const Grid &g : every_position_from(opening)) {
      const SolverAnswer a = answer_at_once(solver, g);
      const bool wins = fewest_by_every_line(g, Level::Puzzle, seen) == 1;
      winnable += wins;
      if (every_jump(g, GRID_SIDE).empty()) {
        EXPECT_NE(a.verdict, Verdict::Jump);
      } else if (wins) {
        ASSERT_EQ(a.verdict, Verdict::Jump) << text_of(g);
        EXPECT_EQ(pegs_after(g, a.line, Level::Puzzle), 1) << text_of(g);
        EXPECT_TRUE(a.proven);
      } else {
        ASSERT_EQ(a.verdict, Verdict::NoWay) << text_of(g);
      }
    }
    // Up to the board's symmetries the table holds fewer, never more.
    EXPECT_LE(solver.winnable_positions(), winnable);
    EXPECT_GT(solver.winnable_positions(), 0u);
  }
}

// The larger puzzles, positions of random games: the table's verdict is the
// search's, and its line leaves one peg.
TEST_F(Hint, TablesOfTheLargerPuzzlesAgreeWithTheSearch) {
  std::mt19937 random(4111);
  for (int board : {2, 4, 5, 6}) {  // Fire Place, Pyramid, Diamond, Full Cross
    SCOPED_TRACE(boards[board].name);
    const Grid opening = layout_of(board);
    Solver with_table(opening, Level::Puzzle, size_t(1) << 16);
    const std::string table = table_file_of(board);
    if (board != 6) {
      EXPECT_EQ(table, make_winnable_table(opening)) << "as the solver tool makes it";
    }
    ASSERT_EQ(with_table.use_winnable_table(table, opening), "");
    Solver searching(opening, Level::Puzzle);
    searching.set_work_limit(300000);  // the few slow positions are left out
    int wins = 0, dead = 0;
    for (int game = 0; game < 24; ++game) {
      // Jumps at random, or (half the time) the table's hint, so that the
      // sample holds positions that still win deep into the game.
      Grid g = opening;
      const int jumps = 2 + static_cast<int>(random() % 14);
      for (int n = 0; n < jumps; ++n) {
        const std::vector<Jump> all = every_jump(g, GRID_SIDE);
        if (all.empty()) break;
        ASSERT_TRUE(with_table.ask(g, nullptr, true));
        const SolverAnswer hint = with_table.step(1);
        make_jump(g, GRID_SIDE, hint.verdict == Verdict::Jump && random() % 2 ? hint.jump : all[random() % all.size()]);
      }
      SCOPED_TRACE(text_of(g));
      const SolverAnswer from_table = answer_at_once(with_table, g);
      ASSERT_TRUE(searching.ask(g));
      const SolverAnswer searched = searching.solve();
      if (searched.verdict == Verdict::GaveUp) continue;
      EXPECT_EQ(from_table.verdict, searched.verdict);
      if (from_table.verdict != Verdict::Jump) {
        ++dead;
        continue;
      }
      ++wins;
      EXPECT_EQ(pegs_after(g, from_table.line, Level::Puzzle), 1);
    }
    EXPECT_GT(wins, 2);
    EXPECT_GT(dead, 2);
  }
}

// A table that is not the board's own, or damaged, is refused with the
// reason, and the solver answers by its search as before.
TEST_F(Hint, DamagedOrForeignTablesAreRefused) {
  const Grid small_cross = layout_of(0);
  const std::string good = make_winnable_table(small_cross);
  ASSERT_GT(good.size(), 68u);
  const auto changed = [&](std::size_t at, char by) {
    std::string t = good;
    t[at] ^= by;
    return t;
  };
  std::string longer = good, shorter = good;
  longer.push_back(char(0));
  shorter.pop_back();
  Grid another_opening = small_cross;
  make_jump(another_opening, GRID_SIDE, every_jump(small_cross, GRID_SIDE).front());
  struct Case {
    const char *what;
    std::string table;
    Grid opening;
  };
  const Case cases[] = {
      {"empty", "", small_cross},
      {"another kind of file", changed(0, 1), small_cross},
      {"another board's", table_file_of(6), small_cross},
      {"another opening", good, another_opening},
      {"a byte more", longer, small_cross},
      {"a byte less", shorter, small_cross},
      {"a position changed", changed(good.size() - 1, 4), small_cross},
      {"the count changed", changed(8 + 4 + 32 + 8, 1), small_cross},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Solver solver(small_cross, Level::Puzzle, size_t(1) << 16);
    EXPECT_NE(solver.use_winnable_table(c.table, c.opening), "");
    EXPECT_FALSE(solver.has_winnable_table());
    ASSERT_TRUE(solver.ask(small_cross, nullptr, true));
    EXPECT_EQ(solver.solve().verdict, Verdict::Jump) << "found by the search";
  }
  // A strategy solver takes none, even one made for its board; a board of
  // more than 64 cells (Large Square) has none to make.
  Solver strategy(small_cross, Level::Strategy, size_t(1) << 16);
  EXPECT_NE(strategy.use_winnable_table(good, small_cross), "");
  EXPECT_FALSE(strategy.has_winnable_table());
  EXPECT_TRUE(make_winnable_table(layout_of(LAST_PUZZLE_BOARD + 3)).empty());
}

// Puzzle positions of a few pegs on the cross, at random: the solver says a
// jump exactly when some line leaves one peg, and its line does; a position
// with no such line is told as dead, whether the position class rules it
// out or only the search does.
TEST_F(Hint, PuzzleVerdictsAgreeWithEveryLineTried) {
  std::mt19937 random(2817);
  const Grid cross = full_cross();
  std::vector<int> cells;
  for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
    if (cross[i] != OFF_BOARD) cells.push_back(i);
  Solver solver(cross, Level::Puzzle, size_t(1) << 20);
  Seen seen;
  int wins = 0, dead_by_class = 0, dead_by_search = 0;
  for (int n = 0; n < 300; ++n) {
    Grid g = cross;
    for (int i : cells) g[i] = random() % 10 < 3 ? PEG : HOLE;
    SCOPED_TRACE(text_of(g));
    const int fewest = fewest_by_every_line(g, Level::Puzzle, seen);
    ASSERT_TRUE(solver.ask(g));
    const SolverAnswer a = solver.solve();
    const int pegs = count_pegs(g, GRID_SIDE);
    if (pegs == 1) {
      EXPECT_EQ(a.verdict, Verdict::Over);
    } else if (fewest == 1) {
      ++wins;
      ASSERT_EQ(a.verdict, Verdict::Jump);
      EXPECT_EQ(pegs_after(g, a.line, Level::Puzzle), 1);
      EXPECT_TRUE(is_jump(g, GRID_SIDE, a.jump));
      EXPECT_EQ(a.line.front().from_row, a.jump.from_row);
    } else {
      EXPECT_EQ(a.verdict, Verdict::NoWay);
      EXPECT_TRUE(a.line.empty());
      if (!solver.class_allows_one_peg(g)) {
        ++dead_by_class;
        EXPECT_EQ(solver.work_done(), 0) << "the class tells at once";
      } else if (!every_jump(g, GRID_SIDE).empty()) {
        ++dead_by_search;
      }
    }
  }
  // The draw holds every kind of position (else the seed needs changing).
  EXPECT_GT(wins, 10);
  EXPECT_GT(dead_by_class, 10);
  EXPECT_GT(dead_by_search, 10);
}

// Full Cross with one more hole beside the middle one, and with two holes
// apart that the position class rules out.
TEST_F(Hint, FullCrossWithTwoHoles) {
  Solver solver(full_cross(), Level::Puzzle);
  const Grid beside = full_cross_with_holes({{3, 3}, {3, 4}});
  ASSERT_TRUE(solver.ask(beside));
  const SolverAnswer a = solver.solve();
  ASSERT_EQ(a.verdict, Verdict::Jump);
  EXPECT_EQ(pegs_after(beside, a.line, Level::Puzzle), 1);

  const Grid ruled_out = full_cross_with_holes({{3, 3}, {0, 3}});
  EXPECT_FALSE(solver.class_allows_one_peg(ruled_out));
  ASSERT_TRUE(solver.ask(ruled_out));
  EXPECT_EQ(solver.step(1).verdict, Verdict::NoWay);
  EXPECT_EQ(solver.work_done(), 0);
}

// Strategy positions on small boards: the answer is proven and its line
// ends with the fewest pegs any line reaches.
TEST_F(Hint, StrategyAnswersAreTheFewestPegsOnSmallBoards) {
  struct Board {
    const char *what;
    std::vector<std::string> rows;
  };
  const Board small[] = {
      {"a 4 x 5 rectangle", {"xxxxx", "xxxxx", "xxxxx", "xxxxx"}},
      {"an L", {"xxx...", "xxx...", "xxxxxx", "xxxxxx"}},
  };
  std::mt19937 random(1228);
  for (const Board &b : small) {
    SCOPED_TRACE(b.what);
    const Grid board = text_grid(b.rows, 3, 5);
    Solver solver(board, Level::Strategy, size_t(1) << 20);
    Seen seen;
    for (int n = 0; n < 60; ++n) {
      Grid g = board;
      for (int &v : g)
        if (v != OFF_BOARD) v = random() % 10 < 6 ? PEG : HOLE;
      SCOPED_TRACE(text_of(g));
      const int fewest = fewest_by_every_line(g, Level::Strategy, seen);
      ASSERT_TRUE(solver.ask(g));
      const SolverAnswer a = solver.solve();
      if (game_over(g, GRID_SIDE, Level::Strategy)) {
        EXPECT_EQ(a.verdict, Verdict::Over);
        continue;
      }
      if (fewest == NONE) {
        EXPECT_EQ(a.verdict, Verdict::NoWay);
        continue;
      }
      ASSERT_EQ(a.verdict, Verdict::Jump);
      EXPECT_TRUE(a.proven);
      EXPECT_EQ(a.pegs_at_end, fewest);
      EXPECT_EQ(pegs_after(g, a.line, Level::Strategy), fewest);
    }
  }
}

// Every strategy board from its opening, the hint taken at each position
// with the rest of the last line offered: the game ends with no more pegs
// than the first answer said (exactly as many when that one was proven).
TEST_F(Hint, FollowingTheStrategyHintReachesTheSolversBestCount) {
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board) {
    SCOPED_TRACE(boards[board].name);
    Grid g = layout_of(board);
    Solver solver(g, Level::Strategy);
    solver.set_work_limit(10000);  // a short search: the promise holds for any
    ASSERT_TRUE(solver.ask(g));
    const SolverAnswer first = solver.solve();
    ASSERT_EQ(first.verdict, Verdict::Jump);
    ASSERT_EQ(pegs_after(g, first.line, Level::Strategy), first.pegs_at_end);
    std::vector<Jump> rest = first.line;
    Selection sel;
    int jumps = 0;
    while (!game_over(g, GRID_SIDE, Level::Strategy)) {
      SCOPED_TRACE("after " + std::to_string(jumps) + " jumps\n" + text_of(g));
      ASSERT_LT(jumps++, 200);
      ASSERT_TRUE(solver.ask(g, &rest));
      const SolverAnswer a = solver.solve();
      ASSERT_EQ(a.verdict, Verdict::Jump);
      EXPECT_LE(a.pegs_at_end, first.pegs_at_end);
      ASSERT_TRUE(click_jump(g, sel, a.jump)) << text_of(a.jump);
      rest.assign(a.line.begin() + 1, a.line.end());
    }
    if (first.proven) {
      EXPECT_EQ(count_pegs(g, GRID_SIDE), first.pegs_at_end);
    } else {
      EXPECT_LE(count_pegs(g, GRID_SIDE), first.pegs_at_end);
    }
  }
}

// ---- the strategy boards' best lines from their openings, and the lines
// the solver remembers

constexpr int SMALL_SQUARE = 8, LARGE_SQUARE = 10, BIG_ROUND = 12;

// The board's best line from its opening as the build made it.
OpeningLine opening_line_of(int board) {
  std::string text;
  const std::string path = testenv::game_dir() + "/" + opening_line_path(board);
  EXPECT_EQ(read_bounded(path.c_str(), std::size_t(1) << 20, text), FileRead::Whole) << path;
  OpeningLine line;
  EXPECT_EQ(parse_opening_line(text, line), "") << path;
  return line;
}

// A board of at most 32 cells for a plain search of every line: its jumps
// and its pairs of neighbours as sets of its cells, worked out here from
// the grid alone, and a position as the set of its pegs.
struct SmallBoard {
  std::vector<int> cells;  // grid index of each cell
  struct Triple {
    std::uint32_t from, over, to;
  };
  std::vector<Triple> jumps;
  std::vector<std::uint32_t> pairs;

  explicit SmallBoard(const Grid &board) {
    std::vector<int> index(GRID_SIDE * GRID_SIDE, -1);
    for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
      if (board[i] != OFF_BOARD) index[i] = static_cast<int>(cells.size()), cells.push_back(i);
    const auto at = [&index](int r, int c) {
      return r < 0 || r >= GRID_SIDE || c < 0 || c >= GRID_SIDE ? -1 : index[r * GRID_SIDE + c];
    };
    for (int i : cells) {
      const int r = i / GRID_SIDE, c = i % GRID_SIDE;
      for (const auto &d : {std::pair<int, int>{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
        const int over = at(r + d.first, c + d.second), to = at(r + 2 * d.first, c + 2 * d.second);
        if (over >= 0 && d.first + d.second > 0) pairs.push_back(1u << index[i] | 1u << over);
        if (over >= 0 && to >= 0) jumps.push_back({1u << index[i], 1u << over, 1u << to});
      }
    }
  }
  std::uint32_t set_of(const Grid &g) const {
    std::uint32_t set = 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (holds_peg(g[cells[i]])) set |= 1u << i;
    return set;
  }
};

// Whether some line from `pegs` ends with fewer than `target` pegs, every
// line tried, the positions that lead to none remembered.
bool some_line_ends_below(const SmallBoard &b, std::uint32_t pegs, int target, std::vector<bool> &none_below) {
  if (none_below[pegs]) return false;
  bool any_jump = false;
  for (const SmallBoard::Triple &j : b.jumps) {
    if (!(pegs & j.from) || !(pegs & j.over) || (pegs & j.to)) continue;
    any_jump = true;
    if (some_line_ends_below(b, (pegs & ~(j.from | j.over)) | j.to, target, none_below)) return true;
  }
  if (!any_jump) {
    bool apart = true;
    for (std::uint32_t pair : b.pairs) apart = apart && (pegs & pair) != pair;
    if (apart && pegs != 0 && __builtin_popcount(pegs) < target) return true;
  }
  none_below[pegs] = true;
  return false;
}

// `g` after `jumps` jumps drawn at random from seed `seed` (fewer if the
// game ends first).
Grid after_random_jumps(Grid g, int jumps, unsigned seed) {
  testenv::play_random_jumps(g, jumps, seed);
  return g;
}

// A grid seen in a mirror between its left and right (the strategy boards
// are centred on the grid's middle column).
Grid mirrored(const Grid &g) {
  Grid m = g;
  for (int r = 0; r < GRID_SIDE; ++r)
    for (int c = 0; c < GRID_SIDE; ++c) m[r * GRID_SIDE + c] = g[r * GRID_SIDE + GRID_SIDE - 1 - c];
  return m;
}

// Each strategy board's line from its opening, as the build searched it,
// plays by the rules to an ending of the pegs it says, the game going on
// until its last jump; a solver given it answers the opening and every
// position on it at once, with its count. Small Square's, said to be the
// best, is: every line of the board tried, none leaves fewer.
TEST_F(Hint, BestLinesFromTheOpeningsPlayToTheirCounts) {
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board) {
    SCOPED_TRACE(boards[board].name);
    const Grid opening = layout_of(board);
    const OpeningLine line = opening_line_of(board);
    ASSERT_FALSE(line.jumps.empty());
    Grid g = opening;
    for (const Jump &j : line.jumps) {
      ASSERT_FALSE(game_over(g, GRID_SIDE, Level::Strategy)) << "over before its last jump\n" << text_of(g);
      ASSERT_TRUE(is_jump(g, GRID_SIDE, j)) << text_of(j) << "\n" << text_of(g);
      make_jump(g, GRID_SIDE, j);
    }
    EXPECT_TRUE(game_over(g, GRID_SIDE, Level::Strategy)) << text_of(g);
    EXPECT_EQ(count_pegs(g, GRID_SIDE), line.pegs);

    Solver solver(opening, Level::Strategy, std::size_t(1) << 20);
    ASSERT_TRUE(solver.remember_line(opening, line.jumps, line.proven));
    Grid at = opening;
    for (std::size_t n = 0; n < line.jumps.size(); ++n) {
      ASSERT_TRUE(solver.ask(at));
      const SolverAnswer a = solver.step(1);
      EXPECT_LE(solver.work_done(), 1) << "known at once, after " << n << " jumps";
      EXPECT_EQ(a.pegs_at_end, line.pegs);
      EXPECT_EQ(pegs_after(at, a.line, Level::Strategy), line.pegs);
      if (line.proven) {
        EXPECT_EQ(a.verdict, Verdict::Jump);
        EXPECT_TRUE(a.proven);
      }
      make_jump(at, GRID_SIDE, line.jumps[n]);
    }
  }
  const OpeningLine small_square = opening_line_of(SMALL_SQUARE);
  ASSERT_TRUE(small_square.proven);
  const Grid opening = layout_of(SMALL_SQUARE);
  const SmallBoard board(opening);
  ASSERT_LE(board.cells.size(), 32u);
  std::vector<bool> none_below(std::size_t(1) << board.cells.size());
  EXPECT_FALSE(some_line_ends_below(board, board.set_of(opening), small_square.pegs, none_below))
      << "a line leaves fewer";
  std::vector<bool> none_below_more(std::size_t(1) << board.cells.size());
  EXPECT_TRUE(some_line_ends_below(board, board.set_of(opening), small_square.pegs + 1, none_below_more))
      << "the check's own check";
}

// A line file that is not one, or not a line of the board's opening, is
// refused with the reason.
TEST_F(Hint, BestLineFilesThatAreNotOneAreRefused) {
  const Grid opening = layout_of(SMALL_SQUARE);
  const OpeningLine good = opening_line_of(SMALL_SQUARE);
  const std::string text = format_opening_line(good, "a comment\nof two lines");
  OpeningLine read;
  ASSERT_EQ(parse_opening_line(text, read), "");
  EXPECT_EQ(read.pegs, good.pegs);
  EXPECT_EQ(read.proven, good.proven);
  ASSERT_EQ(read.jumps.size(), good.jumps.size());
  EXPECT_EQ(text_of(read.jumps.back()), text_of(good.jumps.back()));

  const auto replaced = [&text](const std::string &what, const std::string &by) {
    std::string t = text;
    t.replace(t.find(what), what.size(), by);
    return t;
  };
  const std::string first = "\n" + std::to_string(good.jumps[0].from_row) + " ";
  struct Case {
    const char *what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"no pegs", replaced("pegs ", "peggs ")},
      {"no peg left", replaced("pegs " + std::to_string(good.pegs), "pegs 0")},
      {"proven neither yes nor no", replaced("proven yes", "proven maybe")},
      {"a jump more than it says", replaced("jumps " + std::to_string(good.jumps.size()),
                                            "jumps " + std::to_string(good.jumps.size() - 1))},
      {"a jump of three numbers", replaced(first, "\n")},
      {"a jump of five numbers", replaced(first, first + "1 ")},
      {"a cell off the grid", replaced(first, "\n15 ")},
      {"a jump that is none", replaced(first, "\n" + std::to_string(good.jumps[0].from_row + 1) + " ")},
      {"the pegs it leaves wrong", replaced("pegs " + std::to_string(good.pegs), "pegs " + std::to_string(good.pegs + 1))},
      {"another board's", format_opening_line(opening_line_of(SMALL_SQUARE + 1), "")},
  };
  // Refused when read, or by the solver.
  const auto taken = [&opening](const std::string &t) {
    OpeningLine line;
    Solver solver(opening, Level::Strategy, std::size_t(1) << 20);
    return read_opening_line(t, opening, line).empty() && solver.remember_line(opening, line.jumps, line.proven);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(taken(c.text));
  }
  EXPECT_TRUE(taken(text));
  Solver solver(opening, Level::Strategy, std::size_t(1) << 20);
  std::vector<Jump> cut_short(good.jumps.begin(), good.jumps.end() - 1);
  EXPECT_FALSE(solver.remember_line(opening, cut_short, false)) << "a line that stops before the end";
  EXPECT_FALSE(Solver(opening, Level::Puzzle, std::size_t(1) << 20).remember_line(opening, good.jumps, true))
      << "a puzzle takes none";
}

// Positions in the middle of games on the largest boards, asked with a
// short search (none proven): asked again, after questions about others,
// and in its mirror image, a position is never said to leave more pegs
// than it was, and every line replays to its count.
TEST_F(Hint, AskingAgainNeverClaimsMorePegs) {
  for (int board : {LARGE_SQUARE, BIG_ROUND}) {
    SCOPED_TRACE(boards[board].name);
    const Grid opening = layout_of(board);
    Solver solver(opening, Level::Strategy, std::size_t(4) << 20);
    solver.set_work_limit(3000);
    std::vector<Grid> positions;
    std::vector<int> first;
    for (int n = 0; n < 6; ++n) positions.push_back(after_random_jumps(opening, 8 + 4 * n, 3803 + n));
    for (int round = 0; round < 3; ++round)
      for (std::size_t p = 0; p < positions.size(); ++p) {
        SCOPED_TRACE("round " + std::to_string(round) + "\n" + text_of(positions[p]));
        const Grid &g = round == 2 ? mirrored(positions[p]) : positions[p];
        ASSERT_TRUE(solver.ask(g));
        const SolverAnswer a = solver.solve();
        ASSERT_EQ(a.verdict, Verdict::Jump);
        EXPECT_EQ(pegs_after(g, a.line, Level::Strategy), a.pegs_at_end);
        if (round == 0) {
          first.push_back(a.pegs_at_end);
        } else {
          EXPECT_LE(a.pegs_at_end, first[p]);
        }
      }
  }
}

// From positions in the middle of games, the hint's jump taken each time,
// the line not handed on (the solver remembers it): the first answer from a
// long search, the later ones from searches too short to find as good a
// line again, yet no answer says more pegs than the one before, and the game
// ends with no more than the first.
TEST_F(Hint, FollowingTheHintNeverEndsAboveTheCountShown) {
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board) {
    SCOPED_TRACE(boards[board].name);
    const Grid opening = layout_of(board);
    Solver solver(opening, Level::Strategy, std::size_t(4) << 20);
    for (int game = 0; game < 3; ++game) {
      Grid g = after_random_jumps(opening, 4 + 4 * game, 5167 + game);
      int shown = INT_MAX, first = INT_MAX;
      solver.set_work_limit(100000);
      while (!game_over(g, GRID_SIDE, Level::Strategy)) {
        SCOPED_TRACE(text_of(g));
        ASSERT_TRUE(solver.ask(g));
        const SolverAnswer a = solver.solve();
        if (a.verdict == Verdict::NoWay && shown == INT_MAX) break;  // drawn into a dead end
        ASSERT_EQ(a.verdict, Verdict::Jump);
        EXPECT_LE(a.pegs_at_end, shown);
        shown = a.pegs_at_end;
        if (first == INT_MAX) first = shown;
        make_jump(g, GRID_SIDE, a.jump);
        solver.set_work_limit(20);
      }
      if (first != INT_MAX) {
        EXPECT_LE(count_pegs(g, GRID_SIDE), first);
      }
    }
  }
}

// A line offered with the question is taken only when it is one to an
// ending from there; a better answer is still looked for.
TEST_F(Hint, OfferedLinesAreCheckedAndBettered) {
  const Grid g = text_grid({"xxxxx", "xxoxx", "xxxxx", "xxxxx"});
  Solver solver(g, Level::Strategy);
  ASSERT_TRUE(solver.ask(g));
  const SolverAnswer best = solver.solve();
  ASSERT_EQ(best.verdict, Verdict::Jump);
  ASSERT_TRUE(best.proven);

  // A greedy line, first jump each time, to a worse ending.
  std::vector<Jump> greedy;
  Grid after = g;
  for (std::vector<Jump> j = every_jump(after, GRID_SIDE); !j.empty(); j = every_jump(after, GRID_SIDE)) {
    greedy.push_back(j.front());
    make_jump(after, GRID_SIDE, j.front());
  }
  const int greedy_pegs = pegs_after(g, greedy, Level::Strategy);
  ASSERT_GT(greedy_pegs, best.pegs_at_end) << "the fixture needs a worse line";
  std::vector<Jump> cut_short(greedy.begin(), greedy.end() - 1);
  std::vector<Jump> not_a_jump = greedy;
  not_a_jump.front().to_col += 1;
  for (const std::vector<Jump> *offered : {&greedy, &cut_short, &not_a_jump}) {
    ASSERT_TRUE(solver.ask(g, offered));
    const SolverAnswer a = solver.solve();
    ASSERT_EQ(a.verdict, Verdict::Jump);
    EXPECT_EQ(a.pegs_at_end, best.pegs_at_end);
    EXPECT_EQ(pegs_after(g, a.line, Level::Strategy), best.pegs_at_end);
  }
}

// What a position is over or asked wrongly.
TEST_F(Hint, EndedPositionsAndGridsOfAnotherBoard) {
  const Grid strip = text_grid({"oooooo"});
  struct Case {
    const char *what;
    Level level;
    std::vector<std::string> rows;
    Verdict verdict;
  };
  const Case cases[] = {
      {"puzzle: one peg left", Level::Puzzle, {"ooxooo"}, Verdict::Over},
      {"puzzle: two pegs apart", Level::Puzzle, {"xooxoo"}, Verdict::NoWay},
      {"puzzle: no peg", Level::Puzzle, {"oooooo"}, Verdict::NoWay},
      {"strategy: pegs apart", Level::Strategy, {"xoxoox"}, Verdict::Over},
      {"strategy: neighbours with nowhere to land", Level::Strategy, {"xxxxxx"}, Verdict::NoWay},
      {"strategy: no peg", Level::Strategy, {"oooooo"}, Verdict::NoWay},
      {"strategy: one jump to the end", Level::Strategy, {"oxxooo"}, Verdict::Jump},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Solver solver(strip, c.level, size_t(1) << 16);
    ASSERT_TRUE(solver.ask(text_grid(c.rows)));
    EXPECT_EQ(solver.solve().verdict, c.verdict);
  }
  Solver solver(strip, Level::Puzzle, size_t(1) << 16);
  EXPECT_FALSE(solver.ask(text_grid({"oooooo", "x"}))) << "a peg off the board";
  EXPECT_FALSE(solver.ask(text_grid({"ooooo"}))) << "a board cell off";
  EXPECT_EQ(solver.step(100).verdict, Verdict::NoWay) << "no question stands";
  EXPECT_FALSE(Solver(text_grid({}), Level::Puzzle, size_t(1) << 16).usable());
}

// The board's own symmetries, and positions told the same exactly when one
// is an image of the other under them.
TEST_F(Hint, SymmetriesOfTheBoardAndCanonicalForms) {
  struct Case {
    const char *what;
    std::vector<std::string> board, a, b;
    int symmetries;
    bool same;
  };
  const Case cases[] = {
      {"cross: a quarter turn",
       {"..ooo..", "..ooo..", "ooooooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       {"..xoo..", "..xoo..", "ooooooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       {"..ooo..", "..ooo..", "oooooxx", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       8, true},
      {"cross: a mirror in the diagonal",
       {"..ooo..", "..ooo..", "ooooooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       {"..ooo..", "..ooo..", "ooooxoo", "oooooxo", "ooooooo", "..ooo..", "..ooo.."},
       {"..ooo..", "..ooo..", "ooooooo", "ooooooo", "ooxoooo", "..oxo..", "..ooo.."},
       8, true},
      {"cross: the same pegs moved along are another position",
       {"..ooo..", "..ooo..", "ooooooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       {"..ooo..", "..ooo..", "xxooooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       {"..ooo..", "..ooo..", "oxxoooo", "ooooooo", "ooooooo", "..ooo..", "..ooo.."},
       8, false},
      {"rectangle: a half turn",
       {"ooooo", "ooooo", "ooooo"},
       {"xxooo", "ooooo", "oooox"},
       {"xoooo", "ooooo", "oooxx"},
       4, true},
      {"rectangle: a quarter turn is not one of its symmetries",
       {"ooooo", "ooooo", "ooooo"},
       {"xoooo", "xoooo", "ooooo"},
       {"xxooo", "ooooo", "ooooo"},
       4, false},
      {"an L: the mirror in its diagonal",
       {"oo..", "oo..", "oooo", "oooo"},
       {"xo..", "oo..", "oxoo", "oooo"},
       {"oo..", "oo..", "oxoo", "ooox"},
       2, true},
      {"an L: a quarter turn is not one of its symmetries",
       {"oo..", "oo..", "oooo", "oooo"},
       {"xo..", "oo..", "oooo", "oooo"},
       {"oo..", "oo..", "oooo", "xooo"},
       2, false},
      {"a shape without symmetry: its mirror image is another position",
       {"oooo", "oo..", "o..."},
       {"xooo", "oo..", "o..."},
       {"ooox", "oo..", "o..."},
       1, false},
      {"a shape without symmetry: the same position",
       {"oooo", "oo..", "o..."},
       {"xoxo", "ox..", "o..."},
       {"xoxo", "ox..", "o..."},
       1, true},
      {"a diamond: a quarter turn",
       {"..o..", ".ooo.", "ooooo", ".ooo.", "..o.."},
       {"..x..", ".xoo.", "ooooo", ".ooo.", "..o.."},
       {"..o..", ".oox.", "oooox", ".ooo.", "..o.."},
       8, true},
      {"a diamond: pegs side by side are not pegs in a diagonal",
       {"..o..", ".ooo.", "ooooo", ".ooo.", "..o.."},
       {"..x..", ".xoo.", "ooooo", ".ooo.", "..o.."},
       {"..x..", ".oxo.", "ooooo", ".ooo.", "..o.."},
       8, false},
      {"a diamond: the mirror across its middle row",
       {"..o..", ".ooo.", "ooooo", ".ooo.", "..o.."},
       {"..x..", ".xoo.", "ooooo", ".ooo.", "..o.."},
       {"..o..", ".ooo.", "ooooo", ".xoo.", "..x.."},
       8, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Away from the grid's corner: the symmetries are the board's, not the grid's.
    const Solver solver(text_grid(c.board, 5, 3), Level::Puzzle, size_t(1) << 16);
    EXPECT_EQ(solver.symmetries(), c.symmetries);
    EXPECT_EQ(solver.same_up_to_symmetry(text_grid(c.a, 5, 3), text_grid(c.b, 5, 3)), c.same);
    EXPECT_EQ(solver.same_up_to_symmetry(text_grid(c.b, 5, 3), text_grid(c.a, 5, 3)), c.same);
  }
}

// A question answered in steps: no step visits more positions than its
// budget, each visits some while the answer is not known, and the answer and
// the work are those of the question answered at once.
TEST_F(Hint, StepsKeepToTheirBudget) {
  struct Case {
    const char *what;
    Grid board, position;
    Level level;
  };
  const Grid square = text_grid({"xxxxxxxxx", "xxxxxxxxx", "xxoxxxxxx", "xxxxxxxxx", "xxxxoxxxx", "xxxxxxxxx",
                                 "xxxxxxoxx", "xxxxxxxxx", "xxxxxxxxx"},
                                3, 3);
  const Case cases[] = {
      {"Full Cross with two holes", full_cross(), full_cross_with_holes({{3, 3}, {2, 0}}), Level::Puzzle},
      // Long enough for the search to start again and make its endgames.
      {"a dead Full Cross", full_cross(),
       full_cross_with_holes({{0, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {3, 6}, {4, 1}, {4, 3},
                              {4, 6}, {5, 2}, {5, 3}}),
       Level::Puzzle},
      {"a 9 x 9 square, to the work limit", square, square, Level::Strategy},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Solver at_once(c.board, c.level, size_t(4) << 20);
    at_once.set_work_limit(30000);
    ASSERT_TRUE(at_once.ask(c.position));
    const SolverAnswer whole = at_once.solve();
    ASSERT_NE(whole.verdict, Verdict::Thinking);
    if (c.level == Level::Puzzle) {
      EXPECT_EQ(pegs_after(c.position, whole.line, Level::Puzzle), whole.verdict == Verdict::Jump ? 1 : -1);
    }
    EXPECT_GT(at_once.work_done(), 1000) << "a question of many steps";
    for (long budget : {1L, 7L, 500L}) {
      SCOPED_TRACE("budget " + std::to_string(budget));
      Solver stepped(c.board, c.level, size_t(4) << 20);
      stepped.set_work_limit(30000);
      ASSERT_TRUE(stepped.ask(c.position));
      SolverAnswer a;
      long before = 0;
      int steps = 0;
      do {
        a = stepped.step(budget);
        const long spent = stepped.work_done() - before;
        before = stepped.work_done();
        ASSERT_LE(spent, budget);
        if (a.verdict == Verdict::Thinking) {
          ASSERT_GT(spent, 0);
        }
        ++steps;
      } while (a.verdict == Verdict::Thinking);
      EXPECT_GE(steps, at_once.work_done() / budget);
      EXPECT_EQ(a.verdict, whole.verdict);
      EXPECT_EQ(a.pegs_at_end, whole.pegs_at_end);
      EXPECT_EQ(a.line.size(), whole.line.size());
      EXPECT_EQ(stepped.work_done(), at_once.work_done());
    }
  }
}

}  // namespace

// Where the system gives no thread, the hint's search goes on in the
// frame's looks at the news, a share at a time: a strategy board's first
// answer comes, a line that plays legally to the pegs it claims. (How many
// looks it takes depends on the machine's speed: a share is a time.)
TEST_F(Hint, WithoutAThreadTheFramesSearchToAnAnswer) {
  const int board = 10;  // Large Square: a search of many frames
  const Grid opening = layout_of(board);
  testenv::NoThreads refused;
  HintThinker thinker(opening, Level::Strategy, HINT_TABLE_BYTES);
  ASSERT_TRUE(thinker.ask(opening, {}));
  std::optional<HintNews> news;
  int looks = 0;
  while (!(news = thinker.news()) && looks < 100000) ++looks;
  ASSERT_TRUE(news.has_value()) << "no answer from the frames' shares";
  ASSERT_EQ(news->answer.verdict, Verdict::Jump);
  Grid grid = opening;
  for (const Jump &j : news->answer.line) {
    ASSERT_TRUE(is_jump(grid, GRID_SIDE, j));
    make_jump(grid, GRID_SIDE, j);
  }
  EXPECT_EQ(count_pegs(grid, GRID_SIDE), news->answer.pegs_at_end) << "the line leaves what it claims";
  EXPECT_TRUE(pegs_apart(grid, GRID_SIDE)) << "the line plays to the end";
}
