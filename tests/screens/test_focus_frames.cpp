// A move of the focus draws the screen again only where the mark was and
// where it goes: the picture and the window come out as a whole drawing
// makes them, on every screen with places, in a window of scale 1 and 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/scaled_screen.h"
#include "tests/support/script_seam.h"
#include "tests/support/score_folder.h"

namespace {

constexpr int TAB_TYPED = KEY_TAB << 8 | 9;
// Where the pointer rests, still, so the mark stays.
constexpr int REST_X = 797, REST_Y = 3;

struct Pictures {
  std::vector<uint32_t> canvas, window;
};

// Every pixel of a 32-bit bitmap, row by row.
std::vector<uint32_t> pixels(BITMAP *bmp) {
  std::vector<uint32_t> all(static_cast<size_t>(bmp->w) * bmp->h);
  for (int y = 0; y < bmp->h; ++y)
    std::memcpy(&all[static_cast<size_t>(y) * bmp->w], bmp->line[y], bmp->w * sizeof(uint32_t));
  return all;
}

// Runs the screen until the script installed ends: the picture it drew
// last, and the window.
Pictures run_to_end(const std::function<void()> &screen_run) {
  testenv::frames().focus.reset();
  EXPECT_THROW(screen_run(), ScriptEnded);
  return {pixels(assets().back_buffer), pixels(screen)};
}

// The focus moved `tabs` places: all at once before the first frame, which
// draws the screen whole, or one place a frame, each frame drawing only
// where the focus was and went.
Pictures tabbed(const std::function<void()> &screen_run, int tabs, bool one_a_frame) {
  ScriptedSeam player;
  if (one_a_frame) {
    player.move(REST_X, REST_Y).idle();
    for (int i = 0; i < tabs; ++i) player.type(KEY_TAB, 9);
  } else {
    player.then([&](ScriptedSeam::State &st) {
      st.mx = REST_X, st.my = REST_Y;
      for (int i = 0; i < tabs; ++i) st.typed.push_back(TAB_TYPED);
    });
  }
  player.idle(2);
  return run_to_end(screen_run);
}

FinishedGame results_game() {
  FinishedGame game;
  game.board = 8;
  game.seconds = 83;
  game.pegs_left = 3;
  game.player = "FOCUS";
  return game;
}

struct FocusScreen {
  std::string name;
  std::function<void()> run;
  int places;  // Tab goes round them all and on
};

class FocusFrames : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
};

TEST_P(FocusFrames, AFocusMoveDrawnWhereTheMarkWasAndWentIsTheWholeDrawing) {
  ScaledScreen window(GetParam());
  const FocusScreen screens[] = {
      {"main menu", [] { run_main_menu(testenv::frames()); }, 18},
      {"play", [] { run_play(testenv::frames(), 6); }, 8},
      {"high scores", [] { run_high_scores(testenv::frames(), 6, true, -1, testenv::SCORES); }, 6},
      {"results", [] { run_results(testenv::frames(), results_game(), false, testenv::SCORES); }, 5},
      {"instructions", [] { run_instructions(testenv::frames()); }, 3},
      {"credits", [] { run_credits(testenv::frames()); }, 3},
  };
  for (const FocusScreen &s : screens)
    for (int tabs : {1, 2, s.places + 1}) {
      SCOPED_TRACE(s.name + ", " + std::to_string(tabs) + " tabs");
      const Pictures whole = tabbed(s.run, tabs, false);
      const Pictures moved = tabbed(s.run, tabs, true);
      EXPECT_TRUE(whole.canvas == moved.canvas) << "the picture differs from the whole drawing";
      EXPECT_TRUE(whole.window == moved.window) << "the window differs from the whole drawing's";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FocusFrames, ::testing::Values(1, 3));

}  // namespace
