// Everything the game reads from the player, and the pause between frames,
// pass through here, so tests can drive a screen's real loop with a script.
//
// The player's input is a stream of events in the order they happened
// (display/input_events.h). The live seam gathers them as the library's
// input thread reports them; a test's seam makes them from its script. The
// window follows its new size at one point of every frame, in the frame
// skeleton (screenkit/frame.h).
#pragma once

#include <stdexcept>
#include <vector>

#include "display/input_events.h"
#include "display/scale.h"

class Seam {
 public:
  virtual ~Seam() = default;

  // The pointer now, in picture pixels of the picture as `view` shows it
  // in the window (scaled and centred).
  virtual int mouse_x(const View &view);
  virtual int mouse_y(const View &view);

  // A screen opens: what is held now is not its own (InputStream), nor is
  // what the player did since the screen before took its last frame, but
  // at the first screen, which takes what was done while the game started.
  void screen_opens(const View &view);
  // The events since the last call, in order, as the screen now running
  // sees them (InputStream::pass); button places in picture pixels of the
  // picture as `view` shows it.
  std::vector<InputEvent> frame_events(const View &view);
  // Whether a key is down, as the events so far tell.
  bool key_held(int scancode) const { return stream_.key_held(scancode); }

  // The pause at the end of a frame.
  virtual void pause(int ms);

 protected:
  // Every event reported since the last take, in order; button places in
  // picture pixels of the picture as `view` shows it.
  virtual std::vector<InputEvent> take_events(const View &view);

 private:
  InputStream stream_;
  bool opened_before_ = false;  // a screen has opened
  bool close_waits_ = false;    // a close came while screens changed
};

// The seam in use: the live one, unless a test installed its own.
Seam &io();
// nullptr puts the live seam back.
void set_seam(Seam *seam);

// Thrown by the frame skeleton once the game is asked to end
// (desktop/closing.h).
struct WindowClosed : std::runtime_error {
  WindowClosed() : std::runtime_error("window closed") {}
};

// The library's input thread reports each mouse event here (its
// mouse_callback, flags MOUSE_FLAG_*), with the library's mouse position and
// buttons already up to date; each key going down or up (its
// keyboard_lowlevel_callback: the scan code, with 0x80 when let go); and
// then the character a key going down types (its keyboard_ucallback, which
// keeps every key out of the library's own buffer). The window's focus
// comes and goes through the library's display switch callbacks.
void note_mouse_event(int flags);
void note_key_event(int scancode_and_release_bit);
int note_typed(int character, int *scancode);
void note_focus_lost();
void note_focus_gained();
// Start-up, once the mouse and keyboard are installed: the library reports
// mouse, key and focus events to the live seam.
void listen_to_player();
