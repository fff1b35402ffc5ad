// The solver's answers played on the game itself: every jump it prints is
// clicked as the play screen clicks it (apply_click), and the game's own
// end of a game (finished_game) must end the game at its last jump and not
// before, on every board of the catalogue and on small layouts made here.
#ifdef HOPLAR_SOLVER
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "kits/files.h"
#include "screens/play/board.h"
#include "screens/play/solver.h"
#include "tests/support/game_env.h"
#include "tests/support/solver_run.h"
#include "tests/unit/grid_text.h"
#include "tools/solver/table_maker.h"

namespace {

using gridtext::format;

// A board index of each level, for the small layouts.
constexpr int A_PUZZLE = 0;
constexpr int A_STRATEGY = LAST_PUZZLE_BOARD + 1;

testenv::SolverRun solve(const std::string &layout, bool strategy) {
  std::vector<std::string> args;
  if (strategy) args.push_back("--strategy");
  args.push_back(layout);
  return testenv::run_solver(HOPLAR_SOLVER, args);
}

// The solver's lines "r1 c1 r2 c2" as jumps; a line of any other shape fails.
std::vector<Jump> parse_jumps(const std::string &out) {
  std::vector<Jump> jumps;
  size_t at = 0;
  while (at < out.size()) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? out.size() : end + 1;
    Jump j{};
    char extra = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%d %d %d %d %c", &j.from_row, &j.from_col, &j.to_row, &j.to_col, &extra), 4)
        << "line \"" << line << "\"";
    jumps.push_back(j);
  }
  return jumps;
}

bool on_grid(int row, int col) { return row >= 0 && row < GRID_SIDE && col >= 0 && col < GRID_SIDE; }

int pegs_on(const Grid &g) { return static_cast<int>(std::count_if(g.begin(), g.end(), holds_peg)); }

// Pegs side by side in a row or a column, counted here on their own rather
// than by the rules the game and the solver share.
int neighbour_pairs(const Grid &g) {
  int pairs = 0;
  for (int r = 0; r < GRID_SIDE; ++r)
    for (int c = 0; c < GRID_SIDE; ++c) {
      if (cell(g, r, c) < PEG) continue;
      pairs += c + 1 < GRID_SIDE && cell(g, r, c + 1) >= PEG;
      pairs += r + 1 < GRID_SIDE && cell(g, r + 1, c) >= PEG;
    }
  return pairs;
}

// Plays `jumps` on `grid` for board `board` as the play screen does: a click
// on the peg, then on the hole, the end-of-game test after every click. The
// game must go on until the last click and end there (at once, when there
// are no jumps). Returns the finished game, if the last jump ended it.
std::optional<FinishedGame> play_to_the_end(int board, Grid &grid, const std::vector<Jump> &jumps) {
  constexpr int SECONDS = 77;  // the clock's reading, carried into the finished game
  Selection sel;
  for (size_t n = 0; n < jumps.size(); ++n) {
    const Jump &j = jumps[n];
    SCOPED_TRACE("jump " + std::to_string(n + 1) + " of " + std::to_string(jumps.size()));
    if (!on_grid(j.from_row, j.from_col) || !on_grid(j.to_row, j.to_col)) {
      ADD_FAILURE() << "a jump off the grid";
      return std::nullopt;
    }
    const Move pick = apply_click(grid, sel, j.from_row, j.from_col);
    // The peg is selected by this click, or already was as the last jumper.
    EXPECT_TRUE(pick == Move::Select || pick == Move::Reselect ||
                (pick == Move::None && sel.row == j.from_row && sel.col == j.from_col))
        << format(grid);
    EXPECT_FALSE(finished_game(grid, board, SECONDS)) << "over after picking the peg\n" << format(grid);
    if (apply_click(grid, sel, j.to_row, j.to_col) != Move::Jump) {
      ADD_FAILURE() << "not a jump on\n" << format(grid);
      return std::nullopt;
    }
    if (n + 1 < jumps.size()) {
      EXPECT_FALSE(finished_game(grid, board, SECONDS)) << "over before the last jump\n" << format(grid);
    }
  }
  const std::optional<FinishedGame> game = finished_game(grid, board, SECONDS);
  if (game) {
    EXPECT_EQ(game->board, board);
    EXPECT_EQ(game->seconds, SECONDS);
  }
  return game;
}

class Solver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_allegro(); }
  void SetUp() override {
    char tmpl[] = "/tmp/hoplar-solver-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  // A layout picture of the rows: 'x' a peg, 'o' a hole, '.' off the board.
  std::string write_layout(const std::vector<std::string> &rows) {
    size_t w = 1;
    for (const std::string &r : rows) w = std::max(w, r.size());
    BITMAP *pic = create_bitmap_ex(24, static_cast<int>(w), static_cast<int>(rows.size()));
    clear_to_color(pic, makecol24(255, 255, 255));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const char ch = rows[r][c];
        if (ch == 'x') putpixel(pic, int(c), int(r), makecol24(0, 0, 0));
        if (ch == 'o') putpixel(pic, int(c), int(r), makecol24(255, 0, 0));
      }
    const std::string path = dir_ + "/layout" + std::to_string(++written_) + ".bmp";
    EXPECT_EQ(save_bitmap(path.c_str(), pic, nullptr), 0);
    destroy_bitmap(pic);
    return path;
  }

  std::string dir_;
  int written_ = 0;
};

