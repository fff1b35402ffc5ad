// What the command line asks of the game. Anything not listed here is
// ignored, as it always was.
#pragma once

#include "display/scale.h"

struct Options {
  bool help = false;     // --help / -h: print the usage and end
  bool version = false;  // --version: print the version and end
  int scale = 0;         // --scale N (1 to 4); 0 lets the game choose
  bool scale_auto = false;  // --scale auto: the game chooses from now on
  bool full_screen = false;  // --fullscreen: start full screen
  bool window = false;       // --window: start in a window (the last one given wins)
  bool whole_steps = false;  // --whole-steps: enlarge a larger window by whole steps only
  bool smooth = false;       // --smooth: fill a larger window (the last one given wins)
  bool mute = false;         // --mute: start without sound
  bool sound = false;        // --sound: start with sound (the last one given wins)
};

// Reads argv[1..argc-1]. A --scale without a whole number from 1 to
// MAX_SCALE after it leaves scale at 0 and sets bad_scale.
Options parse_options(int argc, const char *const *argv, bool *bad_scale = nullptr);

// What --help prints: how to start the game and what it understands.
const char *usage_text();
// What --version prints: "Hoplar <version>" and a new line.
const char *version_text();
