// The intro: four backgrounds in turn, three birds flying across them, a
// fanfare and a storm, until the player presses a key.
#pragma once

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/resources.h"

struct FrameRun;  // screenkit/frame.h: what the frames of a run share

// The intro's pictures and sounds (assets/resources.h: load_intro and
// free_intro).
inline IntroAssets &intro_assets() { return assets().intro; }

// How the intro starts and stops its samples. Tests may give recorders;
// neither is ever called with a null sample.
struct IntroAudio {
  std::function<void(const SAMPLE *spl, int vol, int pan, int freq, int loop)> play;
  std::function<void(const SAMPLE *spl)> stop;
};

// Runs the intro (loading it first if need be) until a key is pressed, its
// samples through `audio` (without, through the run's sound switch, which
// the player may turn off). Both samples are stopped on the way out.
void run_intro(FrameRun &frames, const IntroAudio &audio);
void run_intro(FrameRun &frames);

// --- pieces of the animation, exposed for tests ------------------------------

// What one frame draws behind the birds, chosen by the frame counter.
struct IntroStep {
  int background;       // index into IntroAssets::backgrounds; -1: no new background
  bool restart_storm;   // the storm starts again with this frame
  int next_counter;     // the frame counter for the next frame
};
IntroStep intro_step(int counter);

// The wing picture a bird with flap period `period` shows at its counter
// (index into IntroAssets::wings), and the counter it has next.
int wing_at(int period, int counter);
int next_wing_counter(int period, int counter);

// The flock's x after one frame: 2 pixels right, back to 0 past the
// picture's width.
int advance_flock(int x);

// Draws a bird into `canvas` with its wings at `counter` of a flap of
// `period`, at (flock_x + dx, flock_y + dy); returns its next counter.
int draw_bird(BITMAP *canvas, int period, int counter, int flock_x, int flock_y, int dx, int dy);


