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

// Waits until the left mouse button is released.
void wait_mouse_release();
// Waits until the given key is released.
void wait_key_release(int scancode);
