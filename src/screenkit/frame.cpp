#include "screenkit/frame.h"

#include "assets/resources.h"
#include "display/present.h"
#include "display/window.h"

BITMAP *FrameScreen::canvas() { return assets().back_buffer; }

namespace {

// Every event waiting in the keyboard buffer.
std::vector<int> read_keyboard_buffer() {
  std::vector<int> events;
  while (io().keypressed()) events.push_back(io().readkey());
  return events;
}

// What the last frame drawn showed besides the screen's own picture.
struct Shown {
  bool drawn = false;
  int mx = 0, my = 0;
  bool focus = false;
};

}  // namespace

Next run_frames(FrameScreen &running) {
  FocusKeys keys;
  Shown shown;
  for (;;) {
    between_frames();

    FrameInput in;
    in.mx = io().mouse_x();
    in.my = io().mouse_y();
    Press press;
    if (io().take_press(press)) in.click = press;
    in.escape = io().take_key_press(KEY_ESC);
    in.typed = read_keyboard_buffer();
    if (running.uses_focus_keys()) in.key = keys.frame(in.mx, in.my, in.typed);

    if (std::optional<Next> next = running.act(in)) {
      io().forget_presses();
      return *next;
    }

    const bool pointer_moved = running.draws_pointer() && (in.mx != shown.mx || in.my != shown.my);
    const bool stale = running.take_changed() || !shown.drawn || pointer_moved || focus_shown() != shown.focus ||
                       !window_shows_last_frame();
    if (stale) {
      BITMAP *picture = running.canvas();
      running.draw(picture);
      if (running.draws_pointer()) draw_sprite(picture, assets().sprites.pointer, in.mx, in.my);
      present(picture);
      shown = Shown{true, in.mx, in.my, focus_shown()};
    }
    io().pause(running.frame_ms());
  }
}
