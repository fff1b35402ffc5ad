// The keyboard's side of every screen: which keys move the focus and press
// what it is on, read from the keyboard buffer at most one a frame, and the
// focus mark, a warm glow drawn over whatever has the focus.
//
// The mark shows once one of these keys is pressed and hides again when the
// mouse moves; a player who never presses them sees the screens unchanged.
// Whether it shows carries over from screen to screen, so a game begun from
// the keyboard goes on with the mark where the next screen's focus starts.
#pragma once

#include <allegro.h>

#include <set>
#include <vector>

#include "screenkit/hotspot.h"

// What a key asks for.
enum class FocusKey {
  None,
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Next,      // Tab
  Previous,  // Shift+Tab
  Press,     // Return (either) or space: what has the focus acts as if clicked
  Help,      // F1
};

// The key a buffered key event stands for (scan code << 8 | character);
// `shifted` tells whether a Shift key was held with it. FocusKey::None for
// every other key (Esc and typing among them).
FocusKey focus_key(int event, bool shifted);

// A screen's keys for as long as the screen runs: make one when the screen
// opens and call frame() once a frame.
class FocusKeys {
 public:
  // Empties the keyboard buffer: what was typed before the screen opened
  // (the key that left the intro, the Return that ended a name) is not this
  // screen's. Return or space held down now are not taken until let go, so
  // the press that opened the screen never presses something on it too.
  FocusKeys();

  // The key for this frame, given the frame's mouse position and the key
  // events read from the buffer this frame. At most one is acted on a
  // frame, so a held key moves at the keyboard's repeat pace and never
  // races. Events of a key that is up again count once: when frames were
  // slow and repeats piled up, the focus stops when the finger does. A
  // mouse moved since the last frame hides the mark; a key shows it.
  FocusKey frame(int mx, int my, const std::vector<int> &events);

 private:
  std::set<int> held_;   // scan codes not taken until let go
  int queue_[16] = {};   // events read and not yet acted on
  int queued_ = 0;
};

// Whether the focus mark shows now.
bool focus_shown();
// Hides the mark and forgets the mouse's last position (start-up, a test).
void reset_focus();

// Steps `delta` along a ring of n places (Tab, Shift+Tab).
int ring_step(int at, int n, int delta);
// Steps `delta` along a row of n places, stopping at either end.
int row_step(int at, int n, int delta);

// A screen whose places are its web link (place 0) and a row of buttons
// from left to right (places 1 to n - 1): Tab and Shift+Tab go round them
// all, Left and Right go along the buttons, and Left, Right or Down on the
// web link come down to the first button.
int button_row_step(int at, int n, FocusKey k);

// The focus mark around a rectangle (a button, a name, a link), drawn into
// `target` over what is there.
void draw_focus_box(BITMAP *target, const HotSpot &area);
// The focus mark around a round place: a board cell centred at (cx, cy).
void draw_focus_ring(BITMAP *target, int cx, int cy, int radius);
