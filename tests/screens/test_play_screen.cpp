// The play screen's real loop with a scripted player: its ways out, the
// clock's limit, a missing layout, moves as drawn, a game to its end, and
// the frame skeleton as this screen shows it (an idle frame draws and sends
// nothing; Esc belongs to the screen it was pressed on).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kits/weblink.h"
#include "screens/menu/menu.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/draw.h"
#include "assets/catalogue.h"
#include "assets/resources.h"
#include "display/present.h"
#include "screens/play/play_screen.h"
#include "screenkit/next.h"
#include "tests/support/board_points.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"
#include "tests/support/stand_ins.h"

namespace {

using testenv::sprite_at;

constexpr int AWAY_X = 790, AWAY_Y = 590;  // a mouse position that hits nothing
constexpr int PLUS = 1;

int cell_x(int col) { return BOARD_X + CELL_PITCH * col; }
int cell_y(int row) { return BOARD_Y + CELL_PITCH * row; }

// Sets the clock's counters as the timer would have them: `minutes` in the
// minutes counter, `seconds` in the seconds counter.
void set_clock(int seconds, int minutes) {
  set_clock_seconds(minutes * SECONDS_PER_MINUTE);
  follow_clock_minutes();
  set_clock_seconds(seconds);
}

class PlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    set_clock(0, 0);
  }
  void TearDown() override { reset_clock(); }

  static std::string write_layout(const std::vector<std::string> &rows) { return testenv::write_layout(rows); }

  static ScriptedSeam &click_cell(ScriptedSeam &seam, int row, int col) {
    return seam.click(cell_x(col) + 10, cell_y(row) + 10);
  }

  static bool clock_reads_zero() {
    for (int slot : {CLOCK_HOURS, CLOCK_MIN_TENS, CLOCK_MIN_UNITS, CLOCK_SEC_TENS, CLOCK_SEC_UNITS})
      if (!sprite_at(assets().back_buffer, assets().sprites.clock_digits[0], CLOCK_X + CLOCK_OFFSETS[slot], CLOCK_Y))
        return false;
    return true;
  }
};

// A copy of what the buffer shows now.
BITMAP *snapshot() {
  BITMAP *copy = create_bitmap(800, 600);
  blit(assets().back_buffer, copy, 0, 0, 0, 0, 800, 600);
  return copy;
}

// Esc held leaves when it comes up, so the main menu, which Esc ends, shown
// next, never sees it, and ends only at a new press.
TEST_F(PlayScreen, EscHeldLeavesForTheMenuWhenLetGoAndTheMenuDoesNotTakeItAgain) {
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false).idle();
  seam.key_down(KEY_ESC, true).idle();  // step 6: a new press
  EXPECT_EQ(run_play(testenv::frames(), PLUS), Next::main_menu());
  EXPECT_EQ(seam.step(), 4) << "left when Esc came up";
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  EXPECT_EQ(seam.step(), 6) << "the menu ended before the new press";
}

// Esc pressed and let go between two frames is seen, once: the play screen
// leaves for the main menu, and the menu run right after does not end from
// the same press (it does from the next).
TEST_F(PlayScreen, EscTappedBetweenFramesLeavesOnceForTheMenu) {
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).idle().tap_key(KEY_ESC).idle(3);  // steps 0 to 5
  seam.tap_key(KEY_ESC).idle();                              // step 6
  EXPECT_EQ(run_play(testenv::frames(), PLUS), Next::main_menu());
  EXPECT_EQ(seam.step(), 2) << "left at the frame after the tap";
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  EXPECT_EQ(seam.step(), 6) << "the menu ended before the second tap";
}

struct ButtonCase {
  int press_x, press_y, release_x, release_y;
  Next next;
};

