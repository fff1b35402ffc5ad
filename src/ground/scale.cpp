/*
 * Picks the window's whole scale, records it, and maps window coordinates back to picture pixels;
 * open_scaled_window steps down through the scales until a mode opens.
 */
#include "ground/scale.h"

#include <allegro.h>

#include <algorithm>

namespace {

int current_scale = 1;

bool fits(int s, int desktop_w, int desktop_h) {
  // Computed in long so large desktops cannot overflow. At 1920x1080 with s=2, the width passes
  // (160000 <= 172800) but the height fails (120000 <= 97200), so scale 2 is refused.
  return 100L * FRAME_W * s <= static_cast<long>(DESKTOP_SHARE_PERCENT) * desktop_w &&
         100L * FRAME_H * s <= static_cast<long>(DESKTOP_SHARE_PERCENT) * desktop_h;
}

}  // namespace

int choose_scale(int desktop_w, int desktop_h, int requested) {
  if (requested >= 1 && requested <= MAX_SCALE) return requested;
  for (int s = MAX_SCALE; s > 1; --s)
    if (fits(s, desktop_w, desktop_h)) return s;
  return 1;
}

void set_window_scale(int s) { current_scale = std::clamp(s, 1, MAX_SCALE); }
int window_scale() { return current_scale; }

int window_to_frame(int coord, int s, int frame_size) {
  if (s < 1) s = 1;
  // At s=2, window x 1000 becomes picture x 500. Negative coordinates become 0.
  return std::clamp(coord < 0 ? 0 : coord / s, 0, frame_size - 1);
}

int open_scaled_window(int requested) {
  int desktop_w = 0, desktop_h = 0;
  // A failed query counts as an unknown desktop, so the scale is 1 unless one was requested.
  if (get_desktop_resolution(&desktop_w, &desktop_h) != 0) desktop_w = desktop_h = 0;
  for (int s = choose_scale(desktop_w, desktop_h, requested); s >= 1; --s) {
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, FRAME_W * s, FRAME_H * s, 0, 0) == 0) {
      set_window_scale(s);
      return s;
    }
  }
  return 0;
}
