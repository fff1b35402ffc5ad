// An unfinished game kept for its board, through the play screen's real
// loop: every way of leaving keeps it, opening the board again plays on
// from it (the pegs, the clock, the undo history, the hint asked), a line
// under the board says so, and PLAY AGAIN or the game's end drop it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "desktop/file_writes.h"
#include "screenkit/next.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/kept_game.h"
#include "screens/play/play_layout.h"
#include "screens/play/play_screen.h"
#include "tests/support/board_points.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"
#include "tests/support/stand_ins.h"
#include "tests/support/temp_folder.h"

namespace {

using State = ScriptedSeam::State;
using namespace testenv;  // cell_middle_x/y, PLAY_AWAY_X/Y, play_area_of

constexpr int SMALL_CROSS = 0;

Grid opening_of(int board) {
  Grid g = make_grid();
  load_layout(boards[board].layout, g);
  return g;
}

// The board's first jump from its opening.
Jump first_jump(int board) { return every_jump(opening_of(board), GRID_SIDE).front(); }

// A line of jumps down to one peg, found by trying them all (a small board).
bool winning_line(const Grid &grid, std::vector<Jump> &line) {
  if (count_pegs(grid, GRID_SIDE) == 1) return true;
  for (const Jump &j : every_jump(grid, GRID_SIDE)) {
    Grid next = grid;
    make_jump(next, GRID_SIDE, j);
    line.push_back(j);
    if (winning_line(next, line)) return true;
    line.pop_back();
  }
  return false;
}

ScriptedSeam &click_cell(ScriptedSeam &s, int row, int col) {
  return s.click(cell_middle_x(col), cell_middle_y(row)).move(PLAY_AWAY_X, PLAY_AWAY_Y);
}
ScriptedSeam &click_place(ScriptedSeam &s, PlayAction action) {
  const HotSpot a = play_area_of(action);
  return s.click((a.left + a.right) / 2, (a.top + a.bottom) / 2).move(PLAY_AWAY_X, PLAY_AWAY_Y);
}

class KeptGamesPlayed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_game(); }
  void SetUp() override { board_.emplace(); }
  void TearDown() override { board_.reset(); }

  // Plays Small Cross with `script`, its first jump made first at 20 s;
  // how the screen ended (nothing: still playing, or closed).
  std::optional<Next> play(const std::function<void(ScriptedSeam &)> &script, bool *closed = nullptr) {
    const Jump j = first_jump(SMALL_CROSS);
    ScriptedSeam s;
    s.move(PLAY_AWAY_X, PLAY_AWAY_Y).then([](State &) { set_clock_seconds(20); });
    click_cell(s, j.from_row, j.from_col);
    click_cell(s, j.to_row, j.to_col);
    script(s);
    std::optional<Next> next;
    try {
      next = run_play(testenv::frames(), SMALL_CROSS, kept_);
    } catch (const ScriptEnded &) {
    } catch (const WindowClosed &) {
      if (closed) *closed = true;
    }
    writes_.settle();
    return next;
  }

  std::optional<KeptGame> kept_now() { return kept_.take_up(SMALL_CROSS, opening_of(SMALL_CROSS)); }

  TempFolder folder_{"kept-games"};
  FileWrites writes_;
  KeptGames kept_{folder_.path() + "/hoplar", folder_.path(), writes_};
  std::optional<FreshBoard> board_;
};

struct Leaving {
  const char *what;
  std::function<void(ScriptedSeam &)> leave;
};

// However the board is left unfinished, the game is kept: the jump made,
// the clock as it stood, the jump there to take back.
TEST_F(KeptGamesPlayed, EveryWayOfLeavingKeepsTheGame) {
  const Leaving cases[] = {
      {"MENU", [](ScriptedSeam &s) { click_place(s, PlayAction::Menu); }},
      {"Esc", [](ScriptedSeam &s) { s.key_down(KEY_ESC, true).key_down(KEY_ESC, false); }},
      {"EXIT", [](ScriptedSeam &s) { click_place(s, PlayAction::Exit); }},
      {"the window closed", [](ScriptedSeam &s) { s.events({InputEvent::of(InputKind::Close)}); }},
  };
  for (const Leaving &c : cases) {
    SCOPED_TRACE(c.what);
    kept_.drop(SMALL_CROSS);
    bool closed = false;
    play(
        [&](ScriptedSeam &s) {
          s.then([](State &) { set_clock_seconds(33); });
          c.leave(s);
          s.idle(2);
        },
        &closed);
    const std::optional<KeptGame> kept = kept_now();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->seconds, 33);
    EXPECT_EQ(kept->history.size(), 1u);
    EXPECT_FALSE(kept->hinted);
    EXPECT_EQ(count_pegs(kept->now.grid, GRID_SIDE), count_pegs(opening_of(SMALL_CROSS), GRID_SIDE) - 1);
  }
}