TEST_F(PlayScreen, ButtonsActAtTheReleaseWhereThePressBegan) {
  const HotSpot menu = testenv::play_area_of(PlayAction::Menu), exit = testenv::play_area_of(PlayAction::Exit),
                restart = testenv::play_area_of(PlayAction::Restart);
  const ButtonCase cases[] = {
      {menu.left, menu.top, menu.left, menu.top, Next::main_menu()},
      {menu.right, menu.bottom, menu.right, menu.bottom, Next::main_menu()},
      {menu.left, menu.top, 300, 300, Next::main_menu()},
      {exit.left, exit.top, exit.left, exit.top, Next::exit(1)},
      {exit.right, exit.bottom, exit.right, exit.bottom, Next::exit(1)},
      {restart.left, restart.top, restart.left, restart.top, Next::play(PLUS)},
      {restart.right, restart.bottom, 10, 10, Next::play(PLUS)},
  };
  for (const ButtonCase &c : cases) {
    SCOPED_TRACE("press at " + std::to_string(c.press_x) + "," + std::to_string(c.press_y));
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).press(c.press_x, c.press_y).release_at(c.release_x, c.release_y);
    EXPECT_EQ(run_play(testenv::frames(), PLUS), c.next);
    EXPECT_EQ(seam.step(), 2) << "acted at the release";
    EXPECT_NE(assets().sprites.exit_button, nullptr);  // nothing freed on the way out
  }
}

TEST_F(PlayScreen, ClicksBesideTheButtonsLeaveTheScreenRunning) {
  // One pixel past each side of every button, where no place is.
  std::vector<testenv::Point> misses;
  for (const PlayPlace &place : PLAY_PLACES)
    if (place.picture)
      for (const testenv::Point &p : testenv::edge_points(place.area).outside)
        if (!place_at(PLAY_PLACES, p.x, p.y)) misses.push_back(p);
  ASSERT_FALSE(misses.empty());
  for (const testenv::Point &m : misses) {
    SCOPED_TRACE("click at " + std::to_string(m.x) + "," + std::to_string(m.y));
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).click(m.x, m.y).idle(2);
    EXPECT_THROW(run_play(testenv::frames(), PLUS), ScriptEnded);  // still running
  }
}

TEST_F(PlayScreen, WebLinkOpensTheSiteAndTheScreenGoesOn) {
  testenv::BrowserStub browser;
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).click(17, 17).idle().click(16, 17).idle().click(170, 31).idle().click(170, 30).idle();
  seam.click(100, 545);
  EXPECT_EQ(run_play(testenv::frames(), PLUS), Next::main_menu());  // the screen went on after the links
  const std::string want = web_address() + "\n" + web_address() + "\n";
  EXPECT_EQ(browser.calls(2), want);  // (17,17) and (170,30) only
}

// Finds a jump on a fresh layout: a peg, a peg next to it and a hole beyond.
bool find_jump(const Grid &g, int &r1, int &c1, int &r2, int &c2) {
  const int dirs[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int row = 0; row < GRID_SIDE; ++row)
    for (int col = 0; col < GRID_SIDE; ++col)
      for (const auto &d : dirs) {
        const int mr = row + d[0], mc = col + d[1], er = row + 2 * d[0], ec = col + 2 * d[1];
        if (er < 0 || ec < 0 || er >= GRID_SIDE || ec >= GRID_SIDE) continue;
        if (cell(g, row, col) == PEG && cell(g, mr, mc) == PEG && cell(g, er, ec) == HOLE) {
          r1 = row, c1 = col, r2 = er, c2 = ec;
          return true;
        }
      }
  return false;
}

