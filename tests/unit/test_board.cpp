// Board rules: hot spots of the play screen, move rules, end-of-game test
// and the decoding of layout pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "screens/play/board.h"
#include "screens/play/play_screen.h"
#include "screens/play/clock.h"
#include "screens/play/draw.h"
#include "screens/play/play_layout.h"
#include "tests/support/game_env.h"
#include "tests/support/place_points.h"
#include "tests/unit/grid_text.h"

namespace {

using gridtext::format;
using gridtext::parse;
using gridtext::with_cells;

// ---------------------------------------------------------------- hot spots

struct HitCase {
  int mx, my;
  PlayAction action;
  int row, col;  // for the board
};

TEST(PlayHit, ClickPositionsAgainstCellsAndButtons) {
  // The cells: each CELL_PITCH square from the board's corner is one cell.
  const int x0 = BOARD_X, y0 = BOARD_Y, pitch = CELL_PITCH;
  const HitCase cells[] = {
      {x0 - 1, y0 + 70, PlayAction::None, 0, 0},
      {x0, y0 + 70, PlayAction::Board, 3, 0},
      {x0, y0, PlayAction::Board, 0, 0},
      {x0 + pitch - 1, y0 + pitch - 1, PlayAction::Board, 0, 0},
      {x0 + pitch, y0 + pitch, PlayAction::Board, 1, 1},
      {x0 + 5 * pitch, y0 + 2 * pitch, PlayAction::Board, 2, 5},
      {BOARD_AREA.right, BOARD_AREA.bottom, PlayAction::Board, GRID_SIDE - 1, GRID_SIDE - 1},
      {BOARD_AREA.right + 1, y0 + 170, PlayAction::None, 0, 0},
      {x0 + 70, BOARD_AREA.bottom + 1, PlayAction::None, 0, 0},
      {x0 + 70, y0 - 1, PlayAction::None, 0, 0},
  };
  for (const HitCase &c : cells) {
    SCOPED_TRACE("click at " + std::to_string(c.mx) + "," + std::to_string(c.my));
    const PlayHit hit = play_hit(c.mx, c.my);
    EXPECT_EQ(hit.action, c.action);
    if (c.action == PlayAction::Board) {
      EXPECT_EQ(hit.row, c.row);
      EXPECT_EQ(hit.col, c.col);
    }
  }
  // Every other place, at its corners, and one pixel past each side (what
  // is there, or nothing).
  for (const PlayPlace &place : PLAY_PLACES) {
    if (place.action == PlayAction::Board) continue;
    const testenv::EdgePoints edges = testenv::edge_points(place.area);
    for (const testenv::Point &p : edges.inside)
      EXPECT_EQ(play_hit(p.x, p.y).action, place.action) << "inside at " << p.x << "," << p.y;
    for (const testenv::Point &p : edges.outside) {
      const PlayPlace *other = place_at(PLAY_PLACES, p.x, p.y);
      EXPECT_EQ(play_hit(p.x, p.y).action, other ? other->action : PlayAction::None) << "outside at " << p.x << "," << p.y;
    }
  }
}

// --------------------------------------------------------------- move rules

// The selection that a grid's text implies: the '@' cell, if any.
Selection selection_of(const Grid &g) {
  for (int r = 0; r < GRID_SIDE; ++r)
    for (int c = 0; c < GRID_SIDE; ++c)
      if (cell(g, r, c) == SELECTED_PEG) return Selection{1, r, c};
  return Selection{};
}

struct MoveCase {
  const char *what;
  std::vector<std::string> before;
  int row, col;
  std::vector<std::string> after;
  Move result;
};

TEST(MoveRules, EachRuleAndEveryRefusedClick) {
  const MoveCase cases[] = {
      {"select a peg", {"xxo"}, 0, 0, {"@xo"}, Move::Select},
      {"reselect another peg", {"@.x"}, 0, 2, {"x.@"}, Move::Reselect},
      {"reselect far away", {"@", ".", ".", "...x"}, 3, 3, {"x", ".", ".", "...@"}, Move::Reselect},
      {"jump rightwards", {"@xo"}, 0, 2, {"oo@"}, Move::Jump},
      {"jump leftwards", {"ox@"}, 0, 0, {"@oo"}, Move::Jump},
      {"jump downwards", {"@", "x", "o"}, 2, 0, {"o", "o", "@"}, Move::Jump},
      {"jump upwards", {".o", ".x", ".@"}, 0, 1, {".@", ".o", ".o"}, Move::Jump},
      {"jump keeps other pegs", {"x@xo", ".x..", ".o.."}, 0, 3, {"xoo@", ".x..", ".o.."}, Move::Jump},
      {"the selected peg itself", {"@xo"}, 0, 0, {"@xo"}, Move::None},
      {"hole with nothing selected", {"xxo"}, 0, 2, {"xxo"}, Move::None},
      {"off-board cell", {"@x."}, 0, 2, {"@x."}, Move::None},
      {"off-board cell, nothing selected", {"xx."}, 0, 2, {"xx."}, Move::None},
      {"hole next to the peg", {"@o"}, 0, 1, {"@o"}, Move::None},
      {"hole three cells away", {"@xxo"}, 0, 3, {"@xxo"}, Move::None},
      {"hole two away on a diagonal", {"@..", ".x.", "..o"}, 2, 2, {"@..", ".x.", "..o"}, Move::None},
      {"hole over a hole", {"@oo"}, 0, 2, {"@oo"}, Move::None},
      {"hole over an off-board cell", {"@.o"}, 0, 2, {"@.o"}, Move::None},
      {"hole over an off-board cell, upwards", {"o", ".", "@"}, 0, 0, {"o", ".", "@"}, Move::None},
  };
  for (const MoveCase &c : cases) {
    SCOPED_TRACE(c.what);
    Grid g = parse(c.before);
    Selection sel = selection_of(g);
    const Selection before = sel;
    EXPECT_EQ(apply_click(g, sel, c.row, c.col), c.result);
    EXPECT_EQ(format(g), format(parse(c.after)));
    const Selection want = c.result == Move::None ? before : selection_of(parse(c.after));
    EXPECT_EQ(sel.flag, want.flag);
    if (want.flag) {
      EXPECT_EQ(sel.row, want.row);
      EXPECT_EQ(sel.col, want.col);
    }
  }
}

TEST(MoveRules, JumpsAtTheGridsFarEdges) {
  // The last row and column: the jumped peg and the landing cell on the edge.
  Grid g = with_cells({{14, 12, PEG}, {14, 13, PEG}, {14, 14, HOLE}, {12, 14, HOLE}, {13, 14, PEG}});
  Selection sel;
  EXPECT_EQ(apply_click(g, sel, 14, 12), Move::Select);
  EXPECT_EQ(apply_click(g, sel, 14, 14), Move::Jump);
  EXPECT_EQ(apply_click(g, sel, 12, 14), Move::Jump);
  const Grid want = with_cells({{14, 12, HOLE}, {14, 13, HOLE}, {14, 14, HOLE}, {13, 14, HOLE}, {12, 14, SELECTED_PEG}});
  EXPECT_EQ(format(g), format(want));
}

TEST(MoveRules, ChainOfTwoJumpsKeepsOneSelectedPeg) {
  Grid g = parse({"xxoxo", "....."});
  Selection sel;
  EXPECT_EQ(apply_click(g, sel, 0, 0), Move::Select);
  EXPECT_EQ(apply_click(g, sel, 0, 2), Move::Jump);
  EXPECT_EQ(format(g), format(parse({"oo@xo"})));
  EXPECT_EQ(apply_click(g, sel, 0, 4), Move::Jump);
  EXPECT_EQ(format(g), format(parse({"oooo@"})));
  EXPECT_EQ(sel.flag, 1);
  EXPECT_EQ(sel.row, 0);
  EXPECT_EQ(sel.col, 4);
}

TEST(MoveRules, SelectionInvariantHoldsOverAMixedSequence) {
  Grid g = parse({"xxox", "x.xo", "oxxx"});
  Selection sel;
  const int clicks[][2] = {{0, 0}, {2, 3}, {1, 2}, {0, 0}, {0, 2}, {2, 0}, {1, 3}, {1, 0}, {0, 2}, {0, 3}, {2, 1}};
  for (const auto &k : clicks) {
    apply_click(g, sel, k[0], k[1]);
    int selected_cells = 0;
    for (int v : g) selected_cells += v == SELECTED_PEG;
    SCOPED_TRACE(format(g));
    ASSERT_EQ(sel.flag, 1);
    EXPECT_EQ(selected_cells, 1);
    EXPECT_EQ(cell(g, sel.row, sel.col), SELECTED_PEG);
  }
}

// The jumps as "r1 c1 r2 c2" lines, for readable failures.
std::string jump_lines(const std::vector<Jump> &jumps) {
  std::string out;
  for (const Jump &j : jumps)
    out += std::to_string(j.from_row) + " " + std::to_string(j.from_col) + " " + std::to_string(j.to_row) + " " +
           std::to_string(j.to_col) + "\n";
  return out;
}

struct JumpListCase {
  const char *what;
  Grid grid;
  std::vector<Jump> jumps;
};

// The solver's moves: every jump of a grid, once, and nothing else.
TEST(MoveRules, EveryJumpOfAGridInItsOrder) {
  const JumpListCase cases[] = {
      {"a peg's four jumps: right, left, down, up",
       parse({"..o..", "..x..", "oxxxo", "..x..", "..o.."}),
       {{2, 2, 2, 4}, {2, 2, 2, 0}, {2, 2, 4, 2}, {2, 2, 0, 2}}},
      {"the selected peg jumps", parse({"@xo", "x..", "o.."}), {{0, 0, 0, 2}, {0, 0, 2, 0}}},
      {"a jump over the selected peg", parse({"x@o"}), {{0, 0, 0, 2}}},
      {"pegs row by row, each left to right", parse({"oxx", "xxo"}), {{0, 2, 0, 0}, {1, 0, 1, 2}}},
      {"none over a hole or an off-board cell, none into a peg or off the board",
       parse({"xox.o", "xx.xx", "x"}),
       {}},
      {"at the far edges, none around them",
       with_cells({{14, 12, PEG}, {14, 13, PEG}, {14, 14, HOLE}, {3, 13, PEG}, {3, 14, PEG}, {4, 0, HOLE}}),
       {{14, 12, 14, 14}}},
  };
  for (const JumpListCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(jump_lines(every_jump(c.grid, GRID_SIDE)), jump_lines(c.jumps));
  }
}

// ----------------------------------------------------------- end of game

struct EndCase {
  const char *what;
  int board;
  std::vector<std::string> rows;
  bool over;
  int pegs_left;  // of the finished game: 1 on a puzzle, the pegs on a strategy board
};

const EndCase END_CASES[] = {
    {"puzzle, two pegs, one selected", 0, {"@.x"}, false, 0},
    {"puzzle, last peg selected", 3, {"@oo"}, true, 1},
    {"puzzle, one peg not yet selected", 0, {"x"}, false, 0},
    {"puzzle, stuck with several pegs", 7, {"x.x", "...", "x.x"}, false, 0},
    {"puzzle, no pegs at all", 0, {"ooo"}, true, 1},
    {"strategy, row 0 columns 0 and 2", 8, {"x.x"}, true, 2},
    {"strategy, diagonal pegs", 12, {"x.", ".x"}, true, 2},
    {"strategy, neighbours in a row", 8, {"xx"}, false, 0},
    {"strategy, neighbours in a column", 9, {"..", ".x", ".x"}, false, 0},
    {"strategy, selected peg counts", 10, {"@x"}, false, 0},
    {"strategy, selected peg alone", 10, {"@.x", "..o"}, true, 2},
    {"strategy, stuck neighbours", 11, {"xx.", "...", "..x"}, false, 0},
    {"strategy, no pegs at all goes on", 8, {"oo"}, false, 0},
};

// ---------------------------------------------------------------- the keyboard's cell cursor

struct CursorCase {
  const char *what;
  int row, col, drow, dcol;
  bool moved;
  int to_row, to_col;
};

TEST(CursorStep, OneCellOnTheBoardPassingOverOffBoardCells) {
  // A ring with a gap: row 1 has cells at columns 0 and 4 only.
  const Grid g = parse({
      "xxoxx",
      "o...x",
      "x.@.o",
      "xxxx.",
  });
  const CursorCase cases[] = {
      {"right along a full row", 0, 0, 0, 1, true, 0, 1},
      {"right over the off-board gap", 1, 0, 0, 1, true, 1, 4},
      {"left over the gap", 1, 4, 0, -1, true, 1, 0},
      {"down over an off-board cell", 0, 2, 1, 0, true, 2, 2},
      {"up from the selected peg over the gap", 2, 2, -1, 0, true, 0, 2},
      {"down off the board's last cell in the column stays", 2, 4, 1, 0, false, 2, 4},
      {"left at the grid's edge stays", 2, 0, 0, -1, false, 2, 0},
      {"up at the grid's edge stays", 0, 3, -1, 0, false, 0, 3},
      {"right past the last cell of the row stays", 3, 3, 0, 1, false, 3, 3},
      {"from an off-board cell to the next board cell", 1, 2, 0, 1, true, 1, 4},
  };
  for (const CursorCase &c : cases) {
    SCOPED_TRACE(c.what);
    int row = c.row, col = c.col;
    EXPECT_EQ(step_on_board(g, GRID_SIDE, row, col, c.drow, c.dcol), c.moved);
    EXPECT_EQ(row, c.to_row);
    EXPECT_EQ(col, c.to_col);
  }
}

TEST(CursorStep, StopsAtTheFifteenByFifteenGridsFarEdge) {
  const Grid g = with_cells({{14, 13, PEG}, {14, 14, HOLE}, {7, 14, PEG}});
  int row = 14, col = 13;
  EXPECT_TRUE(step_on_board(g, GRID_SIDE, row, col, 0, 1));
  EXPECT_EQ(col, 14);
  EXPECT_FALSE(step_on_board(g, GRID_SIDE, row, col, 0, 1));
  EXPECT_FALSE(step_on_board(g, GRID_SIDE, row, col, 1, 0));
  EXPECT_TRUE(step_on_board(g, GRID_SIDE, row, col, -1, 0));
  EXPECT_EQ(row, 7);
}

// The game ends as a value: its board, the seconds it took and the pegs
// left; a grid still in play gives none. The solver stops by game_over, so
// the two must agree on every grid.
TEST(GameEnd, PuzzleAndStrategyRules) {
  for (const EndCase &c : END_CASES) {
    SCOPED_TRACE(c.what);
    const std::optional<FinishedGame> game = finished_game(parse(c.rows), c.board, 4321);
    ASSERT_EQ(game.has_value(), c.over);
    if (c.over) {
      EXPECT_EQ(*game, (FinishedGame{c.board, 4321, c.pegs_left, ""}));
    }
    const Level level = is_strategy(c.board) ? Level::Strategy : Level::Puzzle;
    EXPECT_EQ(game_over(parse(c.rows), GRID_SIDE, level), c.over);
  }
}

// The clock's minutes counter itself: clock_minutes caps it by the seconds
// it is given, and no count of seconds is larger than this.
int minutes_counter() { return clock_minutes(std::numeric_limits<int>::max()); }

// The clock as the timer drives it: the program has run for `before` seconds
// when the board starts (the play screen resets the clock), then the game
// lasts `game` seconds. Its time is its length, whatever the moment it began,
// and the minutes never run ahead of the seconds on the way.
TEST(GameEnd, GameTimeIsTheGamesLengthWhateverItsStart) {
  struct ClockCase {
    int before, game;
  };
  const ClockCase cases[] = {{0, 47}, {48, 19}, {50, 75}, {59, 60}, {61, 59}, {3599, 3661}, {7, 0}};
  for (const ClockCase &c : cases) {
    SCOPED_TRACE("started at " + std::to_string(c.before) + " s, lasted " + std::to_string(c.game) + " s");
    reset_clock();
    for (int i = 0; i < c.before; ++i) tick_clock_second();
    EXPECT_EQ(minutes_counter(), c.before / 60);
    reset_clock();
    EXPECT_EQ(clock_seconds(), 0);
    EXPECT_EQ(minutes_counter(), 0);
    for (int i = 0; i < c.game; ++i) {
      tick_clock_second();
      ASSERT_EQ(minutes_counter(), (i + 1) / 60) << "after " << i + 1 << " s";
    }
    const std::optional<FinishedGame> game = finished_game(parse({"@"}), 0, clock_seconds());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->seconds, c.game) << "the time the ranking stores";
    EXPECT_EQ(clock_hours(clock_seconds()), c.game / 3600);
  }
}

