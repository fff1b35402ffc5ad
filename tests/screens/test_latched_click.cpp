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
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/presentation/intro.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"

namespace {

// A point inside every screen's web link (which opens the stand-in browser
// once a click, and leaves the screen as it is).
constexpr int WEB_X = 60, WEB_Y = 25;

// The library's report of a key let go: the scan code with this bit.
constexpr int KEY_RELEASED = 0x80;

// The script plays the library: the mouse as the library's globals, in
// window pixels, and its input thread's report of each press and release of
// a mouse button or a key; the screen reads them through the live seam, as
// the game does. The keyboard buffer stays the script's.
class LibraryInput : public ScriptedSeam {
 public:
  LibraryInput() { listen_to_player(); }
  ~LibraryInput() override {
    ::mouse_b = 0;
    note_mouse_event(MOUSE_FLAG_LEFT_UP);
    note_key_event(KEY_ESC | KEY_RELEASED);
    Seam::forget_presses();
  }
  int mouse_x() override { return Seam::mouse_x(); }
  int mouse_y() override { return Seam::mouse_y(); }
  int mouse_b() override { return Seam::mouse_b(); }
  // The live seam's latch, not the script's.
  bool take_press(Press &press) override { return Seam::take_press(press); }
  bool take_key_press(int scancode) override { return Seam::take_key_press(scancode); }
  void forget_presses() override {
    ScriptedSeam::forget_presses();
    Seam::forget_presses();
  }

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
  // A key typed into the keyboard buffer, and a tap at (wx, wy) made just
  // as the screen reads that key: after the frame took its presses, as the
  // library's input thread may report one at any moment.
  LibraryInput &type_with_tap_behind(int scancode, int ascii, int wx, int wy) {
    then([=](State &st) {
      st.typed.push_back((scancode << 8) | (ascii & 0xff));
      tap_on_readkey_ = Press{wx, wy};
    });
    return *this;
  }
  int readkey() override {
    const int event = ScriptedSeam::readkey();
    if (tap_on_readkey_) {
      ::mouse_x = tap_on_readkey_->x, ::mouse_y = tap_on_readkey_->y;
      note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
      note_mouse_event(MOUSE_FLAG_LEFT_UP);
      tap_on_readkey_.reset();
    }
    return event;
  }

