// Full screen on a monitor of w x h for the benchmarks: a memory `screen`
// of that size in place of the window for as long as it lives.
#pragma once

#include <allegro.h>

#include "display/present.h"
#include "display/scale.h"
#include "tests/support/game_env.h"

// A memory `screen` of w x h, the
// picture filling its height (1440x1080 on 1920x1080, 2880x2160 on
// 3840x2160) or, with whole steps only, at the largest whole scale centred.
class FullScreen {
 public:
  explicit FullScreen(int w = 3840, int h = 2160, Enlarge rule = Enlarge::Fill)
      : saved_(screen), window_(create_bitmap(w, h)) {
    clear_to_color(window_, makecol(0, 0, 0));
    screen = window_;
    set_enlarge_rule(testenv::display().view, rule);
    set_window_area(testenv::display().view, w, h);
  }
  ~FullScreen() {
    screen = saved_;
    set_enlarge_rule(testenv::display().view, Enlarge::Fill);
    set_window_scale(testenv::display().view, 1);
    forget_shown_frame(testenv::display());
    destroy_bitmap(window_);
  }
  FullScreen(const FullScreen &) = delete;
  FullScreen &operator=(const FullScreen &) = delete;

 private:
  BITMAP *saved_;
  BITMAP *window_;
};

