// A game that can be paused and that tells the player what it sees: P, the
// pause button and a window losing its focus stop the clock and hide the
// board; a puzzle stuck with no jump left says so; a hole no jump can reach
// answers a click; a hinted peg that is selected keeps its rim; M switches
// the sound on every screen but the name entry.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/resources.h"
#include "desktop/sound.h"
#include "kits/weblink.h"
#include "screenkit/card.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screenkit/next.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/play_layout.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/intro.h"
#include "screens/scores/screens.h"
#include "tests/support/board_points.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"
#include "tests/support/stand_ins.h"
#include "tests/support/temp_folder.h"

namespace {

using State = ScriptedSeam::State;

using namespace testenv;  // cell_middle_x/y, PLAY_AWAY_X/Y

constexpr int SMALL_CROSS = 0;

HotSpot area_of(PlayAction action) { return testenv::play_area_of(action); }

// The parchment between the board and the buttons, where the news is written.
HotSpot news_area() { return HotSpot{BOARD_AREA.left, BOARD_AREA.bottom + 1, 799, area_of(PlayAction::Menu).top - 1}; }

BITMAP *snapshot() {
  BITMAP *copy = create_bitmap(800, 600);
  blit(assets().back_buffer, copy, 0, 0, 0, 0, 800, 600);
  return copy;
}
int diff_in(BITMAP *a, BITMAP *b, const HotSpot &h) { return testenv::diff_pixels(a, b, h.left, h.top, h.right, h.bottom); }

// Pegs of the cell sprites shown on the board now.
int pegs_shown() {
  int n = 0;
  const Sprites &s = assets().sprites;
  for (int row = 0; row < GRID_SIDE; ++row)
    for (int col = 0; col < GRID_SIDE; ++col) {
      const int x = BOARD_X + CELL_PITCH * col, y = BOARD_Y + CELL_PITCH * row;
      n += testenv::sprite_at(assets().back_buffer, s.peg, x, y) ||
           testenv::sprite_at(assets().back_buffer, s.selected_peg, x, y);
    }
  return n;
}

class Words : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void SetUp() override {
    reset_clock();
    testenv::frames().focus.reset();
  }
  void TearDown() override { reset_clock(); }
};

// Row 7: peg, peg, hole, peg, hole: two jumps win it.
const std::vector<std::string> CHAIN_TO_THE_END = {"", "", "", "", "", "", "", ".......xxoxo"};

struct PauseCase {
  const char *what;
  std::function<void(ScriptedSeam &)> pause, play_on;
};

// Paused by P, by the pause button or by the window losing its focus: the
// clock's ticks count nothing, the board is hidden, the pointer is not
// drawn; the focus coming back does not play on, P or a click does. The
// game ends with only the time played.
TEST_F(Words, PauseStopsTheClockAndHidesTheBoard) {
  const HotSpot button = area_of(PlayAction::Pause);
  const PauseCase cases[] = {
      {"P, then P", [](ScriptedSeam &s) { s.type(KEY_P, 'p'); }, [](ScriptedSeam &s) { s.type(KEY_P, 'p'); }},
      {"the pause button, then a click", [&](ScriptedSeam &s) { s.click((button.left + button.right) / 2, button.top + 4); },
       [](ScriptedSeam &s) { s.click(400, 300); }},
      {"the focus lost and back, then Return",
       [](ScriptedSeam &s) {
         s.events({InputEvent::of(InputKind::FocusLost)}).idle().events({InputEvent::of(InputKind::FocusGained)});
       },
       [](ScriptedSeam &s) { s.type(KEY_ENTER, 13); }},
  };
  for (const PauseCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = testenv::write_layout(CHAIN_TO_THE_END);
    int pegs_while_paused = -1, pegs_after = -1, changed_while_paused = -1;
    BITMAP *paused_picture = nullptr;
    ScriptedSeam s;
    s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle();
    s.then([](State &) {
      for (int i = 0; i < 5; ++i) tick_clock_second();
    });
    c.pause(s);
    s.idle().then([&](State &) {
      for (int i = 0; i < 30; ++i) tick_clock_second();  // the player away
      pegs_while_paused = pegs_shown();
      paused_picture = snapshot();
    });
    s.move(400, 300).idle().then([&](State &) { changed_while_paused = testenv::diff_pixels(paused_picture, assets().back_buffer, 0, 0, 799, 599); });
    c.play_on(s);
    s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle().then([&](State &) {
      pegs_after = pegs_shown();
      for (int i = 0; i < 3; ++i) tick_clock_second();
    });
    s.click(cell_middle_x(7), cell_middle_y(7)).click(cell_middle_x(9), cell_middle_y(7)).click(cell_middle_x(11), cell_middle_y(7)).idle(2);
    std::optional<Next> next;
    try {
      next = run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str());
    } catch (const ScriptEnded &) {
    }
    EXPECT_EQ(pegs_while_paused, 0) << "the board hidden";
    EXPECT_EQ(changed_while_paused, 0) << "nothing drawn while paused, the pointer moving";
    EXPECT_EQ(pegs_after, 3) << "the board back";
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, Next::ranking(FinishedGame{SMALL_CROSS, 8, 1, ""})) << "the time played, the pause left out";
    if (paused_picture) destroy_bitmap(paused_picture);
  }
}

