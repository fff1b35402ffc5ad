// Frames where Tab moved the focus mark, on every screen with places, in a
// window of scale 1 and 3 and full screen filled on 3840x2160: the mark
// drawn where it went and taken away where it was.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/bench_env.h"
#include "tests/support/score_folder.h"
#include "bench/frame_seam.h"
#include "bench/full_screen.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"
#include "tests/support/scaled_screen.h"

namespace {

FinishedGame results_game() {
  FinishedGame game;
  game.board = 8;  // a strategy board: the pegs line is drawn too
  game.seconds = 83 * 60 + 17;
  game.pegs_left = 3;
  game.player = "BENCHMARK";
  return game;
}

struct FocusScreen {
  const char *name;
  std::function<void()> run;
};
const FocusScreen SCREENS[] = {
    {"menu", [] { run_main_menu(testenv::frames()); }},
    {"play_full_cross", [] { run_play(testenv::frames(), benchenv::PLAY_BOARD); }},
    {"browser_20_rows", [] { run_high_scores(testenv::frames(), benchenv::PLAY_BOARD, true, -1, testenv::SCORES); }},
    {"results", [] { run_results(testenv::frames(), results_game(), false, testenv::SCORES); }},
    {"instructions", [] { run_instructions(testenv::frames()); }},
    {"credits", [] { run_credits(testenv::frames()); }},
};

// Argument 0: the screen; argument 1: the window, 1 or 3 its scale, 0 full
// screen filled on 3840x2160.
void BM_FocusMoved(benchmark::State &state) {
  const FocusScreen &shown = SCREENS[state.range(0)];
  const int where = static_cast<int>(state.range(1));
  std::unique_ptr<ScaledScreen> scaled;
  std::unique_ptr<FullScreen> full;
  if (where == 0)
    full = std::make_unique<FullScreen>();
  else
    scaled = std::make_unique<ScaledScreen>(where);
  if (state.range(0) == 2) benchenv::write_full_list(benchenv::PLAY_BOARD);
  FrameSeam seam(state, FrameSeam::Frames::FocusMoving);
  if (seam.run(shown.run) && !testenv::frames().focus.shown()) state.SkipWithError("the focus mark did not show");
}

void focus_frames(benchmark::internal::Benchmark *b) {
  for (int s = 0; s < static_cast<int>(std::size(SCREENS)); ++s)
    for (int where : {1, 3, 0}) b->Args({s, where});
  b->ArgNames({"screen", "window"});
  benchenv::fixed_iterations(b);
}
BENCHMARK(BM_FocusMoved)->Name("frame/focus_moved")->Apply(focus_frames);

}  // namespace
