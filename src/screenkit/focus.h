// The keyboard's side of every screen: which keys move the focus and press
// what it is on, and the focus mark, a warm glow drawn over whatever has the
// focus.
//
// The mark shows once one of these keys is pressed and hides again when the
// mouse moves; a player who never presses them sees the screens unchanged.
// Whether it shows carries over from screen to screen, so a game begun from
// the keyboard goes on with the mark where the next screen's focus starts.
#pragma once

#include <allegro.h>

#include "display/input_events.h"
#include "display/scale.h"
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

// The key a key event stands for, by its scan code and the modifiers held
// with it (Shift+Tab goes back). FocusKey::None for every other key (Esc and
// typing among them) and for events that are not a key going down or
// repeating.
FocusKey focus_key(const InputEvent &e);

// Whether the focus mark shows, and the mouse it hides at. One lives as
// long as the run (the frame skeleton hands it to each screen), so whether
// the mark shows carries over from screen to screen; a test makes its own.
class FocusMark {
 public:
  // What a screen's key event asks of the focus (focus_key); a focus key
  // shows the mark. A key held down moves the focus at the keyboard's
  // repeat pace.
  FocusKey take_key(const InputEvent &e);
  // The pointer at the top of a frame, read through `view`: a mouse moved
  // since the last frame hides the mark (the frame skeleton calls it for
  // screens with places).
  void follows_pointer(int mx, int my, const View &view);
  // Whether the mark shows now.
  bool shown() const { return visible_; }
  // Hides the mark and forgets the mouse's last position (start-up, a test).
  void reset();

 private:
  bool visible_ = false;
  bool mouse_known_ = false;
  int last_mx_ = 0, last_my_ = 0;
  // The view the last position was read through: when the picture moves in
  // the window (full screen, maximised), the still pointer lands on another
  // point of it, which is no movement of the mouse.
  View last_view_;
};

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
// The rectangles of the picture those two marks paint, their glow included:
// a move of the focus draws only them again.
HotSpot focus_box_reach(const HotSpot &area);
HotSpot focus_ring_reach(int cx, int cy, int radius);
