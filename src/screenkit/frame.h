// The frame skeleton every screen runs: at the top of a frame the window
// follows its size (display/window.h), then the player's input is read once,
// the screen acts on it, and only when something changed is the picture
// drawn and shown; then the frame waits. A screen says what its input
// means and how it looks; when to read, draw, show and wait is said here,
// once.
#pragma once

#include <allegro.h>

#include <optional>
#include <vector>

#include "display/seam.h"
#include "screenkit/focus.h"
#include "screenkit/next.h"

// The wait at the end of a frame.
constexpr int FRAME_MS = 16;

// What the player did since the last frame, read at its top.
struct FrameInput {
  int mx = 0, my = 0;            // the pointer, in picture pixels
  std::optional<Press> click;    // a press of the left button on the picture, where it was made
  bool escape = false;           // Esc was pressed
  FocusKey key = FocusKey::None; // the focus key to act on (screens that use them)
  std::vector<int> typed;        // every event read from the keyboard buffer (scan code << 8 | character)
};

// A screen as the skeleton runs it.
class FrameScreen {
 public:
  virtual ~FrameScreen() = default;

  // Acts on the frame's input: the screen to open next, or nothing to stay.
  virtual std::optional<Next> act(const FrameInput &in) = 0;
  // Draws the whole picture into `target`, all but the pointer (the
  // skeleton draws that last).
  virtual void draw(BITMAP *target) = 0;

  // The picture the screen draws into and the window shows: the game's back
  // buffer, unless the screen keeps its own.
  virtual BITMAP *canvas();
  // The keyboard's focus keys (Tab, arrows, Return...) are read into
  // FrameInput::key; a screen that reads the keyboard buffer as typing
  // says no.
  virtual bool uses_focus_keys() const { return true; }
  // The skeleton draws the game's pointer at the mouse.
  virtual bool draws_pointer() const { return true; }
  // The wait at the end of each frame.
  virtual int frame_ms() const { return FRAME_MS; }

  // Whether the picture must be drawn again, and forgets it.
  bool take_changed() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }

 protected:
  // The screen's picture is no longer what was last drawn.
  void mark_changed() { changed_ = true; }

 private:
  bool changed_ = true;
};

// Runs the screen frame by frame until it names the next one. Presses and
// keys the screen did not take are dropped on the way out: they belong to
// the screen that was shown when they were made.
Next run_frames(FrameScreen &running);
