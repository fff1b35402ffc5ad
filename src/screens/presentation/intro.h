// The intro: four backgrounds in turn, three birds flying across them, a
// fanfare and a storm, until the player presses a key.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

// Backgrounds: i1 "images/i.gif", i2..i4 "images/i1.gif".."images/i3.gif".
extern BITMAP *i1, *i2, *i3, *i4;
// The three wing positions of a bird.
extern BITMAP *fly1, *fly2, *fly3;
// The intro's own back buffer, 800x600.
extern BITMAP *buf;
// "sounds/fanfare.wav" and "sounds/storm.wav".
extern SAMPLE *bgsound, *bgsound2;
// Animation counters of the three birds.
extern int bird, bird1, bird2;
// The flock's reference point: pos1 moves 2 pixels right a frame, pos2 stays.
extern int pos1, pos2;

// Loads the seven pictures, creates buf and loads the two samples, each only
// while it is not loaded yet, so start-up and show_intro may both call it.
// Returns the picture files that could not be loaded (empty when all are
// there). A missing sample is not reported: it only silences that sound.
std::vector<std::string> load_intro();

// Runs the intro (loading it first if need be) until a key is in the keyboard buffer at the top of a frame.
// The key is left in the buffer. Both samples are stopped on the way out.
void show_intro();

// Draws one bird into buf at (pos1 + dx, pos2 + dy), its wing position chosen
// by counter c within a flap of period p, and returns the bird's next counter.
int birdie(int p, int c, int dx, int dy);

// --- pieces of the animation, exposed for tests ------------------------------

// What one frame draws behind the birds, chosen by the frame counter.
struct IntroStep {
  BITMAP *const *background;  // nullptr: the frame draws no new background
  bool restart_storm;         // the storm starts again with this frame
  int next_counter;           // the frame counter for the next frame
};
IntroStep intro_step(int counter);

// The wing position birdie draws for counter c with period p.
BITMAP *bird_sprite(int p, int c);
// The counter birdie returns for counter c with period p.
int bird_next(int p, int c);

// pos1 after one frame: 2 pixels right, back to 0 past the window's width.
int advance_flock(int pos);

// How the intro starts and stops its samples. Tests may put recorders here;
// neither is ever called with a null sample.
struct IntroAudio {
  void (*play)(const SAMPLE *spl, int vol, int pan, int freq, int loop);
  void (*stop)(const SAMPLE *spl);
};
extern IntroAudio intro_audio;