TEST_F(PlayScreen, RestartStartsTheBoardAfresh) {
  Grid g = make_grid();
  ASSERT_TRUE(load_layout(boards[PLUS].layout, g));
  int r1, c1, r2, c2;
  ASSERT_TRUE(find_jump(g, r1, c1, r2, c2));

  BITMAP *fresh = nullptr;
  int changed_cells = 0;
  {
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).then([&](ScriptedSeam::State &) { fresh = snapshot(); });
    click_cell(seam, r1, c1);
    click_cell(seam, r2, c2).move(AWAY_X, AWAY_Y);
    seam.then([&](ScriptedSeam::State &) {
      changed_cells = testenv::diff_pixels(fresh, assets().back_buffer, 230, 130, 529, 429);
      set_clock(185, 3);
    });
    seam.click(700, 545);
    EXPECT_EQ(run_play(testenv::frames(), PLUS), Next::play(PLUS));
  }
  ASSERT_NE(fresh, nullptr);
  EXPECT_GT(changed_cells, 0);  // the jump was made before the restart

  // The dispatcher opens the board again; the clock reads zero whatever
  // the counters held.
  set_clock(4270, 70);
  {
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).then([&](ScriptedSeam::State &) {
      EXPECT_EQ(testenv::diff_pixels(fresh, assets().back_buffer, 230, 130, 529, 429), 0);
      EXPECT_TRUE(clock_reads_zero());
    });
    EXPECT_THROW(run_play(testenv::frames(), PLUS), ScriptEnded);
  }
  destroy_bitmap(fresh);
}

TEST_F(PlayScreen, TenHoursOnTheClockGoesBackToTheMenu) {
  const int marker = makecol(1, 2, 3);
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).then([](ScriptedSeam::State &) { set_clock(35999, 599); });
  seam.then([&](ScriptedSeam::State &) {
    EXPECT_TRUE(sprite_at(assets().back_buffer, assets().sprites.clock_digits[9], CLOCK_X + CLOCK_OFFSETS[CLOCK_HOURS],
                          CLOCK_Y));
    set_clock(36000, 600);
    clear_to_color(screen, marker);
    forget_shown_frame(testenv::display());  // drawn on behind the copy's back
  });
  EXPECT_EQ(run_play(testenv::frames(), PLUS), Next::main_menu());
  EXPECT_EQ(seam.pauses(), 2);
  EXPECT_EQ(getpixel(screen, 400, 300), marker);  // the last frame was not shown
}

TEST_F(PlayScreen, MissingLayoutShowsTheMessageAndGoesBackToTheMenu) {
  ScriptedSeam seam;
  seam.idle(3);
  set_clock(42, 0);
  testing::internal::CaptureStdout();
  const Next next = run_play_layout(testenv::frames(), 4, "images/nothere.bmp");
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(next, Next::main_menu());
  EXPECT_NE(said.find("Couldn't load images/nothere.bmp!"), std::string::npos) << said;
  EXPECT_EQ(seam.pauses(), 0);  // no frame of a game on an empty board
  EXPECT_EQ(clock_seconds(), 42) << "the clock was reset for a board never shown";
}

TEST_F(PlayScreen, DamagedLayoutShowsTheMessageAndGoesBackToTheMenu) {
  // The board's own picture with its size changed in the header: negative,
  // zero and huge sizes once crashed the picture reader or ate gigabytes.
  std::ifstream in(testenv::game_dir() + "/" + boards[PLUS].layout, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 26u);
  struct Size {
    const char *what;
    uint32_t width, height;
  };
  const Size sizes[] = {{"negative width", 0xFFFFFFF1, 15}, {"negative height", 15, 0xFFFFFFF1},
                        {"zero width", 0, 15},              {"zero height", 15, 0},
                        {"huge width", 0x7FFFFFFF, 15},     {"huge both", 0x40000000, 0x40000000}};
  for (const Size &sz : sizes) {
    SCOPED_TRACE(sz.what);
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) {
      bytes[18 + i] = char((sz.width >> (8 * i)) & 0xff);
      bytes[22 + i] = char((sz.height >> (8 * i)) & 0xff);
    }
    std::ofstream("damaged.bmp", std::ios::binary | std::ios::trunc) << bytes;
    ScriptedSeam seam;
    seam.idle(3);
    testing::internal::CaptureStdout();
    const Next next = run_play_layout(testenv::frames(), PLUS, "damaged.bmp");
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(next, Next::main_menu());
    EXPECT_NE(said.find("Couldn't load damaged.bmp!"), std::string::npos) << said;
    EXPECT_EQ(seam.pauses(), 0);
  }
}

