// The text kit drawing from its glyph cache, and the score files.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_env.h"
#include "tests/support/score_folder.h"
#include "screens/scores/score_list.h"
#include "assets/palette.h"
#include "assets/resources.h"

namespace {

// 40 characters at size 22, every glyph already in the cache.
void BM_Text40(benchmark::State &state) {
  if (std::strlen(benchenv::TEXT_40) != 40) {
    state.SkipWithError("the text is not 40 characters long");
    return;
  }
  alfont_set_font_size(assets().main_font, 22);
  const int ink = NUMBER_BLUE_INK.colour();
  alfont_textprintf_aa_ex(assets().back_buffer, assets().main_font, 40, 300, ink, -1, "%s", benchenv::TEXT_40);  // fills the cache
  for (auto _ : state) {
    alfont_textprintf_aa_ex(assets().back_buffer, assets().main_font, 40, 300, ink, -1, "%s", benchenv::TEXT_40);
    benchmark::ClobberMemory();
  }
  state.counters["width_px"] = alfont_text_length(assets().main_font, benchenv::TEXT_40);
}
BENCHMARK(BM_Text40)->Name("text/40_chars_size_22")->Apply(benchenv::fixed_iterations);

bool list_full(const ScoreList &list) { return static_cast<int>(list.entries.size()) == SCORE_LIST_LENGTH; }

// Read and write back a 20-line list. The write replaces the file whole and
// syncs it, so this one is timed by the wall clock.
void BM_ScoreReadWrite(benchmark::State &state) {
  benchenv::write_full_list(benchenv::PLAY_BOARD);
  ScoreList list;
  for (auto _ : state) {
    list = read_score_list(testenv::list_path(benchenv::PLAY_BOARD));
    write_score_list(testenv::list_path(benchenv::PLAY_BOARD), list);
  }
  if (!list_full(list)) state.SkipWithError("the list did not come back with 20 entries");
}
BENCHMARK(BM_ScoreReadWrite)->Name("scores/read_write_20")
    ->UseRealTime()
    ->Apply(benchenv::fixed_iterations);

void BM_ScoreRead(benchmark::State &state) {
  benchenv::write_full_list(benchenv::PLAY_BOARD);
  ScoreList list;
  for (auto _ : state) {
    list = read_score_list(testenv::list_path(benchenv::PLAY_BOARD));
    benchmark::ClobberMemory();
  }
  if (!list_full(list)) state.SkipWithError("the list did not come back with 20 entries");
}
BENCHMARK(BM_ScoreRead)->Name("scores/read_20")
    ->UseRealTime()
    ->Apply(benchenv::fixed_iterations);

}  // namespace