// Esc leads back from a paused game too; the clock runs again for the next.
TEST_F(Words, EscLeavesAPausedGame) {
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).type(KEY_P, 'p').idle().key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_play(testenv::frames(), SMALL_CROSS), Next::main_menu());
  reset_clock();
  tick_clock_second();
  EXPECT_EQ(clock_seconds(), 1);
}

// A puzzle stuck with pegs to spare says so under the board, and goes on
// (UNDO takes the jump back, and the words go).
TEST_F(Words, AStuckPuzzleSaysSoAndGoesOn) {
  // Row 7: peg, peg, hole, then a peg apart: after the one jump, two pegs
  // that cannot reach each other.
  const std::string path = testenv::write_layout({"", "", "", "", "", "", "", ".......xxo..x"});
  BITMAP *before = nullptr;
  int told = -1, after_undo = -1;
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle().then([&](State &) { before = snapshot(); });
  s.click(cell_middle_x(7), cell_middle_y(7)).click(cell_middle_x(9), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y).idle();
  s.then([&](State &) { told = diff_in(before, assets().back_buffer, news_area()); });
  s.type(KEY_BACKSPACE, 8).idle().then([&](State &) { after_undo = diff_in(before, assets().back_buffer, news_area()); });
  EXPECT_THROW(run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str()), ScriptEnded) << "the game goes on";
  EXPECT_GT(told, 300) << "words under the board";
  EXPECT_EQ(after_undo, 0) << "gone once a jump can be made again";
  destroy_bitmap(before);
}

// A click on a hole the picked peg cannot jump to answers for a moment and
// changes nothing: the next click still makes the jump.
TEST_F(Words, AHoleOutOfReachAnswersAClickAndChangesNothing) {
  const std::string path = testenv::write_layout({"", "", "", "", "", "", "", ".......xxoo.x"});
  const HotSpot far_hole{BOARD_X + CELL_PITCH * 10, BOARD_Y + CELL_PITCH * 7, BOARD_X + CELL_PITCH * 11 - 1,
                         BOARD_Y + CELL_PITCH * 8 - 1};
  BITMAP *picked = nullptr;
  int answered = -1, later = -1;
  bool jumped = false;
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).click(cell_middle_x(7), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y).idle().then([&](State &) { picked = snapshot(); });
  s.click(cell_middle_x(10), cell_middle_y(7)).then([&](State &) { answered = diff_in(picked, assets().back_buffer, far_hole); });
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle(30).then([&](State &) { later = diff_in(picked, assets().back_buffer, far_hole); });
  s.click(cell_middle_x(9), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y).idle().then([&](State &) {
    jumped = testenv::sprite_at(assets().back_buffer, assets().sprites.selected_peg, BOARD_X + CELL_PITCH * 9,
                                BOARD_Y + CELL_PITCH * 7);
  });
  EXPECT_THROW(run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str()), ScriptEnded);
  EXPECT_GT(answered, 20) << "the hole answered the click";
  EXPECT_EQ(later, 0) << "and went quiet again";
  EXPECT_TRUE(jumped) << "the peg was still picked";
  destroy_bitmap(picked);
}

