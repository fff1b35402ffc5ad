// The frame skeleton every screen runs: at the top of a frame the window
// follows its size (display/window.h), then the player's input is read once,
// the screen acts on it, and only when something changed is the picture
// drawn and shown; then the frame waits. A screen says what its input
// means and how it looks; when to read, draw, show and wait is said here,
// once.
#pragma once

#include <allegro.h>

#include <optional>
#include <utility>
#include <vector>

#include "display/display_state.h"
#include "desktop/sound.h"
#include "display/seam.h"
#include "screenkit/focus.h"
#include "screenkit/hotspot.h"
#include "screenkit/next.h"

// The wait at the end of a frame.
constexpr int FRAME_MS = 16;

// What the player did since the last frame, read at its top.
struct FrameInput {
  int mx = 0, my = 0;               // the pointer now, in picture pixels
  std::vector<InputEvent> events;   // in the order they happened (the window's own keys taken out)
};

// A click: the left button went down and came up on the screen. Screens act
// where it went down (a press on a button and a release beside it is a
// click on that button), and the play screen also reads where it came up.
struct Click {
  int x = 0, y = 0;        // where the button went down
  int up_x = 0, up_y = 0;  // where it came up
};

// Follows the left button through a screen's events.
class ClickTracker {
 public:
  // The click that `e` ends, if any: a release after a press on the picture.
  std::optional<Click> on(const InputEvent &e) {
    if (e.is(InputKind::ButtonDown)) {
      down_ = e.on_picture ? std::optional<Click>(Click{e.x, e.y, e.x, e.y}) : std::nullopt;
      held_ = true;
    } else if (e.is(InputKind::ButtonUp)) {
      held_ = false;
      if (std::optional<Click> click = std::exchange(down_, std::nullopt)) {
        click->up_x = e.x, click->up_y = e.y;
        return click;
      }
    }
    return std::nullopt;
  }
  // The button is held, and where it went down (nothing when off the picture).
  bool held() const { return held_; }
  const std::optional<Click> &pressed_at() const { return down_; }

 private:
  bool held_ = false;
  std::optional<Click> down_;
};

// Esc leads back from every screen but the main menu: once it went down on
// the screen (or was held as the screen opened), the screen takes nothing
// else and is left when Esc comes up, so the screen it opens never sees it.
class EscapeKey {
 public:
  // Whether `e` ends the wait: Esc came up after going down here.
  bool leaves_on(const InputEvent &e) {
    if (e.went_down(KEY_ESC)) down_ = true;
    return down_ && e.came_up(KEY_ESC);
  }
  // Esc went down on the screen: the rest is waiting for it to come up.
  bool down() const { return down_; }

 private:
  bool down_ = false;
};

// What the frames of one run share from screen to screen: the display's
// state (the window's view, the window as last followed, the picture it
// shows), the focus mark and the sound switch (M). The run that opens the
// window makes it
// (app/main.cpp) and hands it to each screen it opens, which hands it to
// run_frames, which hands it on to what needs it. A test makes its own.
struct FrameRun {
  DisplayState display;
  FocusMark focus;
  SoundSwitch sound;
};

class FrameScreen;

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
  // The screen's places take the keyboard's focus (Tab, arrows, Return...),
  // and the focus mark hides when the mouse moves; a screen that takes keys
  // as typing says no.
  virtual bool uses_focus_keys() const { return true; }
  // The screen takes keys as typing, M among them (which elsewhere switches
  // the sound).
  virtual bool takes_typing() const { return false; }
  // The skeleton draws the game's pointer at the mouse.
  virtual bool draws_pointer() const { return true; }
  // The wait at the end of each frame.
  virtual int frame_ms() const { return FRAME_MS; }

  // The rectangles of the picture that show the focus now, when the mark
  // shows: the mark with its glow, and whatever else the focus changes. A
  // move of the focus (mark_focus_moved) draws only these, where it was and
  // where it went; a screen that gives none is drawn whole.
  virtual std::vector<HotSpot> focus_areas() const { return {}; }

  // Whether the picture must be drawn again, and forgets it.
  bool take_changed() {
    const bool was = changed_;
    changed_ = false;
    return was;
  }
  // Whether the focus moved, and forgets it.
  bool take_focus_moved() {
    const bool was = focus_moved_;
    focus_moved_ = false;
    return was;
  }

 protected:
  // The screen's picture is no longer what was last drawn.
  void mark_changed() { changed_ = true; }
  // The focus moved, and nothing else changed: only the focus areas, before
  // and after, are drawn again.
  void mark_focus_moved() { focus_moved_ = true; }
  // The run's focus mark, as the skeleton hands it to the screen: what a
  // key event asks of the focus (a focus key shows the mark), and whether
  // the mark shows.
  FocusKey take_focus_key(const InputEvent &e) { return focus_ ? focus_->take_key(e) : focus_key(e); }
  bool focus_shown() const { return focus_ && focus_->shown(); }

 private:
  friend Next run_frames(FrameScreen &running, FrameRun &run);
  bool changed_ = true;
  bool focus_moved_ = false;
  FocusMark *focus_ = nullptr;  // the run's, while the skeleton runs the screen
};

// Runs the screen frame by frame until it names the next one. Events of the
// frame the screen did not take when it named it are dropped: they belong to
// the screen that was shown when they were made. A close request ends the
// game (WindowClosed). `run` is what the frames of the run share.
Next run_frames(FrameScreen &running, FrameRun &run);
