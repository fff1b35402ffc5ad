// Start-up loading: the whole resource set (sprites, datafile, main font, the
// intro's pictures and sounds), fresh every iteration: the globals are freed
// and cleared, untimed, before each load. Wall-clock time.
#include <benchmark/benchmark.h>

#include "bench/bench_env.h"
#include "screens/presentation/intro.h"
#include "assets/resources.h"
#include "assets/resources.h"

namespace {

BITMAP **const sprite_globals[] = {&assets().back_buffer, &Sprites::restart_button, &Sprites::name_pad,  &Sprites::caret_lit,   &Sprites::caret_dim,   &b,      &r,      &s,
                                   &Sprites::board_star,   &Sprites::instructions_picture, &Sprites::menu_button, &Sprites::exit_button, &Sprites::pointer, &Sprites::instructions_button,    &Sprites::high_scores_button,   &Sprites::credits_button,
                                   &assets().sprites.clock_digits[0], &assets().sprites.clock_digits[1], &assets().sprites.clock_digits[2], &assets().sprites.clock_digits[3], &assets().sprites.clock_digits[4], &assets().sprites.clock_digits[5], &assets().sprites.clock_digits[6], &assets().sprites.clock_digits[7],
                                   &assets().sprites.clock_digits[8], &assets().sprites.clock_digits[9], &Sprites::clock_colon};
BITMAP **const intro_globals[] = {&i1, &i2, &i3, &i4, &fly1, &fly2, &fly3, &buf};

void free_bitmaps(BITMAP **const *list, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (*list[i]) destroy_bitmap(*list[i]);
    *list[i] = nullptr;
  }
}

void free_sprites() { free_bitmaps(sprite_globals, sizeof sprite_globals / sizeof *sprite_globals); }
void free_datafile() {
  if (assets().datafile) unload_datafile(assets().datafile);
  assets().datafile = nullptr;
}
void free_main_font() {
  alfont_destroy_font(assets().main_font);
  assets().main_font = nullptr;
}
void free_intro() {
  free_bitmaps(intro_globals, sizeof intro_globals / sizeof *intro_globals);
  for (SAMPLE **sample : {&bgsound, &bgsound2}) {
    if (*sample) destroy_sample(*sample);
    *sample = nullptr;
  }
}

void load_main_font() {
  assets().main_font = alfont_load_font(MAIN_FONT_FILE);
  alfont_set_font_size(assets().main_font, 25);
}

bool all_loaded() { return missing_resources().empty() && load_intro().empty() && bgsound && bgsound2; }

// Frees with `unload`, then times `reload`, every iteration.
template <typename Free, typename Load>
void measure(benchmark::State &state, Free unload, Load reload) {
  for (auto _ : state) {
    state.PauseTiming();
    unload();
    state.ResumeTiming();
    reload();
  }
  if (!all_loaded()) state.SkipWithError("the resource set did not load whole");
}

void BM_LoadAll(benchmark::State &state) {
  measure(
      state,
      [] {
        free_main_font();
        free_sprites();
        free_datafile();
        free_intro();
      },
      [] {
        load_main_font();
        load();
        load_data();
        load_intro();
      });
}
BENCHMARK(BM_LoadAll)->Name("load/resource_set")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

// The parts, to see where the time goes.
void BM_LoadSprites(benchmark::State &state) { measure(state, free_sprites, load); }
BENCHMARK(BM_LoadSprites)->Name("load/part_sprites")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void BM_LoadDatafile(benchmark::State &state) { measure(state, free_datafile, load_data); }
BENCHMARK(BM_LoadDatafile)->Name("load/part_datafile")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void BM_LoadFont(benchmark::State &state) { measure(state, free_main_font, load_main_font); }
BENCHMARK(BM_LoadFont)->Name("load/part_main_font")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void BM_LoadIntro(benchmark::State &state) { measure(state, free_intro, [] { load_intro(); }); }
BENCHMARK(BM_LoadIntro)->Name("load/part_intro")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

}  // namespace
