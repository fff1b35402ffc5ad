// The main menu's real loop in a window three times the picture's size: the
// window shows each frame enlarged, and the mouse, read in window pixels by
// the library, lands on the hot spots of the picture's own pixels.
#include <gtest/gtest.h>

#include "assets/resources.h"
#include "display/present.h"
#include "display/scale.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/scaled_screen.h"
#include "tests/support/script_seam.h"

namespace {

constexpr int S = 3;

class ScaledWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  ScaledScreen scaled{S};
  BITMAP *window = scaled.window();
};

// The script plays the player; the mouse is the library's, in window
// pixels, and so are its presses, reported as the library's input thread
// reports them: the screen reads both through the live seam's mapping, as
// the game does.
class WindowMouse : public ScriptedSeam {
 public:
  WindowMouse() { Seam::take_events(window_view(testenv::display().view)); }
  ~WindowMouse() override { ::mouse_b = 0; }
  int mouse_x(const View &view) override { return Seam::mouse_x(view); }
  int mouse_y(const View &view) override { return Seam::mouse_y(view); }
  // A click at window pixel (wx, wy), then Esc.
  WindowMouse &click_window(int wx, int wy) {
    then([=](State &) {
      ::mouse_x = wx;
      ::mouse_y = wy;
      ::mouse_b = 1;
      note_mouse_event(MOUSE_FLAG_LEFT_DOWN);
    });
    then([](State &) {
      ::mouse_b = 0;
      note_mouse_event(MOUSE_FLAG_LEFT_UP);
    });
    idle().key_down(KEY_ESC, true);
    return *this;
  }

 protected:
  // The library's reports of the mouse, then the script's keys.
  std::vector<InputEvent> take_events(const View &view) override {
    std::vector<InputEvent> events = Seam::take_events(view);
    for (const InputEvent &e : ScriptedSeam::take_events(window_view(testenv::display().view))) events.push_back(e);
    return events;
  }
};

TEST_F(ScaledWindow, ClicksJustInsideAndJustOutsideAHotSpot) {
  // Small Cross covers picture pixels 115..220 across and 133..149 down;
  // the instructions button starts at (230, 530).
  struct Case {
    int wx, wy;
    Next expected;
  };
  const Next nothing = Next::exit(0);
  const Case cases[] = {
      {345, 420, Next::play(0)},   {344, 420, nothing},  // left edge: 115 and 114
      {662, 447, Next::play(0)},   {663, 447, nothing},  // right edge: 220 and 221
      {345, 399, Next::play(0)},   {345, 398, nothing},  // top edge: 133 and 132
      {500, 449, Next::play(0)},   {500, 450, nothing},  // bottom edge: 149 and 150
      {690, 1590, Next::instructions()},  {689, 1590, nothing},
  };
  for (const Case &c : cases) {
    WindowMouse player;
    player.click_window(c.wx, c.wy);
    const Next got = run_main_menu(testenv::frames());
    EXPECT_TRUE(got == c.expected) << "window pixel " << c.wx << "," << c.wy;
  }
}

TEST_F(ScaledWindow, TheWindowShowsTheMenuEnlarged) {
  WindowMouse player;
  player.then([](ScriptedSeam::State &) {
    ::mouse_x = 400 * S + 2;
    ::mouse_y = 420 * S + 1;
  });
  player.idle().key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  ASSERT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.pointer, 400, 420)) << "the cursor is drawn at the picture's pixel";
  int wrong = 0;
  for (int wy = 0; wy < window->h; ++wy)
    for (int wx = 0; wx < window->w; ++wx)
      wrong += testenv::rgb_at(window, wx, wy) != testenv::rgb_at(assets().back_buffer, wx / S, wy / S);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