 private:
  std::optional<Press> tap_on_readkey_;
  static constexpr int AWAY = 200;
};

class LatchedPress : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void SetUp() override {
    set_window_scale(1);
    forget_shown_frame();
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

std::string describe(const std::optional<Next> &n) {
  if (!n) return "still running";
  return "screen " + std::to_string(static_cast<int>(n->screen)) + " (board " + std::to_string(n->board) +
         ", replay " + std::to_string(n->with_replay) + ", status " + std::to_string(n->status) + ")";
}

// A finished game on board 1, as the results show it.
const FinishedGame TIMED_GAME{1, 75, 1, "TAPS"};

struct ClickableScreen {
  const char *name;
  std::function<Next()> run;
  int spot_x, spot_y;  // a place that leaves the screen
  Next opens;
  Next on_escape;
};

std::vector<ClickableScreen> clickable_screens() {
  return {
      {"main menu", [] { return run_main_menu(); }, 150, 140, Next::play(0), Next::exit(0)},
      {"play screen", [] { return run_play(1); }, 100, 545, Next::main_menu(), Next::main_menu()},
      {"results", [] { return run_results(TIMED_GAME, false); }, 200, 395, Next::main_menu(), Next::main_menu()},
      {"high-score browser", [] { return run_high_scores(1, false, -1); }, 300, 545, Next::main_menu(),
       Next::main_menu()},
      {"instructions", [] { return run_instructions(); }, 600, 545, Next::main_menu(), Next::main_menu()},
      {"credits", [] { return run_credits(); }, 600, 545, Next::main_menu(), Next::main_menu()},
  };
}

TEST_F(LatchedPress, ATapBetweenTwoFramesOpensWhatItWasOn) {
  for (const ClickableScreen &c : clickable_screens()) {
    LibraryInput hand;
    hand.wait(2).tap(c.spot_x, c.spot_y).wait(4);
    EXPECT_EQ(describe(outcome(c.run)), describe(c.opens)) << c.name;
  }
}

TEST_F(LatchedPress, ATapCountsOnceAndAHeldPressOnceToo) {
  testenv::BrowserStub browser;
  for (const ClickableScreen &c : clickable_screens()) {
    // The web link tapped once, then held over a few frames once: two opens
    // in all, whatever the frames in between.
    LibraryInput hand;
    hand.wait(2).tap(WEB_X, WEB_Y).wait(6).hold(WEB_X, WEB_Y, 3).wait(6);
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
  LibraryInput hand;
  // The credits' MENU button (550..670 across) and the main menu's exit
  // button (600..720) share the point pressed.
  hand.wait(1).hold(620, 545, 8).wait(2);
  ASSERT_EQ(describe(outcome(run_credits)), describe(Next::main_menu()));
  EXPECT_EQ(describe(outcome(run_main_menu)), describe(std::nullopt)) << "the held button left the menu alone";
}

TEST_F(LatchedPress, TapsOnTheMarginOfALargerWindowDoNothing) {
  // A 1920x1080 window shows the picture at (560, 240).
  BITMAP *saved = screen, *window = create_bitmap(1920, 1080);
  screen = window;
  set_enlarge_rule(Enlarge::WholeSteps);  // the picture at its own size, centred
  set_window_area(1920, 1080);
  const View v = window_view();
  struct Case {
    int wx, wy;
    std::optional<Next> want;
  };
  const Case cases[] = {
      {v.x + 150, v.y + 140, Next::play(0)},  // Small Cross on the centred picture
      {150, 140, std::nullopt},              // where it would be at the corner: margin
      {v.x - 1, v.y + 140, std::nullopt},    // just left of the picture
      {v.x + 150, v.y + FRAME_H, std::nullopt},  // just below it
  };
  for (const Case &c : cases) {
    LibraryInput hand;
    hand.wait(1).tap(c.wx, c.wy).wait(3);
    EXPECT_EQ(describe(outcome(run_main_menu)), describe(c.want)) << c.wx << "," << c.wy;
  }
  set_enlarge_rule(Enlarge::Fill);
  screen = saved;
  set_window_scale(1);
  forget_shown_frame();
  destroy_bitmap(window);
}

// The intro plays no sound here.
void no_sound(const SAMPLE *, int, int, int, int) {}
void no_stop(const SAMPLE *) {}

class IntroPresses : public LatchedPress {
 protected:
  void SetUp() override {
    LatchedPress::SetUp();
    ASSERT_TRUE(load_intro().empty());
    saved_audio_ = intro_audio;
    intro_audio = {no_sound, no_stop};
  }
  void TearDown() override { intro_audio = saved_audio_; }
  IntroAudio saved_audio_{};
};

TEST_F(IntroPresses, PressesDuringTheIntroAreForgottenTheFirstAfterItCounts) {
  // Taps on Small Cross's place while the intro shows, the last one made as
  // the intro's last frame reads the key that ends it: the intro never
  // takes that one, and drops it as it returns.
  const auto tap_in_intro = [](LibraryInput &hand) {
    hand.wait(1).tap(150, 140).wait(1).type_with_tap_behind(KEY_SPACE, ' ', 150, 140);
  };
  {
    LibraryInput hand;
    tap_in_intro(hand);
    hand.wait(3);
    run_intro();
    EXPECT_EQ(describe(outcome(run_main_menu)), describe(std::nullopt)) << "the intro's taps opened nothing";
  }
  // The first tap after the intro is the menu's first click.
  LibraryInput hand;
  tap_in_intro(hand);
  hand.tap(150, 140).wait(3);
  run_intro();
  EXPECT_EQ(describe(outcome(run_main_menu)), describe(Next::play(0)));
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
  ASSERT_EQ(describe(outcome(run_instructions)), describe(Next::main_menu()));
  EXPECT_EQ(describe(outcome(run_main_menu)), describe(std::nullopt))
      << "the held Esc and its repeats did not end the menu";
}

// The live seam's key latch itself, between two frames of any screen.
TEST_F(LatchedPress, TheLiveSeamTakesEachEscPressOnce) {
  LibraryInput hand;  // listens, with nothing pressed
  Seam &live = hand;
  EXPECT_FALSE(live.take_key_press(KEY_ESC)) << "nothing pressed yet";

  note_key_event(KEY_ESC);
  note_key_event(KEY_ESC | KEY_RELEASED);
  EXPECT_TRUE(live.take_key_press(KEY_ESC)) << "pressed and released between two frames";
  EXPECT_FALSE(live.take_key_press(KEY_ESC)) << "taken once";

  note_key_event(KEY_ESC);
  for (int repeat = 0; repeat < 5; ++repeat) note_key_event(KEY_ESC);
  EXPECT_TRUE(live.take_key_press(KEY_ESC)) << "held, repeating";
  for (int repeat = 0; repeat < 5; ++repeat) note_key_event(KEY_ESC);
  EXPECT_FALSE(live.take_key_press(KEY_ESC)) << "still held: its repeats are no new press";
  note_key_event(KEY_ESC | KEY_RELEASED);
  EXPECT_FALSE(live.take_key_press(KEY_ESC)) << "let go: no press";

  note_key_event(KEY_ESC);
  note_key_event(KEY_ESC | KEY_RELEASED);
  note_key_event(KEY_ESC);
  note_key_event(KEY_ESC | KEY_RELEASED);
  EXPECT_TRUE(live.take_key_press(KEY_ESC)) << "two taps between two frames";
  EXPECT_FALSE(live.take_key_press(KEY_ESC)) << "count as one";

  note_key_event(KEY_ESC);
  note_key_event(KEY_ESC | KEY_RELEASED);
  live.forget_presses();
  EXPECT_FALSE(live.take_key_press(KEY_ESC)) << "forgotten when a screen returns";
  EXPECT_FALSE(live.take_key_press(KEY_A)) << "a key the seam does not watch is never a press";
}

}  // namespace
