// The floor (one full-screen sprite copy) and one frame of each screen, each
// screen's real loop driven by FrameSeam: every iteration is everything one
// pass of the loop does, drawing into `buffer` and copying it to the memory
// `screen` included.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_env.h"
#include "bench/frame_seam.h"
#include "screens/play/board.h"
#include "screens/presentation/intro.h"
#include "screens/scores/scores.h"
#include "ground/catalogue.h"
#include "ground/globals.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"
#include "ground/next.h"
#include "tests/support/game_env.h"

namespace {

using Player = FrameSeam::Player;

// One 800x600 draw_sprite from a memory bitmap to a memory bitmap, 32 bits:
// what every frame does at least twice (background, then buffer to screen).
void BM_Floor(benchmark::State &state) {
  BITMAP *background = item(ITEM_MENU_BG);
  if (background->w != 800 || background->h != 600 || bitmap_color_depth(buffer) != 32 ||
      !is_memory_bitmap(buffer)) {
    state.SkipWithError("the menu background is not an 800x600 picture on a 32-bit memory buffer");
    return;
  }
  for (auto _ : state) {
    draw_sprite(buffer, background, 0, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Floor)->Name("floor/draw_sprite_800x600")->Apply(benchenv::fixed_iterations);

void BM_Menu(benchmark::State &state) {
  FrameSeam seam(state);
  seam.run([] { intro1(); });
}
BENCHMARK(BM_Menu)->Name("frame/menu")->Apply(benchenv::fixed_iterations);

// Full Cross: its 33 holes drawn every frame, all but the centre holding a
// peg, one peg selected by a click before the clock starts; the clock too.
void BM_Play(benchmark::State &state) {
  const int board = benchenv::PLAY_BOARD;
  Grid layout = make_grid();
  if (!load_layout(boards[board].layout, layout)) {
    state.SkipWithError("no layout for the play screen");
    return;
  }
  int cells = 0, pegs = 0, peg_row = -1, peg_col = -1;
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      const int c = cell(layout, row, col);
      if (c != OFF_BOARD) ++cells;
      if (c != PEG) continue;
      if (pegs++ == 0) peg_row = row, peg_col = col;
    }
  const int cell_x = xx + CELL_PITCH * peg_col, cell_y = yy + CELL_PITCH * peg_row;
  const int px = cell_x + CELL_PITCH / 2, py = cell_y + CELL_PITCH / 2;
  FrameSeam seam(state, {
                            [=](Player &p) { p.mx = px, p.my = py, p.mb = 1; },  // press on the peg
                            [](Player &p) { p.mb = 0, p.mx = 400, p.my = 300; },  // release, move on
                        });
  if (!seam.run([] { play(boards[benchenv::PLAY_BOARD].layout, benchenv::PLAY_BOARD); })) return;
  if (!testenv::sprite_at(buffer, s, cell_x, cell_y)) state.SkipWithError("the clicked peg was not drawn selected");
  state.counters["cells"] = cells;
  state.counters["pegs"] = pegs;
}
BENCHMARK(BM_Play)->Name("frame/play_full_cross")->Apply(benchenv::fixed_iterations);

// The browser reads the board's 20-line file every frame and has no pause.
void BM_Browser(benchmark::State &state) {
  benchenv::write_full_list(benchenv::PLAY_BOARD);
  FrameSeam seam(state);
  if (!seam.run([] { show_highscoredetails(benchenv::PLAY_BOARD, 1); })) return;
  if (ai != SCORE_LIST_LENGTH || show1[SCORE_LIST_LENGTH - 1].time == 0) state.SkipWithError("the browser did not read 20 rows");
}
BENCHMARK(BM_Browser)->Name("frame/browser_20_rows")->Apply(benchenv::fixed_iterations);

void BM_Results(benchmark::State &state) {
  selected = 8;  // a strategy board: the pegs line is drawn too
  smin = 83;
  ssec = 17;
  prem = 3;
  std::strcpy(name, "BENCHMARK");
  FrameSeam seam(state);
  seam.run([] { show_success(8); });
}
BENCHMARK(BM_Results)->Name("frame/results")->Apply(benchenv::fixed_iterations);

// The entry's waiting frames (pad, prompt, blinking caret); its font is
// loaded once when the entry opens, before the clock starts.
void BM_NameEntry(benchmark::State &state) {
  FrameSeam seam(state);
  seam.run([] { getname(); });
  if (!myfont2) state.SkipWithError("the name font did not load");
}
BENCHMARK(BM_NameEntry)->Name("frame/name_entry")->Apply(benchenv::fixed_iterations);

// A typing frame of the entry: the pad with ten letters in the name font.
void BM_NameEntryTyping(benchmark::State &state) {
  if (!myfont2) {
    myfont2 = alfont_load_font(NAME_FONT_FILE);
    if (myfont2) alfont_set_font_size(myfont2, 25);
  }
  if (!myfont2) {
    state.SkipWithError("the name font did not load");
    return;
  }
  for (auto _ : state) {
    show2(500, "ABCDEFGHIJ");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NameEntryTyping)->Name("frame/name_entry_typing")->Apply(benchenv::fixed_iterations);

void no_play(const SAMPLE *, int, int, int, int) {}
void no_stop(const SAMPLE *) {}

void BM_Intro(benchmark::State &state) {
  const IntroAudio saved = intro_audio;
  intro_audio = {no_play, no_stop};
  if (!load_intro().empty()) {
    state.SkipWithError("intro pictures missing");
  } else {
    FrameSeam seam(state);
    seam.run([] { show_intro(); });
  }
  intro_audio = saved;
}
BENCHMARK(BM_Intro)->Name("frame/intro")->Apply(benchenv::fixed_iterations);

void BM_Instructions(benchmark::State &state) {
  FrameSeam seam(state);
  seam.run([] { show_ins(1); });
}
BENCHMARK(BM_Instructions)->Name("frame/instructions")->Apply(benchenv::fixed_iterations);

void BM_Credits(benchmark::State &state) {
  FrameSeam seam(state);
  seam.run([] { show_ins(2); });
}
BENCHMARK(BM_Credits)->Name("frame/credits")->Apply(benchenv::fixed_iterations);

}  // namespace
