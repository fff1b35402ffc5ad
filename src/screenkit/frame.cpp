// The frame skeleton every screen runs: events, the window followed, drawing only what changed, the frame shown.
#include "screenkit/frame.h"

#include <stdexcept>

#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/card.h"
#include "display/present.h"
#include "desktop/sound.h"
#include "display/window.h"

BITMAP *FrameScreen::canvas() { return assets().back_buffer; }

namespace {

// The run lent to the skeleton: the screens' entry points do not carry it.
FrameRun *lent = nullptr;

// The frame's events: the window's own keys (F11, F10) act on the window
// here and go on to the screen too (the intro ends on any key); M switches
// the sound and is the skeleton's alone, but on a screen that takes typing;
// a close request ends the game.
std::vector<InputEvent> frame_events(const FrameScreen &running, DisplayState &display) {
  std::vector<InputEvent> events;
  for (const InputEvent &e : io().frame_events(window_view(display.view))) {
    if (e.is(InputKind::Close)) throw WindowClosed();
    if (e.went_down(KEY_F11)) switch_full_screen(display);
    if (e.went_down(KEY_F10)) switch_whole_steps(display);
    if ((e.pressing(KEY_M) || e.came_up(KEY_M)) && !running.takes_typing()) {
      if (e.went_down(KEY_M)) switch_sound();
      continue;
    }
    events.push_back(e);
  }
  return events;
}

// What the last frame drawn showed besides the screen's own picture.
struct Shown {
  bool drawn = false;
  int mx = 0, my = 0;
  bool focus = false;
};

// The game's word over the screen for a few seconds: the about page that
// no browser could open, named so the player can open it by hand.
struct Notice {
  int ms_left = 0;
  // Whether it came or went this frame (the picture changes).
  bool follow(int frame_ms) {
    if (take_weblink_failure()) {
      ms_left = NOTICE_MS;
      return true;
    }
    if (ms_left <= 0) return false;
    ms_left -= frame_ms;
    return ms_left <= 0;
  }
  void draw(BITMAP *target) const {
    if (ms_left > 0)
      draw_notice(target, "No web browser could open the about page.", "Open it yourself: " + about_page_path());
  }
};

// The screen's picture as it last drew it, without the pointer: a frame
// where only the pointer moved copies it back rather than drawing the
// whole screen again. The frames of one screen own it.
class StillPicture {
 public:
  StillPicture() = default;
  StillPicture(const StillPicture &) = delete;
  StillPicture &operator=(const StillPicture &) = delete;
  ~StillPicture() {
    if (still_) destroy_bitmap(still_);
  }
  // A bitmap of the size and depth of `picture` (null without the memory).
  BITMAP *like(BITMAP *picture) {
    if (!still_ || still_->w != picture->w || still_->h != picture->h ||
        bitmap_color_depth(still_) != bitmap_color_depth(picture)) {
      if (still_) destroy_bitmap(still_);
      still_ = create_bitmap_ex(bitmap_color_depth(picture), picture->w, picture->h);
    }
    return still_;
  }

 private:
  BITMAP *still_ = nullptr;
};

}  // namespace

LendFrameRun::LendFrameRun(FrameRun &run) : before_(lent) { lent = &run; }
LendFrameRun::~LendFrameRun() { lent = before_; }

FrameRun &lent_frame_run() {
  if (!lent) throw std::logic_error("no run lent to the frame skeleton");
  return *lent;
}

Next run_frames(FrameScreen &running) {
  FrameRun &run = lent_frame_run();
  DisplayState &display = run.display;
  FocusMark &focus = run.focus;
  running.focus_ = &focus;
  io().screen_opens(window_view(display.view));
  Shown shown;
  Notice notice;
  StillPicture still_picture;
  for (;;) {
    FrameInput in;
    in.events = frame_events(running, display);
    follow_window(display);
    const View &view = window_view(display.view);
    in.mx = io().mouse_x(view);
    in.my = io().mouse_y(view);
    if (running.uses_focus_keys()) focus.follows_pointer(in.mx, in.my, view);

    if (std::optional<Next> next = running.act(in)) return *next;

    const bool pointer = running.draws_pointer();
    const bool noticed = notice.follow(running.frame_ms());
    const bool redraw = running.take_changed() || !shown.drawn || focus.shown() != shown.focus || noticed;
    const bool pointer_moved = pointer && (in.mx != shown.mx || in.my != shown.my);
    if (redraw || pointer_moved || !window_shows_last_frame(display)) {
      BITMAP *picture = running.canvas();
      BITMAP *still = pointer ? still_picture.like(picture) : nullptr;
      if (redraw) {
        running.draw(picture);
        notice.draw(picture);
        if (still) blit(picture, still, 0, 0, 0, 0, picture->w, picture->h);
      } else if (pointer_moved && still) {
        blit(still, picture, 0, 0, 0, 0, picture->w, picture->h);
      }
      if (pointer) draw_sprite(picture, assets().sprites.pointer, in.mx, in.my);
      present(display, picture);
      shown = Shown{true, in.mx, in.my, focus.shown()};
    }
    io().pause(running.frame_ms());
  }
}
