#include "ground/seam.h"

#include <allegro.h>

#include <atomic>

#include "ground/scale.h"
#include "ground/window.h"

namespace {

void check_close() {
  if (close_requested()) throw WindowClosed();
}

// Between frames the window may have changed (F11, the window manager).
void between_frames() {
  check_close();
  follow_window();
}

Seam live;
Seam *current = &live;

// Written by the library's input thread, read by the game's.
std::atomic<unsigned> presses{0};      // left-button presses so far
std::atomic<int> press_x{0}, press_y{0};  // where the last one was, window pixels
std::atomic<int> f11_presses{0};
std::atomic<bool> f11_down{false};
bool listening = false;
unsigned counted = 0;  // presses already taken as clicks (the game's thread)
unsigned seen = 0;     // presses made when the frame last read the mouse

// The library's low-level key reports: the scan code, with this bit when
// the key was let go.
constexpr int KEY_RELEASED_BIT = 0x80;

void on_key_event(int scancode) {
  const bool up = (scancode & KEY_RELEASED_BIT) != 0;
  if ((scancode & ~KEY_RELEASED_BIT) != KEY_F11) return;
  if (!up && !f11_down.exchange(true)) ++f11_presses;
  if (up) f11_down.store(false);
}

// F11 is the window's key, never typed into the game.
int drop_f11(int k) { return (k >> 8) == KEY_F11 ? 0 : k; }

bool press_pending() { return presses.load() != counted; }

}  // namespace

void note_mouse_event(int flags) {
  if (flags & MOUSE_FLAG_LEFT_DOWN) {
    press_x.store(::mouse_x);
    press_y.store(::mouse_y);
    presses.fetch_add(1);
  }
}

void listen_to_player() {
  listening = true;
  counted = seen = presses.load();
  mouse_callback = note_mouse_event;
  keyboard_lowlevel_callback = on_key_event;
  keyboard_callback = drop_f11;
}

void forget_clicks() { counted = seen = presses.load(); }

int take_full_screen_keys() { return f11_presses.exchange(0); }

bool Seam::key_down(int scancode) { return key[scancode] != 0; }
// The window may show the picture scaled and centred: the mouse is read in
// picture pixels; while a press waits to be taken as a click, at its place.
int Seam::mouse_x() {
  seen = presses.load();
  return view_to_frame_x(window_view(), listening && press_pending() ? press_x.load() : ::mouse_x);
}
int Seam::mouse_y() {
  seen = presses.load();
  return view_to_frame_y(window_view(), listening && press_pending() ? press_y.load() : ::mouse_y);
}
// The left button is down while it is held, and once for a press already let
// go; a press that began off the picture is none. Taking it as down takes
// every press so far: one click each time, never the same one twice. A
// press made since the frame read the mouse waits for the next frame, which
// reads the place it was made at.
int Seam::mouse_b() {
  const int buttons = ::mouse_b;
  if (!listening) return buttons;
  const unsigned n = presses.load();
  if (n == counted && !(buttons & 1)) return buttons;
  if (n != seen) return buttons & ~1;
  counted = n;
  const bool on_picture = view_holds(window_view(), press_x.load(), press_y.load());
  return on_picture ? buttons | 1 : buttons & ~1;
}
bool Seam::keypressed() {
  between_frames();
  return ::keypressed() != 0;
}
int Seam::readkey() {
  while (!::keypressed()) {
    between_frames();
    rest(1);
  }
  return ::readkey();
}
void Seam::clear_keybuf() { ::clear_keybuf(); }
void Seam::pause(int ms) {
  between_frames();
  if (ms > 0) rest(ms);
}
void Seam::poll_wait() {
  check_close();
  rest(1);
}

Seam &io() { return *current; }
void set_seam(Seam *seam) { current = seam ? seam : &live; }

void wait_mouse_release() {
  while (io().mouse_b() & 1) io().poll_wait();
}

void wait_key_release(int scancode) {
  while (io().key_down(scancode)) io().poll_wait();
}
