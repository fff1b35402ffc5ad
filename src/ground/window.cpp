#include "ground/window.h"

#include <allegro.h>

#include <algorithm>

#include "desktop/monitors.h"
#include "ground/scale.h"
#include "ground/seam.h"

namespace {

void (*full_screen_hook)(bool) = nullptr;
bool was_full_screen = false;
int known_w = 0, known_h = 0;

}  // namespace

void on_full_screen_change(void (*hook)(bool on)) { full_screen_hook = hook; }

void follow_window() {
  if (!screen) return;
  if (take_full_screen_keys() % 2) set_full_screen(!full_screen());
  int w = 0, h = 0;
  if (!window_size(&w, &h) || (w == known_w && h == known_h)) return;
  known_w = w, known_h = h;
  // The library's screen is the most the window can show.
  w = std::min(w, SCREEN_W), h = std::min(h, SCREEN_H);
  if (w != window_area_w() || h != window_area_h()) set_window_area(w, h);
  // The window moved under a pointer that stayed put: the library learns
  // where it is only at its next move.
  int px = 0, py = 0;
  if (pointer_in_window(&px, &py) && px >= 0 && py >= 0 && px < w && py < h) position_mouse(px, py);
  const bool now = full_screen();
  if (now != was_full_screen) {
    was_full_screen = now;
    if (full_screen_hook) full_screen_hook(now);
  }
}
