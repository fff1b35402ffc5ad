// Everything the game reads from the player, and the pause between frames,
// pass through here, so tests can drive a screen's real loop with a script.
//
// The readers only read: nothing here re-maps the window or changes what a
// later read returns, except the calls that say they take something (a
// press, a key from the keyboard buffer). The window follows its new size
// at one point of every frame, in the frame skeleton (screenkit/frame.h).
#pragma once

#include <stdexcept>

// A press of the left mouse button, where it was made, in picture pixels.
struct Press {
  int x = 0, y = 0;
};

class Seam {
 public:
  virtual ~Seam() = default;

  // Held now.
  virtual bool key_down(int scancode);
  // The pointer, in picture pixels (the window may show the picture scaled
  // and centred).
  virtual int mouse_x();
  virtual int mouse_y();
  // The mouse buttons held now (bit 0 the left one).
  virtual int mouse_b();

  // Takes the presses of the left button made since the last take: true,
  // with the place of the last of them, when there was one on the picture.
  // A press and release both made between two frames count, once; a press
  // held over many frames is one press; a press off the picture (the
  // window's margin) is none.
  virtual bool take_press(Press &press);
  // Takes the presses of `scancode` made since the last take of that key:
  // true when it went down at least once. A key pressed and released between
  // two frames counts; a key held down is one press, whatever it repeats.
  virtual bool take_key_press(int scancode);
  // Presses not taken yet are dropped: a new screen starts with none.
  virtual void forget_presses();

  // The keyboard buffer: whether an event waits, and the next one (scan code
  // << 8 | character; only after keypressed() said one waits).
  virtual bool keypressed();
  virtual int readkey();
  virtual void clear_keybuf();

  // The pause at the end of a frame.
  virtual void pause(int ms);
};

// The seam in use: the live one, unless a test installed its own.
Seam &io();
// nullptr puts the live seam back.
void set_seam(Seam *seam);

// Thrown at the top of a frame once the game is asked to end
// (desktop/closing.h).
struct WindowClosed : std::runtime_error {
  WindowClosed() : std::runtime_error("window closed") {}
};

// The library's input thread reports each mouse event here (its
// mouse_callback, flags MOUSE_FLAG_*), with the library's mouse position and
// buttons already up to date, and each key (its keyboard_lowlevel_callback).
void note_mouse_event(int flags);
void note_key_event(int scancode_and_release_bit);
// Start-up, once the mouse and keyboard are installed: the library reports
// mouse and key events to the live seam, and F11 and F10 are kept out of
// the keyboard buffer (they belong to the window, not to a screen).
void listen_to_player();
// F11 presses since the last call.
int take_full_screen_keys();
// F10 presses (whole steps only, or filling the window) since the last call.
int take_whole_steps_keys();