// Every board of the catalogue, each by its own level: the puzzles down to
// one peg, the strategy boards to pegs of which no two are neighbours.
TEST_F(Solver, EndsEveryBoardOfTheCatalogueByTheGamesOwnTest) {
  for (int board = 0; board < BOARD_COUNT; ++board) {
    SCOPED_TRACE(boards[board].name);
    Grid g = make_grid();
    ASSERT_TRUE(load_layout((testenv::game_dir() + "/" + boards[board].layout).c_str(), g));
    const int start = pegs_on(g);
    const testenv::SolverRun run = solve(testenv::game_dir() + "/" + boards[board].layout, is_strategy(board));
    ASSERT_EQ(run.status, 0);
    const std::vector<Jump> jumps = parse_jumps(run.out);
    ASSERT_FALSE(jumps.empty()) << "every board starts with neighbours to take";
    const std::optional<FinishedGame> game = play_to_the_end(board, g, jumps);
    EXPECT_EQ(pegs_on(g), start - static_cast<int>(jumps.size())) << "one peg taken a jump";
    ASSERT_TRUE(game) << "the solver's last jump did not end the game\n" << format(g);
    if (is_strategy(board)) {
      EXPECT_GT(game->pegs_left, 0);
      EXPECT_EQ(neighbour_pairs(g), 0) << format(g);
      EXPECT_EQ(game->pegs_left, pegs_on(g));
    } else {
      EXPECT_EQ(game->pegs_left, 1);
      EXPECT_EQ(pegs_on(g), 1);
    }
  }
}

struct SmallLayout {
  const char *what;
  std::vector<std::string> rows;
  bool strategy;
  int status;  // 0 an ending, 1 none
};

// Layouts of a row or two, each level: endings found only after a way that
// led nowhere, a board over before any jump, and boards with no ending.
TEST_F(Solver, SmallLayoutsOfEitherLevel) {
  const SmallLayout cases[] = {
      {"puzzle: the first jump strands two pegs, the other way wins", {"xoxxo"}, false, 0},
      {"strategy: the first jump already leaves the pegs apart", {"xoxxo"}, true, 0},
      {"strategy: a dead end with neighbours, then another way", {"oxxo", ".xxo"}, true, 0},
      {"puzzle: the same layout has no single-peg ending", {"oxxo", ".xxo"}, false, 1},
      {"strategy: over before any jump", {"xox"}, true, 0},
      {"puzzle: two pegs apart, no jump", {"xox"}, false, 1},
      {"strategy: neighbours with nowhere to jump", {"xx"}, true, 1},
      {"strategy: no peg at all is no ending", {"ooo"}, true, 1},
      {"puzzle: no peg at all", {"ooo"}, false, 1},
  };
  for (const SmallLayout &c : cases) {
    SCOPED_TRACE(c.what);
    const testenv::SolverRun run = solve(write_layout(c.rows), c.strategy);
    ASSERT_EQ(run.status, c.status);
    if (c.status != 0) {
      EXPECT_EQ(run.out, "");
      continue;
    }
    Grid g = gridtext::parse(c.rows);
    EXPECT_TRUE(play_to_the_end(c.strategy ? A_STRATEGY : A_PUZZLE, g, parse_jumps(run.out))) << format(g);
  }
}

TEST_F(Solver, WrongCommandLinesAndUnreadableLayouts) {
  const std::string layout = write_layout({"xxo"});
  ASSERT_EQ(solve(layout, true).status, 0);
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"--strategy"},
      {"--puzzle", layout},
      {layout, layout},
      {"--strategy", layout, layout},
      {"--strategy", dir_ + "/missing.bmp"},
  };
  for (const std::vector<std::string> &args : wrong) {
    std::string line;
    for (const std::string &a : args) line += " " + a;
    SCOPED_TRACE("hoplar_solver" + line);
    const testenv::SolverRun run = testenv::run_solver(HOPLAR_SOLVER, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
  }
}

// --winnable-table writes the puzzle's table, as its maker makes it, and
// nothing when it cannot: a layout of more than 64 cells, one that cannot be read,
// a folder that is not there (no half-written file is left either way).
TEST_F(Solver, WritesTheTableOfWinnablePositions) {
  const std::string small_cross = testenv::game_dir() + "/" + boards[0].layout;
  const std::string table = dir_ + "/small.hints";
  ASSERT_EQ(testenv::run_solver(HOPLAR_SOLVER, {"--winnable-table", small_cross, table}).status, 0);
  std::string written;
  ASSERT_EQ(read_bounded(table.c_str(), 1 << 20, written), FileRead::Whole);
  Grid opening = make_grid();
  ASSERT_TRUE(load_layout(small_cross.c_str(), opening));
  EXPECT_EQ(written, make_winnable_table(opening));

  const std::string large_square = testenv::game_dir() + "/" + boards[A_STRATEGY + 2].layout;  // 81 cells
  const std::vector<std::vector<std::string>> refused = {
      {"--winnable-table", large_square, dir_ + "/square.hints"},
      {"--winnable-table", dir_ + "/missing.bmp", dir_ + "/missing.hints"},
      {"--winnable-table", small_cross, dir_ + "/no-such-folder/small.hints"},
  };
  for (const std::vector<std::string> &args : refused) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    EXPECT_EQ(testenv::run_solver(HOPLAR_SOLVER, args).status, 2);
    EXPECT_NE(access(args[2].c_str(), F_OK), 0);
    EXPECT_NE(access((args[2] + ".part").c_str(), F_OK), 0);
  }
}

}  // namespace
#endif
