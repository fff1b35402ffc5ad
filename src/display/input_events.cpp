// The stream of the player's events, and which screen each belongs to.
#include "display/input_events.h"

#include <allegro.h>

#include <algorithm>

void InputStream::screen_opens() {
  // Keys held when a screen opens belong to the screen before it; their repeats and their release
  // are swallowed here.
  inherited_ = held_;
  // Esc is taken out of the inherited keys and handed to the new screen as a fresh press at the
  // next pass.
  announce_escape_ = inherited_.erase(KEY_ESC) != 0;
  button_inherited_ = button_held_;
}

int InputStream::mods() const {
  int m = 0;
  if (held_.count(KEY_LSHIFT) || held_.count(KEY_RSHIFT)) m |= MOD_SHIFT;
  if (held_.count(KEY_LCONTROL) || held_.count(KEY_RCONTROL)) m |= MOD_CTRL;
  return m;
}

std::vector<InputEvent> InputStream::pass(const std::vector<InputEvent> &raw) {
  std::vector<InputEvent> out;
  if (announce_escape_) {
    announce_escape_ = false;
    InputEvent esc = InputEvent::key(InputKind::KeyDown, KEY_ESC);
    esc.mods = mods();
    out.push_back(esc);
  }
  for (size_t i = 0; i < raw.size(); ++i) {
    InputEvent e = raw[i];
    e.mods = mods();
    switch (e.kind) {
      case InputKind::KeyDown:
      case InputKind::KeyRepeat:
        // A press of a key already held is turned into a repeat.
        if (held_.count(e.scancode)) {
          e.kind = InputKind::KeyRepeat;
          if (inherited_.count(e.scancode)) continue;
          // A pile of repeats of a key let go later in this frame.
          const auto up = std::find_if(raw.begin() + i + 1, raw.end(), [&](const InputEvent &later) {
            return later.kind == InputKind::KeyUp && later.scancode == e.scancode;
          });
          // Repeats of a key that is released later in the same batch are dropped, so a pile of
          // them does not act.
          if (up != raw.end()) continue;
        } else {
          e.kind = InputKind::KeyDown;
          held_.insert(e.scancode);
        }
        break;
      case InputKind::KeyUp:
        // The release of a key never seen going down is dropped, and so is the release of an
        // inherited key.
        if (!held_.erase(e.scancode)) continue;
        if (inherited_.erase(e.scancode)) continue;
        break;
      case InputKind::ButtonDown:
        button_held_ = true;
        // A new press ends the inheritance, so its release is passed on.
        button_inherited_ = false;
        break;
      case InputKind::ButtonUp:
        if (!button_held_) continue;
        button_held_ = false;
        if (button_inherited_) {
          button_inherited_ = false;
          continue;
        }
        break;
      case InputKind::FocusLost:
      case InputKind::FocusGained:
      case InputKind::Close:
        break;
    }
    out.push_back(e);
  }
  return out;
}