// Right after a reset a tick still under way may put back the old minutes;
// the clock never shows them (nor gives the board up for them), and the next
// tick puts them right.
TEST(GameEnd, StaleMinutesAfterAResetNeverCount) {
  // A tick that read ten hours' worth of seconds writes its minutes after
  // the reset has set the seconds to zero; five seconds go by.
  set_clock_seconds(36000);
  follow_clock_minutes();
  set_clock_seconds(5);
  ASSERT_EQ(minutes_counter(), 600);
  EXPECT_EQ(clock_minutes(clock_seconds()), 0);
  EXPECT_EQ(clock_hours(clock_seconds()), 0);
  const std::optional<FinishedGame> game = finished_game(parse({"x"}), 8, clock_seconds());
  ASSERT_TRUE(game);
  EXPECT_EQ(game->seconds, 5);
  tick_clock_second();
  EXPECT_EQ(clock_seconds(), 6);
  EXPECT_EQ(minutes_counter(), 0);
  reset_clock();
}

TEST(GameEnd, NeighboursDoNotWrapAroundTheGridsEdges) {
  // (3,14) and (4,0) are next to each other in memory but not on the board.
  const Grid g = with_cells({{3, 14, PEG}, {4, 0, PEG}, {14, 14, PEG}, {14, 12, SELECTED_PEG}, {0, 7, PEG}});
  const std::optional<FinishedGame> game = finished_game(g, 8, 0);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->pegs_left, 5);
}

