#include "display/scale.h"

#include <allegro.h>

#include <algorithm>

namespace {

View current;
int area_w = FRAME_W, area_h = FRAME_H;

bool fits(int s, int desktop_w, int desktop_h) {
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

bool too_small_for_window(int monitor_w, int monitor_h) {
  if (monitor_w <= 0 || monitor_h <= 0) return false;  // unknown: as before
  return monitor_w < FRAME_W + WM_FRAME_W || monitor_h < FRAME_H + WM_FRAME_H;
}

View fit_view(int aw, int ah) {
  View v;
  aw = std::max(aw, 1), ah = std::max(ah, 1);
  const int whole = std::min(aw / FRAME_W, ah / FRAME_H);
  if (whole >= 1) {
    v.scale = whole, v.w = FRAME_W * whole, v.h = FRAME_H * whole;
  } else {
    // As large as fits, the picture's own 4:3 shape kept.
    v.scale = 0;
    if (static_cast<long>(aw) * FRAME_H <= static_cast<long>(ah) * FRAME_W)
      v.w = aw, v.h = std::max(1, static_cast<int>(static_cast<long>(aw) * FRAME_H / FRAME_W));
    else
      v.h = ah, v.w = std::max(1, static_cast<int>(static_cast<long>(ah) * FRAME_W / FRAME_H));
  }
  v.x = (aw - v.w) / 2, v.y = (ah - v.h) / 2;
  return v;
}

void set_window_area(int w, int h) {
  area_w = w, area_h = h;
  current = fit_view(w, h);
}

void set_window_scale(int s) {
  s = std::max(s, 1);
  area_w = FRAME_W * s, area_h = FRAME_H * s;
  current = View{0, 0, area_w, area_h, s};
}

const View &window_view() { return current; }
int window_area_w() { return area_w; }
int window_area_h() { return area_h; }
int window_scale() { return current.scale; }

int window_to_frame(int coord, int s, int frame_size) {
  if (s < 1) s = 1;
  return std::clamp(coord < 0 ? 0 : coord / s, 0, frame_size - 1);
}

namespace {

int to_frame(int coord, int at, int shown, int scale, int frame_size) {
  const int c = coord - at;
  if (scale >= 1) return window_to_frame(c, scale, frame_size);
  return std::clamp(c < 0 ? 0 : static_cast<int>(static_cast<long>(c) * frame_size / shown), 0, frame_size - 1);
}

}  // namespace

int view_to_frame_x(const View &v, int wx) { return to_frame(wx, v.x, v.w, v.scale, FRAME_W); }
int view_to_frame_y(const View &v, int wy) { return to_frame(wy, v.y, v.h, v.scale, FRAME_H); }

bool view_holds(const View &v, int wx, int wy) {
  return wx >= v.x && wx < v.x + v.w && wy >= v.y && wy < v.y + v.h;
}

int open_scaled_window(int requested, int monitor_w, int monitor_h) {
  for (int s = choose_scale(monitor_w, monitor_h, requested); s >= 1; --s) {
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, FRAME_W * s, FRAME_H * s, 0, 0) == 0) {
      set_window_area(FRAME_W * s, FRAME_H * s);
      return s;
    }
  }
  return 0;
}