// Opened again, the board plays on from the kept game: its pegs, its clock,
// its undo, the hint asked; a line under the board says so until the next
// jump. The game ends ranked as a hinted one.
TEST_F(KeptGamesPlayed, OpeningTheBoardAgainPlaysOn) {
  play([](ScriptedSeam &s) { s.type(KEY_H, 'h').idle(3).key_down(KEY_ESC, true).key_down(KEY_ESC, false); });
  ASSERT_TRUE(kept_now().has_value());

  const Jump j = first_jump(SMALL_CROSS);
  const HotSpot news{BOARD_AREA.left, BOARD_AREA.bottom + 1, 799, play_area_of(PlayAction::Menu).top - 1};
  bool jumped_peg_shown = false, after_undo_opening = false;
  int told = -1;
  int seconds_shown = -1;
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle().then([&](State &) {
    jumped_peg_shown = sprite_at(assets().back_buffer, assets().sprites.selected_peg, BOARD_X + CELL_PITCH * j.to_col,
                                 BOARD_Y + CELL_PITCH * j.to_row);
    seconds_shown = clock_seconds();
    told = count_colour(assets().back_buffer, news.left, news.top, news.right, news.bottom, MAROON_INK.rgb(), 60);
  });
  s.type(KEY_BACKSPACE, 8).idle().then([&](State &) {
    after_undo_opening = sprite_at(assets().back_buffer, assets().sprites.selected_peg,
                                   BOARD_X + CELL_PITCH * j.from_col, BOARD_Y + CELL_PITCH * j.from_row);
  });
  s.key_down(KEY_ESC, true).key_down(KEY_ESC, false).idle();
  EXPECT_EQ(run_play(testenv::frames(), SMALL_CROSS, kept_), Next::main_menu());
  EXPECT_TRUE(jumped_peg_shown) << "the kept pegs";
  EXPECT_GE(seconds_shown, 20) << "the kept clock";
  EXPECT_GT(told, 50) << "a line under the board says the game is played on";
  EXPECT_TRUE(after_undo_opening) << "the kept jump taken back";
  writes_.settle();
  const std::optional<KeptGame> kept = kept_now();
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(kept->hinted) << "the hint asked goes with the game";
  EXPECT_TRUE(kept->history.empty());
}

// PLAY AGAIN starts afresh and drops what was kept; so does the game's end.
TEST_F(KeptGamesPlayed, PlayAgainAndTheEndDropTheKeptGame) {
  EXPECT_EQ(play([](ScriptedSeam &s) { click_place(s, PlayAction::Restart).idle(); }), Next::play(SMALL_CROSS));
  EXPECT_FALSE(kept_now().has_value()) << "PLAY AGAIN";

  // Won from the kept game: the end drops it.
  play([](ScriptedSeam &s) { s.key_down(KEY_ESC, true).key_down(KEY_ESC, false).idle(); });
  const std::optional<KeptGame> kept = kept_now();
  ASSERT_TRUE(kept.has_value());
  std::vector<Jump> line;
  ASSERT_TRUE(winning_line(kept->now.grid, line)) << "Small Cross is still won from its first jump";
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle();
  for (const Jump &j : line) {
    click_cell(s, j.from_row, j.from_col);
    click_cell(s, j.to_row, j.to_col);
  }
  s.idle(2);
  const Next next = run_play(testenv::frames(), SMALL_CROSS, kept_);
  EXPECT_EQ(next.screen, Screen::Ranking);
  writes_.settle();
  EXPECT_FALSE(kept_now().has_value()) << "the game's end";
}

}  // namespace
