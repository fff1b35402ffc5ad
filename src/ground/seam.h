// Everything a screen reads from the player, and the pauses between frames,
// pass through here, so tests can drive a screen's real loop with a script.
#pragma once

#include <stdexcept>

#include "desktop/closing.h"

class Seam {
 public:
  virtual ~Seam() = default;

  virtual bool key_down(int scancode);  // key[scancode]
  virtual int mouse_x();
  virtual int mouse_y();
  virtual int mouse_b();
  virtual bool keypressed();
  virtual int readkey();  // waits for a key; scan code << 8 | character
  virtual void clear_keybuf();

  // The pause at the end of a frame (0 for a screen that does not pause).
  virtual void pause(int ms);
  // One poll of a wait for a button or key to be released: sleeps ~1 ms.
  virtual void poll_wait();
};

// The seam in use: the live one, unless a test installed its own.
Seam &io();
// nullptr puts the live seam back.
void set_seam(Seam *seam);

// Thrown by the live seam once the game is asked to end (desktop/closing.h).
struct WindowClosed : std::runtime_error {
  WindowClosed() : std::runtime_error("window closed") {}
};

// The live seam counts every press of the left button the library sees, so
// a click whose press and release both fall between two frames still counts,
// once, where it was pressed; a press outside the picture (the window's
// margin) is no click. The library's input thread reports each mouse event
// here (its mouse_callback, flags MOUSE_FLAG_*), with the library's mouse
// position and buttons already up to date.
void note_mouse_event(int flags);
// Start-up, once the mouse and keyboard are installed: the library reports
// mouse events and F11 (taken out of the keyboard buffer) to the seam.
void listen_to_player();
// Presses so far are no clicks (those made during the intro).
void forget_clicks();
// F11 presses since the last call.
int take_full_screen_keys();

// Waits until the left mouse button is released.
void wait_mouse_release();
// Waits until the given key is released.
void wait_key_release(int scancode);