// ------------------------------------------------------- layout pictures

class LayoutPicture : public ::testing::Test {
 protected:
  void SetUp() override { testenv::start_allegro(); }

  // Saves a w x h picture filled with `fill` after `paint` has drawn on it.
  template <class Paint>
  std::string write_bmp(const char *name, int w, int h, int fill, Paint paint) {
    BITMAP *pic = create_bitmap(w, h);
    clear_to_color(pic, fill);
    paint(pic);
    const std::string path = dir_ + "/" + name;
    EXPECT_EQ(save_bitmap(path.c_str(), pic, nullptr), 0);
    destroy_bitmap(pic);
    return path;
  }

  const testenv::TempFolder tmp_{"layout"};
  const std::string dir_ = tmp_.path();
};

TEST_F(LayoutPicture, ExactColoursOnly) {
  const std::string path = write_bmp("colours.bmp", 15, 15, makecol(255, 255, 255), [](BITMAP *pic) {
    putpixel(pic, 3, 7, makecol(255, 0, 0));  // hole, row 7 column 3
    putpixel(pic, 0, 0, makecol(0, 0, 0));
    putpixel(pic, 14, 14, makecol(0, 0, 0));
    putpixel(pic, 14, 0, makecol(255, 0, 0));  // column 14 of row 0
    putpixel(pic, 5, 1, makecol(254, 0, 0));
    putpixel(pic, 6, 1, makecol(0, 0, 1));
    putpixel(pic, 7, 1, makecol(0, 0, 255));
    putpixel(pic, 8, 1, makecol(1, 0, 0));
    putpixel(pic, 9, 1, makecol(255, 0, 1));
    putpixel(pic, 10, 1, makecol(255, 0, 255));
  });
  Grid g = make_grid();
  std::fill(g.begin(), g.end(), SELECTED_PEG);  // every cell must be written
  ASSERT_TRUE(load_layout(path.c_str(), g));
  const Grid want = with_cells({{7, 3, HOLE}, {0, 0, PEG}, {14, 14, PEG}, {0, 14, HOLE}});
  EXPECT_EQ(format(g), format(want));
}

