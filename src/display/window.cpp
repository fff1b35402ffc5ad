// The game window between frames: following its size, full screen (F11) and whole steps (F10).
#include "display/window.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "desktop/closing.h"
#include "desktop/monitors.h"
#include "display/display_state.h"
#include "display/present.h"
#include "display/scale.h"

namespace {

// The library's screen is the most the window can show; it is made larger
// only when the window needs it (full screen, maximised), so a window that
// stays as it opened keeps the memory it always took. The library maps the
// window anew for that, and its state is given back.
void grow_screen(DisplayState &d, int w, int h, bool then_full_screen) {
  w = std::max(w, SCREEN_W), h = std::max(h, SCREEN_H);
  if (w == SCREEN_W && h == SCREEN_H) return;
  WindowState state = window_state();
  state.full_screen = state.full_screen || then_full_screen;
  const int old_w = SCREEN_W, old_h = SCREEN_H;
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT_WINDOWED, old_w, old_h, 0, 0) != 0) {
    request_close();  // no screen at all: nothing can be shown any more
    return;
  }
  give_back_window_state(state);
  forget_shown_frame(d);
  d.follow.last_window_w = d.follow.last_window_h = 0;
}

}  // namespace

void on_full_screen_change(DisplayState &d, std::function<void(bool on)> hook) {
  d.follow.full_screen_hook = std::move(hook);
}
void on_whole_steps_change(DisplayState &d, std::function<void(bool on)> hook) {
  d.follow.whole_steps_hook = std::move(hook);
}

void use_whole_steps(DisplayState &d, bool on) { set_enlarge_rule(d.view, on ? Enlarge::WholeSteps : Enlarge::Fill); }

void go_full_screen(DisplayState &d, bool on) {
  if (!on) {
    set_full_screen(false);
    return;
  }
  const Monitor m = window_monitor();
  if (m.w > SCREEN_W || m.h > SCREEN_H)
    grow_screen(d, m.w, m.h, true);
  else
    set_full_screen(true);
}

void switch_full_screen(DisplayState &d) {
  if (screen) go_full_screen(d, !full_screen());
}

void switch_whole_steps(DisplayState &d) {
  if (!screen) return;
  const bool now = enlarge_rule(d.view) != Enlarge::WholeSteps;
  use_whole_steps(d, now);
  if (d.follow.whole_steps_hook) d.follow.whole_steps_hook(now);
}

void follow_window(DisplayState &d) {
  if (!screen) return;
  follow_screen_size();
  FollowState &last = d.follow;
  int w = 0, h = 0;
  if (!window_size(&w, &h) || (w == last.last_window_w && h == last.last_window_h)) return;
  if (w > SCREEN_W || h > SCREEN_H) {
    grow_screen(d, w, h, false);
    if (!window_size(&w, &h)) return;
  }
  last.last_window_w = w, last.last_window_h = h;
  w = std::min(w, SCREEN_W), h = std::min(h, SCREEN_H);
  if (w != window_area_w(d.view) || h != window_area_h(d.view)) set_window_area(d.view, w, h);
  // The window moved under a pointer that stayed put: the library learns
  // where it is only at its next move.
  int px = 0, py = 0;
  if (pointer_in_window(&px, &py) && px >= 0 && py >= 0 && px < w && py < h) position_mouse(px, py);
  const bool now = window_state().full_screen;
  if (now != last.was_full_screen) {
    last.was_full_screen = now;
    if (last.full_screen_hook) last.full_screen_hook(now);
  }
}