// Swaps the pointer for an invisible one so every cell can be checked in the
// very frame that handled a click.
class PlayScreenMoves : public PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    pointer_.emplace();
  }
  void TearDown() override {
    pointer_.reset();
    PlayScreen::TearDown();
  }
  std::optional<InvisiblePointer> pointer_;
};

// Whether `target` shows the sprite `which` on the cell.
bool shows(BITMAP *target, BITMAP *Sprites::*which, int row, int col) {
  return sprite_at(target, assets().sprites.*which, cell_x(col), cell_y(row));
}
constexpr BITMAP *Sprites::*HOLE_SPRITE = &Sprites::hole;
constexpr BITMAP *Sprites::*PEG_SPRITE = &Sprites::peg;
constexpr BITMAP *Sprites::*SELECTED_SPRITE = &Sprites::selected_peg;

TEST_F(PlayScreenMoves, SelectReselectAndJumpAsDrawn) {
  const std::string path = write_layout({"xxo", "", "", "", "", ".....x"});
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y);
  click_cell(seam, 0, 0).then([](ScriptedSeam::State &) {
    EXPECT_TRUE(shows(assets().back_buffer, SELECTED_SPRITE, 0, 0));
    EXPECT_TRUE(shows(assets().back_buffer, PEG_SPRITE, 0, 1));
    EXPECT_TRUE(shows(assets().back_buffer, HOLE_SPRITE, 0, 2));
    EXPECT_TRUE(shows(assets().back_buffer, PEG_SPRITE, 5, 5));
  });
  click_cell(seam, 5, 5).then([](ScriptedSeam::State &) {
    EXPECT_TRUE(shows(assets().back_buffer, SELECTED_SPRITE, 5, 5));
    EXPECT_TRUE(shows(assets().back_buffer, PEG_SPRITE, 0, 0));  // the earlier peg, plain again
  });
  click_cell(seam, 0, 0);
  click_cell(seam, 0, 2).then([](ScriptedSeam::State &) {
    for (BITMAP *target : {assets().back_buffer, screen}) {
      EXPECT_TRUE(shows(target, SELECTED_SPRITE, 0, 2));
      EXPECT_TRUE(shows(target, HOLE_SPRITE, 0, 0));
      EXPECT_TRUE(shows(target, HOLE_SPRITE, 0, 1));
      EXPECT_TRUE(shows(target, PEG_SPRITE, 5, 5));
    }
  });
  EXPECT_THROW(run_play_layout(testenv::frames(), 0, path.c_str()), ScriptEnded);  // one peg besides the selected: not over
}

struct EndCase {
  const char *what;
  int board;
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> clicks;  // cells; only the last one ends the game
  int pegs_left;
};

TEST_F(PlayScreenMoves, GamesPlayedToTheEndGoToTheRanking) {
  const EndCase cases[] = {
      {"puzzle, last jump", 0, {"xxo", "ooo"}, {{0, 0}, {1, 1}, {0, 2}}, 1},
      {"puzzle, single peg selected", 5, {"x.o"}, {{0, 2}, {0, 1}, {0, 0}}, 1},
      {"strategy, first click on an off-board cell", 8, {"x.x"}, {{7, 7}}, 2},
      {"strategy, after a jump", 12, {"xxo", "...", "..x"}, {{0, 0}, {0, 2}}, 2},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write_layout(c.rows);
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).then([](ScriptedSeam::State &) { set_clock(125, 2); });
    for (const auto &k : c.clicks) click_cell(seam, k.first, k.second);
    EXPECT_EQ(run_play_layout(testenv::frames(), c.board, path.c_str()), Next::ranking(FinishedGame{c.board, 125, c.pegs_left, ""}));
    EXPECT_EQ(seam.step(), 2 * int(c.clicks.size()) + 1) << "ended at the last click's release";
    EXPECT_EQ(clock_seconds(), 0) << "the clock starts again for the next board";
    EXPECT_EQ(clock_minutes(std::numeric_limits<int>::max()), 0);
  }
}

