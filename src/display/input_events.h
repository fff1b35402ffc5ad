// What the player does, one event at a time in the order it happened, and
// the stream that hands each screen the events that are its own: a key or a
// button belongs to the screen where it went down, so its repeats and its
// release never act on a screen opened while it was held (Esc aside, which a
// screen that opens while it is held answers at once).
#pragma once

#include <set>
#include <vector>

enum class InputKind {
  ButtonDown,   // the left mouse button went down
  ButtonUp,     // and came up
  KeyDown,      // a key went down
  KeyRepeat,    // a key held down repeats
  KeyUp,        // a key came up
  FocusLost,    // the window lost the keyboard's focus
  FocusGained,  // and has it again
  Close,        // the game is asked to end (the window's close button, a signal)
};

// Modifier keys held when a key event happened.
enum : int { MOD_SHIFT = 1, MOD_CTRL = 2 };

struct InputEvent {
  InputKind kind = InputKind::KeyDown;
  // ButtonDown, ButtonUp: where, in picture pixels; on_picture is false on
  // the window's margin round the picture.
  int x = 0, y = 0;
  bool on_picture = true;
  // Key events: the library's scan code, and for KeyDown and KeyRepeat the
  // character the key types (0 for none: arrows, F-keys, modifiers).
  int scancode = 0;
  int ch = 0;
  // The modifiers held (MOD_*), filled in by the stream.
  int mods = 0;

  bool is(InputKind k) const { return kind == k; }
  // KeyDown or KeyRepeat of the key `which` (any key for -1): a key that
  // acts while held.
  bool pressing(int which = -1) const {
    return (kind == InputKind::KeyDown || kind == InputKind::KeyRepeat) && (which < 0 || scancode == which);
  }
  bool went_down(int which) const { return kind == InputKind::KeyDown && scancode == which; }
  bool came_up(int which) const { return kind == InputKind::KeyUp && scancode == which; }

  static InputEvent button(InputKind kind, int x, int y, bool on_picture = true) {
    InputEvent e;
    e.kind = kind, e.x = x, e.y = y, e.on_picture = on_picture;
    return e;
  }
  static InputEvent key(InputKind kind, int code, int typed = 0) {
    InputEvent e;
    e.kind = kind, e.scancode = code, e.ch = typed;
    return e;
  }
  static InputEvent of(InputKind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
  }
};

// Follows what is held through the events as they come, and gives each
// screen its own. Plain logic: the seam feeds it, the tests too.
class InputStream {
 public:
  // A new screen opens: the keys and the button held now belong to the
  // screen before, and nothing of them reaches this one, but Esc: an Esc
  // held now reaches the new screen as a press at its first frame.
  void screen_opens();

  // The events since the last frame, in order, as the screen sees them: a
  // key already down that goes down again is a repeat; the modifiers are
  // noted; the repeats and releases of keys (and the release of a button)
  // held since before the screen opened are left out, as are releases of
  // what never went down. Repeats that piled up behind a key already let go
  // in the same frame are dropped: when frames were slow, what the key does
  // stops when the finger does.
  std::vector<InputEvent> pass(const std::vector<InputEvent> &raw);

  bool key_held(int scancode) const { return held_.count(scancode) != 0; }
  bool button_held() const { return button_held_; }

 private:
  int mods() const;

  std::set<int> held_;       // keys down now
  std::set<int> inherited_;  // of those, the ones held when the screen opened
  bool button_held_ = false;
  bool button_inherited_ = false;
  bool announce_escape_ = false;  // an Esc held as the screen opened, to tell it
};
