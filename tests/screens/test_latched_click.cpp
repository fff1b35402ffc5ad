// Every press counts once: a press and release that both fall between two
// frames (xdotool's click, a touchpad tap, a quick Esc) reach each clickable
// screen's real loop through the live seam as one press at the place
// pressed, never two; a press held over many frames is one press, and the
// next screen does not take it again; a press on the window's margin, off
// the picture, is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "display/present.h"
#include "display/scale.h"
#include "display/seam.h"
#include "screenkit/next.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/play_layout.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/presentation/info_layout.h"
#include "screens/presentation/intro.h"
#include "screens/scores/scores_layout.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/next_text.h"
#include "tests/support/place_points.h"
#include "tests/support/script_seam.h"
#include "tests/support/stand_ins.h"
#include "tests/support/score_folder.h"

namespace {

// The middle of where two areas overlap.
testenv::Point middle_of_both(const HotSpot &a, const HotSpot &b) {
  const HotSpot both{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
  return {testenv::middle_x(both), testenv::middle_y(both)};
}

// A point inside every screen's web link, the menu's and the others' (which
// opens the stand-in browser once a click, and leaves the screen as it is).
const testenv::Point WEB = middle_of_both(testenv::area_of(MENU_PLACES, MenuAction::WebLink), WEB_LINK_AREA);

// A point in Small Cross's name on the main menu.
const testenv::Point SMALL_CROSS_AT = testenv::middle_of(MENU_PLACES, MenuAction::Board, 0);

// The library's report of a key let go: the scan code with this bit.
constexpr int KEY_RELEASED = 0x80;

// The script plays the library: the mouse as the library's globals, in
// window pixels, and its input thread's report of each press and release of
// a mouse button or a key, and of what a key types; the screen reads them
// through the live seam, as the game does.
class LibraryInput : public ScriptedSeam {
 public:
  LibraryInput() {
    listen_to_player();
    Seam::take_events(window_view(testenv::display().view));  // nothing left from before
  }
  ~LibraryInput() override {
    ::mouse_b = 0;
    Seam::take_events(window_view(testenv::display().view));
  }
  int mouse_x(const View &view) override { return Seam::mouse_x(view); }
  int mouse_y(const View &view) override { return Seam::mouse_y(view); }

  // Pressed and released at window pixel (wx, wy) within one step: between
  // two frames. The pointer then moves away, as a hand does.
  LibraryInput &tap(int wx, int wy) {
    then([=](State &) {
      ::mouse_x = wx, ::mouse_y = wy;
      ::mouse_b = 1;
      note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
      ::mouse_b = 0;
      note_mouse_event(MOUSE_FLAG_LEFT_UP);
      ::mouse_x = wx + AWAY, ::mouse_y = wy + AWAY;
      note_mouse_event(MOUSE_FLAG_MOVE);
    });
    return *this;
  }
  // Pressed at (wx, wy) and held over `frames` steps, then let go.
  LibraryInput &hold(int wx, int wy, int frames) {
    then([=](State &) {
      ::mouse_x = wx, ::mouse_y = wy;
      ::mouse_b = 1;
      note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
    });
    idle(frames);
    then([](State &) {
      ::mouse_b = 0;
      note_mouse_event(MOUSE_FLAG_LEFT_UP);
    });
    return *this;
  }
  // Esc pressed and released within one step.
  LibraryInput &tap_esc() {
    then([](State &) {
      note_key_event(KEY_ESC);
      note_key_event(KEY_ESC | KEY_RELEASED);
    });
    return *this;
  }
  // Esc pressed and held over `frames` steps, the keyboard repeating its
  // press (with no release between) `repeats` times a step; let go only
  // when `let_go`.
  LibraryInput &hold_esc(int frames, int repeats, bool let_go = true) {
    then([](State &) { note_key_event(KEY_ESC); });
    for (int f = 0; f < frames; ++f)
      then([=](State &) {
        for (int r = 0; r < repeats; ++r) note_key_event(KEY_ESC);
      });
    if (let_go) then([](State &) { note_key_event(KEY_ESC | KEY_RELEASED); });
    return *this;
  }
  LibraryInput &wait(int frames) {
    idle(frames);
    return *this;
  }
  // A key typed, then a tap at (wx, wy) right behind it, both between two
  // frames.
  LibraryInput &key_then_tap(int scancode, int ascii, int wx, int wy) {
    then([=](State &) {
      type_key(scancode, ascii);
      ::mouse_x = wx, ::mouse_y = wy;
      note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
      note_mouse_event(MOUSE_FLAG_LEFT_UP);
    });
    return *this;
  }
  // The library's report of a key typed: down, what it types, up.
  static void type_key(int scancode, int ascii) {
    note_key_event(scancode);
    int reported = scancode;
    note_typed(ascii, &reported);
    note_key_event(scancode | KEY_RELEASED);
  }

 protected:
  std::vector<InputEvent> take_events(const View &view) override { return Seam::take_events(view); }

 private:
  static constexpr int AWAY = 200;
};

class LatchedPress : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void SetUp() override {
    set_window_scale(testenv::display().view, 1);
    forget_shown_frame(testenv::display());
  }
};

// What a screen opened, or nothing when it was still going when the script
// ended.
std::optional<Next> outcome(const std::function<Next()> &run_screen) {
  try {
    return run_screen();
  } catch (const ScriptEnded &) {
    return std::nullopt;
  }
}

using testenv::describe;
using testenv::middle_of;

// A finished game on board 1, as the results show it.
const FinishedGame TIMED_GAME{1, 75, 1, "TAPS"};

struct ClickableScreen {
  const char *name;
  std::function<Next()> run;
  testenv::Point spot;  // in a place that leaves the screen
  Next opens;
  Next on_escape;
};

std::vector<ClickableScreen> clickable_screens() {
  return {
      {"main menu", [] { return run_main_menu(testenv::frames()); }, SMALL_CROSS_AT, Next::play(0), Next::exit(0)},
      {"play screen", [] { return run_play(testenv::frames(), 1); }, middle_of(PLAY_PLACES, PlayAction::Menu), Next::main_menu(),
       Next::main_menu()},
      {"results", [] { return run_results(testenv::frames(), TIMED_GAME, false, testenv::SCORES); }, middle_of(RESULTS_PLACES, ResultsAction::Menu),
       Next::main_menu(), Next::main_menu()},
      {"high-score browser", [] { return run_high_scores(testenv::frames(), 1, false, -1, testenv::SCORES); },
       middle_of(BROWSER_PLACES, BrowserAction::Menu), Next::main_menu(), Next::main_menu()},
      {"instructions", [] { return run_instructions(testenv::frames()); }, middle_of(INFO_PLACES, InfoAction::Menu), Next::main_menu(),
       Next::main_menu()},
      {"credits", [] { return run_credits(testenv::frames()); }, middle_of(INFO_PLACES, InfoAction::Menu), Next::main_menu(),
       Next::main_menu()},
  };
}

TEST_F(LatchedPress, ATapBetweenTwoFramesOpensWhatItWasOn) {
  for (const ClickableScreen &c : clickable_screens()) {
    LibraryInput hand;
    hand.wait(2).tap(c.spot.x, c.spot.y).wait(4);
    EXPECT_EQ(describe(outcome(c.run)), describe(c.opens)) << c.name;
  }
}

TEST_F(LatchedPress, ATapCountsOnceAndAHeldPressOnceToo) {
  testenv::BrowserStub browser;
  for (const ClickableScreen &c : clickable_screens()) {
    // The web link tapped once, then held over a few frames once: two opens
    // in all, whatever the frames in between.
    LibraryInput hand;
    hand.wait(2).tap(WEB.x, WEB.y).wait(6).hold(WEB.x, WEB.y, 3).wait(6);
    EXPECT_EQ(describe(outcome(c.run)), describe(std::nullopt)) << c.name << " stays";
    const std::string calls = browser.calls(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 2) << c.name << ": " << calls;
    browser.clear();
  }
}

// A press held on a place that leaves the screen acts once: the screen
// opened next, with the button still down where a place of its own is,
// takes no press from it.
TEST_F(LatchedPress, APressHeldIntoTheNextScreenIsNotTakenThere) {
  // The credits' MENU button and the main menu's exit button share the
  // point pressed.
  const testenv::Point both = middle_of_both(testenv::area_of(INFO_PLACES, InfoAction::Menu),
                                             testenv::area_of(MENU_PLACES, MenuAction::Exit));
  LibraryInput hand;
  hand.wait(1).hold(both.x, both.y, 8).wait(2);
  ASSERT_EQ(describe(outcome([] { return run_credits(testenv::frames()); })), describe(Next::main_menu()));
  EXPECT_EQ(describe(outcome([] { return run_main_menu(testenv::frames()); })), describe(std::nullopt)) << "the held button left the menu alone";
}

TEST_F(LatchedPress, TapsOnTheMarginOfALargerWindowDoNothing) {
  // A 1920x1080 window shows the picture at (560, 240).
  BITMAP *saved = screen, *window = create_bitmap(1920, 1080);
  screen = window;
  set_enlarge_rule(testenv::display().view, Enlarge::WholeSteps);  // the picture at its own size, centred
  set_window_area(testenv::display().view, 1920, 1080);
  const View v = window_view(testenv::display().view);
  struct Case {
    int wx, wy;
    std::optional<Next> want;
  };
  const Case cases[] = {
      {v.x + SMALL_CROSS_AT.x, v.y + SMALL_CROSS_AT.y, Next::play(0)},  // Small Cross on the centred picture
      {SMALL_CROSS_AT.x, SMALL_CROSS_AT.y, std::nullopt},               // where it would be at the corner: margin
      {v.x - 1, v.y + SMALL_CROSS_AT.y, std::nullopt},                  // just left of the picture
      {v.x + SMALL_CROSS_AT.x, v.y + FRAME_H, std::nullopt},            // just below it
  };
  for (const Case &c : cases) {
    LibraryInput hand;
    hand.wait(1).tap(c.wx, c.wy).wait(3);
    EXPECT_EQ(describe(outcome([] { return run_main_menu(testenv::frames()); })), describe(c.want)) << c.wx << "," << c.wy;
  }
  set_enlarge_rule(testenv::display().view, Enlarge::Fill);
  screen = saved;
  set_window_scale(testenv::display().view, 1);
  forget_shown_frame(testenv::display());
  destroy_bitmap(window);
}

// The intro plays no sound here.
class IntroPresses : public LatchedPress {
 protected:
  void SetUp() override {
    LatchedPress::SetUp();
    intro_.emplace();
    ASSERT_TRUE(intro_->loaded());
  }
  void TearDown() override { intro_.reset(); }
  std::optional<SilentIntro> intro_;
};

TEST_F(IntroPresses, PressesDuringTheIntroAreForgottenTheFirstAfterItCounts) {
  // Taps on Small Cross's place while the intro shows, the last one right
  // behind the key that ends it, in the same frame: the intro never takes
  // a tap, and the one behind its key goes with it.
  const auto tap_in_intro = [](LibraryInput &hand) {
    hand.wait(1).tap(SMALL_CROSS_AT.x, SMALL_CROSS_AT.y).wait(1).key_then_tap(KEY_SPACE, ' ', SMALL_CROSS_AT.x,
                                                                            SMALL_CROSS_AT.y);
  };
  {
    LibraryInput hand;
    tap_in_intro(hand);
    hand.wait(3);
    intro_->run();
    EXPECT_EQ(describe(outcome([] { return run_main_menu(testenv::frames()); })), describe(std::nullopt)) << "the intro's taps opened nothing";
  }
  // The first tap after the intro is the menu's first click.
  LibraryInput hand;
  tap_in_intro(hand);
  hand.tap(SMALL_CROSS_AT.x, SMALL_CROSS_AT.y).wait(3);
  intro_->run();
  EXPECT_EQ(describe(outcome([] { return run_main_menu(testenv::frames()); })), describe(Next::play(0)));
}

// Esc through the live seam: a tap between two frames and a held key each
// leave every screen once, and a held Esc is no press on the next screen.
TEST_F(LatchedPress, EscTappedBetweenTwoFramesLeavesEveryScreen) {
  for (const ClickableScreen &c : clickable_screens()) {
    LibraryInput hand;
    hand.wait(2).tap_esc().wait(3);
    EXPECT_EQ(describe(outcome(c.run)), describe(c.on_escape)) << c.name;
  }
}

TEST_F(LatchedPress, EscHeldAndRepeatingIsOnePressNotTakenAgainOnTheNextScreen) {
  LibraryInput hand;
  hand.wait(1).hold_esc(6, 3).wait(2);
  ASSERT_EQ(describe(outcome([] { return run_instructions(testenv::frames()); })), describe(Next::main_menu()));
  EXPECT_EQ(describe(outcome([] { return run_main_menu(testenv::frames()); })), describe(std::nullopt))
      << "the held Esc and its repeats did not end the menu";
}

// The live seam itself: what the library's input thread reports comes out
// in the order it happened, a key with what it types, a button with its
// place on the picture, and each report once.
TEST_F(LatchedPress, TheLiveSeamGivesEveryReportOnceInOrder) {
  LibraryInput hand;
  Seam &live = hand;
  EXPECT_TRUE(live.frame_events(window_view(testenv::display().view)).empty()) << "nothing reported yet";

  ::mouse_x = 150, ::mouse_y = 140;
  note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
  note_key_event(KEY_BACKSPACE);
  int scancode = KEY_BACKSPACE;
  EXPECT_EQ(note_typed(8, &scancode), 0) << "the library's own buffer takes nothing";
  note_key_event(KEY_BACKSPACE);  // held: the X server's detectable repeat
  scancode = KEY_BACKSPACE;
  note_typed(8, &scancode);
  std::vector<InputEvent> got = live.frame_events(window_view(testenv::display().view));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[0].is(InputKind::ButtonDown) && got[0].x == 150 && got[0].y == 140 && got[0].on_picture);
  EXPECT_TRUE(got[1].went_down(KEY_BACKSPACE) && got[1].ch == 8);
  EXPECT_TRUE(got[2].is(InputKind::KeyRepeat) && got[2].scancode == KEY_BACKSPACE && got[2].ch == 8);

  ::mouse_x = 300;
  note_mouse_event(MOUSE_FLAG_LEFT_UP);
  note_key_event(KEY_BACKSPACE | KEY_RELEASED);
  note_focus_lost();
  note_focus_gained();
  got = live.frame_events(window_view(testenv::display().view));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(got[0].is(InputKind::ButtonUp) && got[0].x == 300 && got[0].y == 140);
  EXPECT_TRUE(got[1].came_up(KEY_BACKSPACE));
  EXPECT_TRUE(got[2].is(InputKind::FocusLost));
  EXPECT_TRUE(got[3].is(InputKind::FocusGained));
  EXPECT_TRUE(live.frame_events(window_view(testenv::display().view)).empty()) << "each report given once";
}

}  // namespace
