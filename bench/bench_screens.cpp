// The floor (one full-screen sprite copy) and one frame of each screen, each
// screen's real loop driven by FrameSeam: every iteration is everything one
// pass of the loop does, drawing into the back buffer and copying it to the
// memory `screen` included.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_env.h"
#include "tests/support/score_folder.h"
#include "bench/frame_seam.h"
#include "screens/play/board.h"
#include "screens/presentation/intro.h"
#include "screens/play/clock.h"
#include "screens/play/play_layout.h"
#include "screens/scores/scorefile.h"
#include "screens/scores/scores_layout.h"
#include "assets/catalogue.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"

namespace {

using Player = FrameSeam::Player;

// One 800x600 draw_sprite from a memory bitmap to a memory bitmap, 32 bits:
// what every frame does at least twice (background, then buffer to screen).
void BM_Floor(benchmark::State &state) {
  BITMAP *background = item(ITEM_MENU_BG);
  if (background->w != 800 || background->h != 600 || bitmap_color_depth(assets().back_buffer) != 32 ||
      !is_memory_bitmap(assets().back_buffer)) {
    state.SkipWithError("the menu background is not an 800x600 picture on a 32-bit memory buffer");
    return;
  }
  for (auto _ : state) {
    draw_sprite(assets().back_buffer, background, 0, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor)->Name("floor/draw_sprite_800x600")->Apply(benchenv::fixed_iterations);

using Frames = FrameSeam::Frames;

// Each screen's frames two ways: idle (the player does nothing: nothing is
// drawn or sent) and with the pointer moving (the screen's picture shown
// again with the pointer elsewhere).
void frame_kinds(benchmark::internal::Benchmark *b) {
  b->Arg(static_cast<int>(Frames::Idle))->Arg(static_cast<int>(Frames::PointerMoving));
  benchenv::fixed_iterations(b);
}
Frames kind_of(const benchmark::State &state) { return static_cast<Frames>(state.range(0)); }

void BM_Menu(benchmark::State &state) {
  FrameSeam seam(state, kind_of(state));
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_Menu)->Name("frame/menu")->Apply(frame_kinds);

// Full Cross: its 33 holes drawn, all but the centre holding a peg, one peg
// selected by a click before the clock starts; the clock too. With the
// second argument 1, the clock shows a new second every frame, so every
// frame draws the whole screen again.
void BM_Play(benchmark::State &state) {
  const int board = benchenv::PLAY_BOARD;
  Grid layout = make_grid();
  if (!load_layout(boards[board].layout, layout)) {
    state.SkipWithError("no layout for the play screen");
    return;
  }
  int cells = 0, pegs = 0, peg_row = -1, peg_col = -1;
  for (int row = 0; row < GRID_SIDE; ++row)
    for (int col = 0; col < GRID_SIDE; ++col) {
      const int c = cell(layout, row, col);
      if (c != OFF_BOARD) ++cells;
      if (c != PEG) continue;
      if (pegs++ == 0) peg_row = row, peg_col = col;
    }
  const int cell_x = BOARD_X + CELL_PITCH * peg_col, cell_y = BOARD_Y + CELL_PITCH * peg_row;
  const int px = cell_x + CELL_PITCH / 2, py = cell_y + CELL_PITCH / 2;
  const bool ticking = state.range(1) == 1;
  FrameSeam seam(state, kind_of(state),
                 {
                     [=](Player &p) { p.mx = px, p.my = py, p.mb = 1; },  // press on the peg
                     [](Player &p) { p.mb = 0, p.mx = 400, p.my = 300; },  // release, move on
                 });
  if (ticking) seam.each_frame([](int frame) { set_clock_seconds(frame); });
  if (!seam.run([] { run_play(testenv::frames(), benchenv::PLAY_BOARD); })) return;
  if (!testenv::sprite_at(assets().back_buffer, assets().sprites.selected_peg, cell_x, cell_y))
    state.SkipWithError("the clicked peg was not drawn selected");
  state.counters["cells"] = cells;
  state.counters["pegs"] = pegs;
}
BENCHMARK(BM_Play)
    ->Name("frame/play_full_cross")
    ->Args({static_cast<int>(Frames::Idle), 0})
    ->Args({static_cast<int>(Frames::PointerMoving), 0})
    ->Args({static_cast<int>(Frames::Idle), 1})
    ->Apply(benchenv::fixed_iterations);

// The browser shows the board's 20-line list. With the second argument 1,
// the list's file changes every frame (another window saving a result), so
// every frame reads it and draws the whole screen again.
void BM_Browser(benchmark::State &state) {
  benchenv::write_full_list(benchenv::PLAY_BOARD);
  FrameSeam seam(state, kind_of(state));
  if (state.range(1) == 1) seam.each_frame([](int frame) { benchenv::touch_list(benchenv::PLAY_BOARD, 1000000 + frame); });
  if (!seam.run([] { run_high_scores(testenv::frames(), benchenv::PLAY_BOARD, true, -1, testenv::SCORES); })) return;
  const int last_row_y = BROWSER_FIRST_ROW_Y + BROWSER_ROW_STEP * (SCORE_LIST_LENGTH - 1);
  if (testenv::count_colour(assets().back_buffer, BROWSER_PLAYER_X, last_row_y, BROWSER_PEGS_X - 1,
                            last_row_y + BROWSER_ROW_STEP - 1, PLAYER_RED_INK.rgb(), 40) == 0)
    state.SkipWithError("the browser did not draw 20 rows");
}
BENCHMARK(BM_Browser)
    ->Name("frame/browser_20_rows")
    ->Args({static_cast<int>(Frames::Idle), 0})
    ->Args({static_cast<int>(Frames::PointerMoving), 0})
    ->Args({static_cast<int>(Frames::Idle), 1})
    ->Apply(benchenv::fixed_iterations);

void BM_Results(benchmark::State &state) {
  FinishedGame game;
  game.board = 8;  // a strategy board: the pegs line is drawn too
  game.seconds = 83 * 60 + 17;
  game.pegs_left = 3;
  game.player = "BENCHMARK";
  FrameSeam seam(state, kind_of(state));
  seam.run([&] { run_results(testenv::frames(), game, false, testenv::SCORES); });
}
BENCHMARK(BM_Results)->Name("frame/results")->Apply(frame_kinds);

// The entry's waiting frames (pad, prompt, blinking caret: drawn again when
// the caret changes); its font is loaded once when the entry opens, before
// the clock starts.
void BM_NameEntry(benchmark::State &state) {
  FinishedGame game;
  game.board = benchenv::PLAY_BOARD;
  game.seconds = 100;
  FrameSeam seam(state, Frames::Idle);
  seam.run([&] { run_name_entry(testenv::frames(), game, "BENCHMARK"); });
  ALFONT_FONT *name_font = alfont_load_font(NAME_FONT_FILE);
  if (!name_font) state.SkipWithError("the name font did not load");
  alfont_destroy_font(name_font);
}
BENCHMARK(BM_NameEntry)->Name("frame/name_entry")->Apply(benchenv::fixed_iterations);

void no_play(const SAMPLE *, int, int, int, int) {}
void no_stop(const SAMPLE *) {}

// Every frame of the intro draws: the birds fly.
void BM_Intro(benchmark::State &state) {
  if (!load_intro().empty()) {
    state.SkipWithError("intro pictures missing");
  } else {
    FrameSeam seam(state, Frames::Idle);
    seam.run([] { run_intro(testenv::frames(), IntroAudio{no_play, no_stop}); });
  }
}
BENCHMARK(BM_Intro)->Name("frame/intro")->Apply(benchenv::fixed_iterations);

void BM_Instructions(benchmark::State &state) {
  FrameSeam seam(state, kind_of(state));
  seam.run([] { run_instructions(testenv::frames()); });
}
BENCHMARK(BM_Instructions)->Name("frame/instructions")->Apply(frame_kinds);

void BM_Credits(benchmark::State &state) {
  FrameSeam seam(state, kind_of(state));
  seam.run([] { run_credits(testenv::frames()); });
}
BENCHMARK(BM_Credits)->Name("frame/credits")->Apply(frame_kinds);

}  // namespace
