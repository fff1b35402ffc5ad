#include "ground/seam.h"

#include <allegro.h>

#include "ground/scale.h"

namespace {

void check_close() {
  if (close_requested()) throw WindowClosed();
}

Seam live;
Seam *current = &live;

}  // namespace

bool Seam::key_down(int scancode) { return key[scancode] != 0; }
// The window may show the picture scaled: the mouse is read in picture pixels.
int Seam::mouse_x() { return window_to_frame(::mouse_x, window_scale(), FRAME_W); }
int Seam::mouse_y() { return window_to_frame(::mouse_y, window_scale(), FRAME_H); }
int Seam::mouse_b() { return ::mouse_b; }
bool Seam::keypressed() {
  check_close();
  return ::keypressed() != 0;
}
int Seam::readkey() {
  while (!::keypressed()) {
    check_close();
    rest(1);
  }
  return ::readkey();
}
void Seam::clear_keybuf() { ::clear_keybuf(); }
void Seam::pause(int ms) {
  check_close();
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