TEST_F(LayoutPicture, SmallerPictureLeavesTheRestOffBoard) {
  const std::string path = write_bmp("small.bmp", 10, 10, makecol(0, 0, 0), [](BITMAP *pic) {
    putpixel(pic, 9, 0, makecol(255, 0, 0));
  });
  Grid g = make_grid();
  std::fill(g.begin(), g.end(), PEG);
  ASSERT_TRUE(load_layout(path.c_str(), g));
  for (int row = 0; row < GRID_SIDE; ++row)
    for (int col = 0; col < GRID_SIDE; ++col) {
      const int want = row >= 10 || col >= 10 ? OFF_BOARD : row == 0 && col == 9 ? HOLE : PEG;
      ASSERT_EQ(cell(g, row, col), want) << "row " << row << " col " << col;
    }
}

TEST_F(LayoutPicture, LargerPictureCountsOnlyItsTopLeftCorner) {
  const std::string path = write_bmp("large.bmp", 20, 20, makecol(0, 0, 0), [](BITMAP *pic) {
    rectfill(pic, 0, 0, 14, 14, makecol(255, 0, 0));
    putpixel(pic, 2, 5, makecol(0, 0, 0));
  });
  Grid g = make_grid();
  ASSERT_TRUE(load_layout(path.c_str(), g));
  Grid want = make_grid();
  std::fill(want.begin(), want.end(), HOLE);
  cell(want, 5, 2) = PEG;
  EXPECT_EQ(format(g), format(want));
}

TEST_F(LayoutPicture, MissingPictureLeavesTheGridAlone) {
  Grid g = parse({"xo@"});
  const Grid before = g;
  EXPECT_FALSE(load_layout((dir_ + "/nothere.bmp").c_str(), g));
  EXPECT_EQ(g, before);
}

}  // namespace
