// The picture's scale and place in the window: the view fitted to the window's size, and window points as picture points.
#include "display/scale.h"

#include <allegro.h>

#include <algorithm>

#include "display/display_state.h"

namespace {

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

View fit_view(int aw, int ah, Enlarge rule) {
  View v;
  aw = std::max(aw, 1), ah = std::max(ah, 1);
  // As large as fits, the picture's own 4:3 shape kept: the height fills
  // a wide window, the width a tall one.
  int fill_w, fill_h;
  if (static_cast<long>(aw) * FRAME_H <= static_cast<long>(ah) * FRAME_W)
    fill_w = aw, fill_h = std::max(1, static_cast<int>(static_cast<long>(aw) * FRAME_H / FRAME_W));
  else
    fill_h = ah, fill_w = std::max(1, static_cast<int>(static_cast<long>(ah) * FRAME_W / FRAME_H));
  const int whole = std::min(aw / FRAME_W, ah / FRAME_H);
  const bool whole_fills_enough =
      100L * FRAME_W * whole >= static_cast<long>(WHOLE_STEP_SHARE_PERCENT) * fill_w;
  if (whole >= 1 && (rule == Enlarge::WholeSteps || whole_fills_enough)) {
    v.scale = whole, v.w = FRAME_W * whole, v.h = FRAME_H * whole;
  } else {
    v.scale = 0, v.w = fill_w, v.h = fill_h;
  }
  v.x = (aw - v.w) / 2, v.y = (ah - v.h) / 2;
  return v;
}

void set_enlarge_rule(ViewState &st, Enlarge rule) {
  st.rule = rule;
  st.view = fit_view(st.area_w, st.area_h, st.rule);
}

Enlarge enlarge_rule(const ViewState &st) { return st.rule; }

void set_window_area(ViewState &st, int w, int h) {
  st.area_w = w, st.area_h = h;
  st.view = fit_view(w, h, st.rule);
}

void set_window_scale(ViewState &st, int s) {
  s = std::max(s, 1);
  st.area_w = FRAME_W * s, st.area_h = FRAME_H * s;
  st.view = View{0, 0, st.area_w, st.area_h, s};
}

const View &window_view(const ViewState &st) { return st.view; }
int window_area_w(const ViewState &st) { return st.area_w; }
int window_area_h(const ViewState &st) { return st.area_h; }
int window_scale(const ViewState &st) { return st.view.scale; }

int window_to_frame(int coord, int s, int frame_size) {
  if (s < 1) s = 1;
  return std::clamp(coord < 0 ? 0 : coord / s, 0, frame_size - 1);
}

namespace {

// The picture pixel under the centre of window pixel `coord` of a picture
// shown `shown_length` pixels long from `at`: (c + 1/2) * frame_size / shown_length,
// rounded down, computed exactly in whole numbers.
int to_frame(int coord, int at, int shown_length, int scale, int frame_size) {
  const int c = coord - at;
  if (scale >= 1) return window_to_frame(c, scale, frame_size);
  if (c < 0 || shown_length < 1) return 0;
  return std::min(static_cast<int>((2L * c + 1) * frame_size / (2L * shown_length)), frame_size - 1);
}

// The first window pixel whose centre lies on picture pixel f: the least c
// with (2c + 1) * frame_size >= 2 * f * shown_length.
int to_view(int f, int at, int shown_length, int scale, int frame_size) {
  f = std::clamp(f, 0, frame_size - 1);
  if (scale >= 1) return at + f * scale;
  const long need = 2L * f * shown_length - frame_size;  // (2c) * frame_size >= need
  const long c = need <= 0 ? 0 : (need + 2L * frame_size - 1) / (2L * frame_size);
  return at + static_cast<int>(c);
}

}  // namespace

int view_to_frame_x(const View &v, int wx) { return to_frame(wx, v.x, v.w, v.scale, FRAME_W); }
int view_to_frame_y(const View &v, int wy) { return to_frame(wy, v.y, v.h, v.scale, FRAME_H); }
int frame_to_view_x(const View &v, int fx) { return to_view(fx, v.x, v.w, v.scale, FRAME_W); }
int frame_to_view_y(const View &v, int fy) { return to_view(fy, v.y, v.h, v.scale, FRAME_H); }

bool view_holds(const View &v, int wx, int wy) {
  return wx >= v.x && wx < v.x + v.w && wy >= v.y && wy < v.y + v.h;
}

int open_scaled_window(ViewState &st, int requested, int monitor_w, int monitor_h) {
  for (int s = choose_scale(monitor_w, monitor_h, requested); s >= 1; --s) {
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, FRAME_W * s, FRAME_H * s, 0, 0) == 0) {
      set_window_area(st, FRAME_W * s, FRAME_H * s);
      return s;
    }
  }
  return 0;
}