// ---------------------------------------------------------------- the frame skeleton on this screen

// Whether one of the rectangles the last present sent holds the pixel.
bool sent_covers(int px, int py) {
  for (const FrameRect &r : last_sent(testenv::display()))
    if (r.x <= px && px < r.x + r.w && r.y <= py && py < r.y + r.h) return true;
  return false;
}

// Once the screen is drawn, a frame in which the pointer stays and the
// clock's second does not change neither draws the back buffer again nor
// sends anything to the window: a pixel scribbled on the back buffer
// survives it, and is not shown. A pointer move draws the frame again, and
// so does the clock's next second.
TEST_F(PlayScreen, AFrameThatChangesNothingDrawsAndSendsNothing) {
  // A pixel of the background, away from the pointer, the board and the clock.
  constexpr int SX = 400, SY = 20;
  // A place that hits nothing, with the whole pointer on the picture.
  constexpr int MOVED_X = 700, MOVED_Y = 480;
  BITMAP *&back = assets().back_buffer;
  const int scribble = makecol(1, 254, 3);
  int background = -1;
  // The window shows the back buffer as drawn: a present of it now sends
  // nothing, so whatever a later frame sends shows in last_sent. Then the
  // pixel is scribbled on behind the screen's back.
  auto scribble_on_back_buffer = [&](ScriptedSeam::State &) {
    present(testenv::display(), back);
    ASSERT_TRUE(last_sent(testenv::display()).empty()) << "the window did not show the frame drawn";
    putpixel(back, SX, SY, scribble);
  };
  auto nothing_drawn_or_sent = [&](ScriptedSeam::State &) {
    EXPECT_EQ(getpixel(back, SX, SY), scribble) << "the back buffer was drawn again";
    EXPECT_TRUE(last_sent(testenv::display()).empty()) << "a frame was sent";
    EXPECT_NE(getpixel(screen, SX, SY), scribble) << "the scribble was shown";
  };

  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y);  // frame 1 draws the screen
  seam.then([&](ScriptedSeam::State &st) {
    background = getpixel(back, SX, SY);
    ASSERT_NE(background, scribble);
    scribble_on_back_buffer(st);
  });
  for (int i = 0; i < 3; ++i) seam.then(nothing_drawn_or_sent);  // frames 2 to 4
  seam.move(MOVED_X, MOVED_Y);                                     // frame 5 ends with the pointer moved
  seam.then([&](ScriptedSeam::State &st) {                         // frame 6 drew it
    EXPECT_EQ(getpixel(back, SX, SY), background) << "the moved pointer did not draw the frame";
    EXPECT_TRUE(sprite_at(back, assets().sprites.pointer, MOVED_X, MOVED_Y));
    EXPECT_TRUE(sent_covers(MOVED_X, MOVED_Y)) << "the pointer's new place was not sent";
    EXPECT_TRUE(sprite_at(screen, assets().sprites.pointer, MOVED_X, MOVED_Y));
    scribble_on_back_buffer(st);
  });
  seam.then(nothing_drawn_or_sent);                                     // frame 7
  seam.then([](ScriptedSeam::State &) { set_clock_seconds(1); });      // frame 8 ends a second in
  seam.then([&](ScriptedSeam::State &) {                                // frame 9 drew it
    EXPECT_EQ(getpixel(back, SX, SY), background) << "the clock's second did not draw the frame";
    EXPECT_TRUE(sprite_at(back, assets().sprites.clock_digits[1], CLOCK_X, CLOCK_Y));
    EXPECT_TRUE(sent_covers(CLOCK_X + 5, CLOCK_Y + 5)) << "the clock was not sent";
    EXPECT_TRUE(sprite_at(screen, assets().sprites.clock_digits[1], CLOCK_X, CLOCK_Y));
  });
  EXPECT_THROW(run_play(testenv::frames(), PLUS), ScriptEnded);
  EXPECT_EQ(seam.pauses(), 10) << "every frame waits, drawn or not";
}

}  // namespace
