// Stand-ins a screen test puts in place of the game's own for as long as it
// lives: an invisible pointer, so every cell can be read in the very frame
// that handled a click wherever the mouse is; a board played afresh (that
// pointer, the clock at zero, no focus mark); and an intro that plays no
// sound (its pictures loaded).
#pragma once

#include <allegro.h>

#include "assets/resources.h"
#include "screenkit/focus.h"
#include "tests/support/game_env.h"
#include "screens/play/clock.h"
#include "screens/presentation/intro.h"

class InvisiblePointer {
 public:
  InvisiblePointer() : saved_(assets().sprites.pointer) {
    BITMAP *none = create_bitmap(1, 1);
    clear_to_color(none, bitmap_mask_color(none));
    assets().sprites.pointer = none;
  }
  ~InvisiblePointer() {
    destroy_bitmap(assets().sprites.pointer);
    assets().sprites.pointer = saved_;
  }
  InvisiblePointer(const InvisiblePointer &) = delete;
  InvisiblePointer &operator=(const InvisiblePointer &) = delete;

 private:
  BITMAP *saved_;
};

class FreshBoard {
 public:
  FreshBoard() {
    reset_clock();
    testenv::frames().focus.reset();
  }
  ~FreshBoard() { reset_clock(); }
  FreshBoard(const FreshBoard &) = delete;
  FreshBoard &operator=(const FreshBoard &) = delete;

 private:
  InvisiblePointer pointer_;
};

class SilentIntro {
 public:
  SilentIntro() : loaded_(load_intro().empty()) {}
  SilentIntro(const SilentIntro &) = delete;
  SilentIntro &operator=(const SilentIntro &) = delete;
  // Every picture of the intro loaded.
  bool loaded() const { return loaded_; }
  // Runs it without a sound.
  void run() const { run_intro(testenv::frames(), {[](const SAMPLE *, int, int, int, int) {}, [](const SAMPLE *) {}}); }

 private:
  const bool loaded_;
};
