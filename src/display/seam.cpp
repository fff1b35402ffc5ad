#include "display/seam.h"

#include <allegro.h>

#include <atomic>

#include "display/scale.h"

namespace {

Seam live;
Seam *seam_in_use = &live;

// Written by the library's input thread, read by the game's.
std::atomic<unsigned> presses{0};         // left-button presses so far
std::atomic<int> press_x{0}, press_y{0};  // where the last one was, window pixels
unsigned presses_taken = 0;               // the game's thread: presses already taken

// Keys whose presses are counted as they happen, so that a tap between two
// frames is not missed: Esc, which every screen answers, F11 and F10.
constexpr int WATCHED_KEYS[] = {KEY_ESC, KEY_F11, KEY_F10};
constexpr int WATCHED = sizeof WATCHED_KEYS / sizeof WATCHED_KEYS[0];
std::atomic<unsigned> key_presses[WATCHED];
std::atomic<bool> key_held[WATCHED];
unsigned key_presses_taken[WATCHED];
std::atomic<int> f11_presses{0};
std::atomic<int> f10_presses{0};

// The library's low-level key reports: the scan code, with this bit when
// the key was let go.
constexpr int KEY_RELEASED_BIT = 0x80;

int watched_index(int scancode) {
  for (int k = 0; k < WATCHED; ++k)
    if (WATCHED_KEYS[k] == scancode) return k;
  return -1;
}

// F11 and F10 are the window's keys, never typed into the game.
int drop_window_keys(int event) { return (event >> 8) == KEY_F11 || (event >> 8) == KEY_F10 ? 0 : event; }

}  // namespace

void note_mouse_event(int flags) {
  if (flags & MOUSE_FLAG_LEFT_DOWN) {
    press_x.store(::mouse_x);
    press_y.store(::mouse_y);
    presses.fetch_add(1);
  }
}

void note_key_event(int event) {
  const bool released = (event & KEY_RELEASED_BIT) != 0;
  const int k = watched_index(event & ~KEY_RELEASED_BIT);
  if (k < 0) return;
  // A key held down repeats its press: only the first one counts.
  if (released) {
    key_held[k].store(false);
  } else if (!key_held[k].exchange(true)) {
    key_presses[k].fetch_add(1);
    if (WATCHED_KEYS[k] == KEY_F11) ++f11_presses;
    if (WATCHED_KEYS[k] == KEY_F10) ++f10_presses;
  }
}

void listen_to_player() {
  live.forget_presses();
  mouse_callback = note_mouse_event;
  keyboard_lowlevel_callback = note_key_event;
  keyboard_callback = drop_window_keys;
}

int take_full_screen_keys() { return f11_presses.exchange(0); }
int take_whole_steps_keys() { return f10_presses.exchange(0); }

bool Seam::key_down(int scancode) { return key[scancode] != 0; }
int Seam::mouse_x() { return view_to_frame_x(window_view(), ::mouse_x); }
int Seam::mouse_y() { return view_to_frame_y(window_view(), ::mouse_y); }
int Seam::mouse_b() { return ::mouse_b; }

bool Seam::take_press(Press &press) {
  const unsigned made = presses.load();
  if (made == presses_taken) return false;
  presses_taken = made;
  const View &view = window_view();
  const int wx = press_x.load(), wy = press_y.load();
  if (!view_holds(view, wx, wy)) return false;
  press = Press{view_to_frame_x(view, wx), view_to_frame_y(view, wy)};
  return true;
}

bool Seam::take_key_press(int scancode) {
  const int k = watched_index(scancode);
  if (k < 0) return false;
  const unsigned made = key_presses[k].load();
  const bool pressed = made != key_presses_taken[k];
  key_presses_taken[k] = made;
  return pressed;
}

void Seam::forget_presses() {
  presses_taken = presses.load();
  for (int k = 0; k < WATCHED; ++k) key_presses_taken[k] = key_presses[k].load();
}

bool Seam::keypressed() { return ::keypressed() != 0; }
int Seam::readkey() { return ::readkey(); }
void Seam::clear_keybuf() { ::clear_keybuf(); }
void Seam::pause(int ms) {
  if (ms > 0) rest(ms);
}

Seam &io() { return *seam_in_use; }
void set_seam(Seam *seam) { seam_in_use = seam ? seam : &live; }