// The hint's ring round a peg that is selected lies outside its rim: the
// selected peg's picture shows whole within its rim.
TEST_F(Words, AHintedSelectedPegKeepsItsRim) {
  const std::string path = testenv::write_layout({"", "", "", "", "", "", "", ".......xxo"});
  InvisiblePointer pointer;
  int rim_pixels_differing = -1;
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).click(cell_middle_x(7), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y).type(KEY_H, 'h');
  // The hint thinks on its own thread: frames at the game's pace until its
  // marks show in the landing hole.
  const auto marked = [] {
    return !testenv::sprite_at(assets().back_buffer, assets().sprites.hole, BOARD_X + CELL_PITCH * 9, BOARD_Y + CELL_PITCH * 7);
  };
  for (int i = 0; i < 200; ++i)
    s.then([&](State &) {
      if (!marked()) std::this_thread::sleep_for(std::chrono::milliseconds(FRAME_MS));
    });
  s.then([&](State &) {
    ASSERT_TRUE(marked()) << "no hint shown";
    BITMAP *peg = assets().sprites.selected_peg, *b = assets().back_buffer;
    const int x0 = BOARD_X + CELL_PITCH * 7, y0 = BOARD_Y + CELL_PITCH * 7;
    const double c = CELL_PITCH / 2.0;
    rim_pixels_differing = 0;
    for (int y = 0; y < peg->h; ++y)
      for (int x = 0; x < peg->w; ++x) {
        const double dx = x + 0.5 - c, dy = y + 0.5 - c;
        if (dx * dx + dy * dy > 9.5 * 9.5 || getpixel(peg, x, y) == bitmap_mask_color(peg)) continue;
        rim_pixels_differing += getpixel(peg, x, y) != getpixel(b, x0 + x, y0 + y);
      }
  });
  EXPECT_THROW(run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str()), ScriptEnded);
  EXPECT_EQ(rim_pixels_differing, 0);
}

// M switches the sound on the screens and tells the settings; in the name
// entry it is a letter of the name; at the intro it does not end it.
bool told_muted = false;
void note_muted(bool muted) { told_muted = muted; }

TEST_F(Words, MSwitchesTheSoundButInTheNameEntry) {
  SoundSwitch &sound = testenv::frames().sound;
  sound.mute(false);
  sound.on_change(note_muted);
  {
    ScriptedSeam s;
    s.idle().type(KEY_M, 'm').idle().key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0)) << "M opened nothing";
    EXPECT_TRUE(sound.muted());
    EXPECT_TRUE(told_muted);
  }
  {
    ScriptedSeam s;
    s.idle().type(KEY_M, 'm').type(KEY_ENTER, 13);
    const FinishedGame game{0, 47, 1, ""};
    const Next next = run_name_entry(testenv::frames(), game, "");
    EXPECT_EQ(next.game.player, "M") << "a letter of the name";
    EXPECT_TRUE(sound.muted()) << "and the sound as it was";
  }
  {
    SilentIntro intro;
    ASSERT_TRUE(intro.loaded());
    ScriptedSeam s;
    s.idle().type(KEY_M, 'm').idle(2);
    EXPECT_THROW(intro.run(), ScriptEnded) << "M did not end the intro";
    EXPECT_FALSE(sound.muted()) << "it switched the sound on again";
  }
  sound.on_change(nullptr);
  sound.mute(false);
}

}  // namespace

namespace {

// "About Hoplar" where no browser opens it: a card names the page's file
// for a few seconds, over the menu, and goes.
TEST_F(Words, AnAboutPageNoBrowserOpensIsNamedForAWhile) {
  testenv::TempFolder bin("opener");
  const std::string stub = bin.path() + "/xdg-open";
  std::ofstream(stub) << "#!/bin/sh\nexit 3\n";
  ASSERT_EQ(chmod(stub.c_str(), 0755), 0);
  const char *path = std::getenv("PATH");
  const std::string old_path = path ? path : "";
  setenv("PATH", (bin.path() + ":" + old_path).c_str(), 1);
  take_weblink_failure();

  const HotSpot link = MENU_PLACES[0].area;
  BITMAP *before = nullptr;
  int shown = -1, gone = -1;
  ScriptedSeam s;
  s.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle().then([&](State &) { before = snapshot(); });
  s.click((link.left + link.right) / 2, (link.top + link.bottom) / 2).move(PLAY_AWAY_X, PLAY_AWAY_Y);
  // The opener ends on its own: frames at the game's pace until the card shows.
  for (int i = 0; i < 200; ++i)
    s.then([&](State &) {
      if (diff_in(before, assets().back_buffer, NOTICE_CARD) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(FRAME_MS));
    });
  s.then([&](State &) { shown = diff_in(before, assets().back_buffer, NOTICE_CARD); });
  s.idle(NOTICE_MS / FRAME_MS + 2).then([&](State &) { gone = diff_in(before, assets().back_buffer, NOTICE_CARD); });
  EXPECT_THROW(run_main_menu(testenv::frames()), ScriptEnded) << "the menu goes on";
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_GT(shown, 2000) << "the card over the menu";
  EXPECT_EQ(gone, 0) << "gone after a few seconds";
  if (before) destroy_bitmap(before);
}

}  // namespace
