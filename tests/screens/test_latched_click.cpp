// Every click counts: a press and release that both fall between two frames
// (xdotool's click, a touchpad tap) reach each clickable screen's real loop
// through the live seam as one click at the place pressed, never two; a
// press on the window's margin, off the picture, is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "screenkit/next.h"
#include "display/present.h"
#include "display/scale.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/scores.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"

namespace {

// A point inside every screen's web link (which opens the stand-in browser
// once a click, and leaves the screen as it is).
constexpr int WEB_X = 60, WEB_Y = 25;

// The script plays the library: the mouse as the library's globals, in
// window pixels, and its input thread's report of each press and release;
// the screen reads them through the live seam, as the game does.
class LibraryMouse : public ScriptedSeam {
 public:
  LibraryMouse() { listen_to_player(); }
  ~LibraryMouse() override {
    forget_clicks();
    ::mouse_b = 0;
  }
  int mouse_x() override { return Seam::mouse_x(); }
  int mouse_y() override { return Seam::mouse_y(); }
  int mouse_b() override { return Seam::mouse_b(); }

  // Pressed and released at window pixel (wx, wy) within one step: between
  // two frames. The pointer then moves away, as a hand does.
  LibraryMouse &tap(int wx, int wy) {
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
  LibraryMouse &hold(int wx, int wy, int frames) {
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
  LibraryMouse &wait(int frames) {
    idle(frames);
    return *this;
  }

 private:
  static constexpr int AWAY = 200;
};

class LatchedClick : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void SetUp() override {
    set_window_scale(1);
    forget_shown_frame();
    playtemp1 = 1, playtemp2 = 0, highn = 0, selected = 0;
  }
};

// What a screen opened, or "" when it was still going when the script ended.
std::string outcome(const std::function<Next()> &screen_fn) {
  try {
    const Next n = screen_fn();
    return std::to_string(static_cast<int>(n.screen)) + ":" + std::to_string(n.arg);
  } catch (const ScriptEnded &) {
    return "";
  }
}
std::string named(const Next &n) { return std::to_string(static_cast<int>(n.screen)) + ":" + std::to_string(n.arg); }

struct ClickableScreen {
  const char *name;
  std::function<Next()> run;
  int spot_x, spot_y;  // a hot spot that leaves the screen
  Next opens;
};

std::vector<ClickableScreen> clickable_screens() {
  return {
      {"main menu", [] { return intro1(); }, 150, 140, Next::play(0)},
      {"play screen", [] { return play(boards[1].layout, 1); }, 100, 545, Next::menu()},
      {"results", [] { return show_success(1); }, 200, 395, Next::menu()},
      {"high-score browser", [] { return show_highscoredetails(1, 0); }, 300, 545, Next::menu()},
      {"instructions", [] { return show_ins(1); }, 600, 545, Next::menu()},
      {"credits", [] { return show_ins(2); }, 600, 545, Next::menu()},
  };
}

TEST_F(LatchedClick, ATapBetweenTwoFramesOpensWhatItWasOn) {
  for (const ClickableScreen &c : clickable_screens()) {
    LibraryMouse hand;
    hand.wait(2).tap(c.spot_x, c.spot_y).wait(4);
    EXPECT_EQ(outcome(c.run), named(c.opens)) << c.name;
  }
}

TEST_F(LatchedClick, ATapCountsOnceAndAHeldPressOnceToo) {
  testenv::BrowserStub browser;
  for (const ClickableScreen &c : clickable_screens()) {
    // The web link tapped once, then held over a few frames once: two opens
    // in all, whatever the frames in between.
    LibraryMouse hand;
    hand.wait(2).tap(WEB_X, WEB_Y).wait(6).hold(WEB_X, WEB_Y, 3).wait(6);
    EXPECT_EQ(outcome(c.run), "") << c.name << " stays";
    const std::string calls = browser.calls(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 2) << c.name << ": " << calls;
    browser.clear();
  }
}

TEST_F(LatchedClick, TapsOnTheMarginOfALargerWindowDoNothing) {
  // A 1920x1080 window shows the picture at (560, 240).
  BITMAP *saved = screen, *window = create_bitmap(1920, 1080);
  screen = window;
  set_window_area(1920, 1080);
  const View v = window_view();
  struct Case {
    int wx, wy;
    std::string want;
  };
  const Case cases[] = {
      {v.x + 150, v.y + 140, named(Next::play(0))},  // Small Cross on the centred picture
      {150, 140, ""},                                // where it would be at the corner: margin
      {v.x - 1, v.y + 140, ""},                      // just left of the picture
      {v.x + 150, v.y + FRAME_H, ""},                // just below it
  };
  for (const Case &c : cases) {
    LibraryMouse hand;
    hand.wait(1).tap(c.wx, c.wy).wait(3);
    EXPECT_EQ(outcome([] { return intro1(); }), c.want) << c.wx << "," << c.wy;
  }
  screen = saved;
  set_window_scale(1);
  forget_shown_frame();
  destroy_bitmap(window);
}

TEST_F(LatchedClick, PressesDuringTheIntroAreForgottenTheFirstAfterItCounts) {
  const auto intro_press = [](ScriptedSeam::State &) {
    ::mouse_x = 150, ::mouse_y = 140;
    note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
    note_mouse_event(MOUSE_FLAG_LEFT_UP);
    forget_clicks();  // as start-up does once the intro is over
  };
  {
    LibraryMouse hand;
    hand.then(intro_press).idle(3);
    EXPECT_EQ(outcome([] { return intro1(); }), "");
  }
  // A tap before the menu's very first frame is its first click.
  LibraryMouse hand;
  hand.then(intro_press);
  hand.tap(150, 140).wait(3);
  EXPECT_EQ(outcome([] { return intro1(); }), named(Next::play(0)));
}

}  // namespace
