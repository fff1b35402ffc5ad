// Start-up loading: the whole resource set (sprites, datafile, main font, the
// intro's pictures and sounds), fresh every iteration: the resources are freed
// and cleared, untimed, before each load. Wall-clock time.
#include <benchmark/benchmark.h>

#include "bench/bench_env.h"
#include "screens/presentation/intro.h"
#include "assets/resources.h"

namespace {

// Destroys only a non-null bitmap, then always nulls the pointer, so freeing twice, or before
// anything was loaded, does nothing more.
void free_bitmap(BITMAP *&bmp) {
  if (bmp) destroy_bitmap(bmp);
  bmp = nullptr;
}

// Every sprite and the back buffer.
void free_every_sprite() {
  Sprites &sp = assets().sprites;
  free_bitmap(assets().back_buffer);
  for (BITMAP **sprite : {&sp.restart_button, &sp.name_pad, &sp.caret_lit, &sp.caret_dim, &sp.hole, &sp.peg,
                          &sp.selected_peg, &sp.board_star, &sp.instructions_picture, &sp.menu_button,
                          &sp.exit_button, &sp.pointer, &sp.instructions_button, &sp.high_scores_button,
                          &sp.credits_button, &sp.clock_colon})
    free_bitmap(*sprite);
  // The clock digits are an array, freed one by one, apart from the named sprites above.
  for (BITMAP *&digit : sp.clock_digits) free_bitmap(digit);
}
void free_datafile() {
  if (assets().datafile) unload_datafile(assets().datafile);
  assets().datafile = nullptr;
}
void free_main_font() {
  alfont_destroy_font(assets().main_font);
  assets().main_font = nullptr;
}
// Each intro picture, the canvas and both samples are freed and set to null, so the next load
// starts from an empty set.
void free_intro() {
  IntroAssets &intro = assets().intro;
  for (BITMAP *&picture : intro.backgrounds) free_bitmap(picture);
  for (BITMAP *&picture : intro.wings) free_bitmap(picture);
  free_bitmap(intro.canvas);
  for (SAMPLE **sample : {&intro.fanfare, &intro.storm}) {
    if (*sample) destroy_sample(*sample);
    *sample = nullptr;
  }
}

// Calls load_intro once more, untimed after the loop; an empty result means no intro picture is
// missing, and the two samples are checked apart from it.
bool all_loaded() {
  return missing_resources().empty() && load_intro().empty() && assets().intro.fanfare && assets().intro.storm;
}

// Frees with `unload`, then times `reload`, every iteration.
template <typename Free, typename Load>
void measure(benchmark::State &state, Free unload, Load reload) {
  for (auto _ : state) {
    // Pausing keeps the freeing out of the time, so each iteration counts only the reload.
    state.PauseTiming();
    unload();
    state.ResumeTiming();
    reload();
  }
  // Checked once after the last iteration: a load that failed partway is reported instead of a
  // short time.
  if (!all_loaded()) state.SkipWithError("the resource set did not load whole");
}

void BM_LoadAll(benchmark::State &state) {
  measure(
      state,
      [] {
        free_main_font();
        free_every_sprite();
        free_datafile();
        free_intro();
      },
      [] {
        load_main_font();
        load_sprites();
        load_datafile_items();
        load_intro();
      });
}
// Loading reads files from disk, so the wall clock is used rather than CPU time, and the unit is
// milliseconds.
BENCHMARK(BM_LoadAll)->Name("load/resource_set")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

// The parts, to see where the time goes.
void BM_LoadSprites(benchmark::State &state) { measure(state, free_every_sprite, load_sprites); }
BENCHMARK(BM_LoadSprites)->Name("load/part_sprites")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void BM_LoadDatafile(benchmark::State &state) { measure(state, free_datafile, load_datafile_items); }
BENCHMARK(BM_LoadDatafile)->Name("load/part_datafile")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void BM_LoadFont(benchmark::State &state) { measure(state, free_main_font, load_main_font); }
BENCHMARK(BM_LoadFont)->Name("load/part_main_font")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

// The lambda drops load_intro's returned list, which measure's reload does not use.
void BM_LoadIntro(benchmark::State &state) { measure(state, free_intro, [] { load_intro(); }); }
BENCHMARK(BM_LoadIntro)->Name("load/part_intro")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

}  // namespace
