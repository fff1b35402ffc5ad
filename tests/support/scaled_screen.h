// A memory window of the picture's size times s in place of `screen` for as
// long as it lives, with the window scale set to s; the old screen, scale 1
// and a forgotten window picture afterwards.
#pragma once

#include <allegro.h>

#include "display/present.h"
#include "display/scale.h"
#include "tests/support/game_env.h"

class ScaledScreen {
 public:
  explicit ScaledScreen(int scale) : saved_(screen), window_(create_bitmap(FRAME_W * scale, FRAME_H * scale)) {
    clear_to_color(window_, makecol(0, 0, 0));
    screen = window_;
    set_window_scale(testenv::display().view, scale);
  }
  ~ScaledScreen() {
    screen = saved_;
    set_window_scale(testenv::display().view, 1);
    forget_shown_frame(testenv::display());
    destroy_bitmap(window_);
  }
  ScaledScreen(const ScaledScreen &) = delete;
  ScaledScreen &operator=(const ScaledScreen &) = delete;

  BITMAP *window() const { return window_; }

 private:
  BITMAP *saved_;
  BITMAP *window_;
};
