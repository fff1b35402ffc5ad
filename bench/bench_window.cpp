// The copy to a window larger than the picture, on a memory `screen` of the
// scaled size: a menu frame where only the cursor moved, an idle menu frame,
// and frames where every pixel changed, against the library's stretch_blit
// of the whole frame for comparison; the same full screen, where the picture
// fills the screen's height smoothly (1920x1080, 3840x2160) or grows by
// whole steps only.
#include <benchmark/benchmark.h>

#include "bench/bench_env.h"
#include "bench/frame_seam.h"
#include "bench/full_screen.h"
#include "assets/resources.h"
#include "display/present.h"
#include "display/scale.h"
#include "screens/menu/menu.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/scaled_screen.h"

namespace {

// Places the cursor takes in turn, on the menu background away from every
// hot spot, so each frame differs from the last only around the cursor.
constexpr int CURSOR_AT[][2] = {{640, 420}, {652, 431}};

// The menu's real loop whose player moves the mouse before every frame.
class MovingMouse : public FrameSeam {
 public:
  explicit MovingMouse(benchmark::State &state) : FrameSeam(state, Frames::Idle) {}
  void pause(int ms) override {
    const int *at = CURSOR_AT[frames() % 2];
    player().mx = at[0];
    player().my = at[1];
    FrameSeam::pause(ms);
  }
};

void BM_CursorMoved(benchmark::State &state) {
  ScaledScreen window(static_cast<int>(state.range(0)));
  MovingMouse seam(state);
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_CursorMoved)->Name("window/menu_cursor_moved")->Arg(3)->Arg(1)->Apply(benchenv::fixed_iterations);

void BM_IdleMenu(benchmark::State &state) {
  ScaledScreen window(static_cast<int>(state.range(0)));
  FrameSeam seam(state, FrameSeam::Frames::Idle);
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_IdleMenu)->Name("window/menu_idle")->Arg(3)->Apply(benchenv::fixed_iterations);

void BM_FullScreenCursorMoved(benchmark::State &state) {
  FullScreen window;
  MovingMouse seam(state);
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_FullScreenCursorMoved)->Name("window/full_screen_menu_cursor_moved")->Apply(benchenv::fixed_iterations);

void BM_FullScreenIdleMenu(benchmark::State &state) {
  FullScreen window;
  FrameSeam seam(state, FrameSeam::Frames::Idle);
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_FullScreenIdleMenu)->Name("window/full_screen_menu_idle")->Apply(benchenv::fixed_iterations);

void BM_FullScreenWholeStepsCursorMoved(benchmark::State &state) {
  FullScreen window(3840, 2160, Enlarge::WholeSteps);
  MovingMouse seam(state);
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_FullScreenWholeStepsCursorMoved)
    ->Name("window/full_screen_whole_steps_menu_cursor_moved")
    ->Apply(benchenv::fixed_iterations);

void BM_FilledHdCursorMoved(benchmark::State &state) {
  FullScreen window(1920, 1080);
  MovingMouse seam(state);
  seam.run([] { run_main_menu(testenv::frames()); });
}
BENCHMARK(BM_FilledHdCursorMoved)->Name("window/filled_1440x1080_menu_cursor_moved")->Apply(benchenv::fixed_iterations);

// Two full-screen pictures that differ in every pixel: the menu background
// and a copy of it with every colour nudged.
struct TwoPictures {
  BITMAP *a = item(ITEM_MENU_BG);
  BITMAP *b = create_bitmap(a->w, a->h);
  TwoPictures() {
    for (int y = 0; y < a->h; ++y)
      for (int x = 0; x < a->w; ++x) putpixel(b, x, y, getpixel(a, x, y) ^ 0x010101);
  }
  ~TwoPictures() { destroy_bitmap(b); }
  BITMAP *operator[](int i) const { return i % 2 ? b : a; }
};

// A frame where everything changed: the full background drawn, then shown.
void BM_AllChanged(benchmark::State &state) {
  ScaledScreen window(static_cast<int>(state.range(0)));
  TwoPictures pictures;
  int i = 0;
  present(testenv::display(), assets().back_buffer);
  for (auto _ : state) {
    draw_sprite(assets().back_buffer, pictures[++i], 0, 0);
    present(testenv::display(), assets().back_buffer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AllChanged)->Name("window/all_changed")->Arg(2)->Arg(3)->Apply(benchenv::fixed_iterations);

// The same frames through the library's masked stretch of the whole frame,
// which neither compares nor reaches an X11 window (its driver does not pass
// stretched drawing on to the server).
void BM_AllChangedStretch(benchmark::State &state) {
  const int s = static_cast<int>(state.range(0));
  ScaledScreen window(s);
  TwoPictures pictures;
  int i = 0;
  for (auto _ : state) {
    draw_sprite(assets().back_buffer, pictures[++i], 0, 0);
    masked_stretch_blit(assets().back_buffer, screen, 0, 0, assets().back_buffer->w, assets().back_buffer->h, 0, 0, assets().back_buffer->w * s, assets().back_buffer->h * s);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AllChangedStretch)->Name("window/all_changed_stretch_blit")->Arg(2)->Apply(benchenv::fixed_iterations);

}  // namespace

namespace {

// Every pixel changed, full screen on 1920x1080: the picture resampled
// whole to 1440x1080.
void BM_FilledHdAllChanged(benchmark::State &state) {
  FullScreen window(1920, 1080);
  TwoPictures pictures;
  int i = 0;
  present(testenv::display(), assets().back_buffer);
  for (auto _ : state) {
    draw_sprite(assets().back_buffer, pictures[++i], 0, 0);
    present(testenv::display(), assets().back_buffer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FilledHdAllChanged)->Name("window/filled_1440x1080_all_changed")->Apply(benchenv::fixed_iterations);

}  // namespace

namespace {

// A frame sent whole, as after every change of the window (the first
// frame, F11, F10, a resize): the window's picture forgotten, the same menu
// frame shown again, margins and all.
void send_whole(benchmark::State &state) {
  present(testenv::display(), assets().back_buffer);
  for (auto _ : state) {
    forget_shown_frame(testenv::display());
    present(testenv::display(), assets().back_buffer);
    benchmark::ClobberMemory();
  }
}

void BM_WholeWindow(benchmark::State &state) {
  ScaledScreen window(static_cast<int>(state.range(0)));
  draw_sprite(assets().back_buffer, item(ITEM_MENU_BG), 0, 0);
  send_whole(state);
}
BENCHMARK(BM_WholeWindow)->Name("window/sent_whole")->Arg(1)->Apply(benchenv::fixed_iterations);

void BM_FullScreenWholeWindow(benchmark::State &state) {
  FullScreen window;
  draw_sprite(assets().back_buffer, item(ITEM_MENU_BG), 0, 0);
  send_whole(state);
}
BENCHMARK(BM_FullScreenWholeWindow)->Name("window/full_screen_sent_whole")->Apply(benchenv::fixed_iterations);

}  // namespace
