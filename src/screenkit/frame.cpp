// The frame skeleton every screen runs: events, the window followed, drawing only what changed, the frame shown.
#include "screenkit/frame.h"

#include <algorithm>

#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/card.h"
#include "display/present.h"
#include "desktop/sound.h"
#include "display/window.h"

BITMAP *FrameScreen::canvas() { return assets().back_buffer; }

namespace {

// The frame's events: the window's own keys (F11, F10) act on the window
// here and go on to the screen too (the intro ends on any key); M switches
// the sound and is the skeleton's alone, but on a screen that takes typing;
// a close request ends the game.
std::vector<InputEvent> frame_events(const FrameScreen &running, DisplayState &display, SoundSwitch &sound) {
  std::vector<InputEvent> events;
  for (const InputEvent &e : io().frame_events(window_view(display.view))) {
    if (e.is(InputKind::Close)) throw WindowClosed();
    if (e.went_down(KEY_F11)) switch_full_screen(display);
    if (e.went_down(KEY_F10)) switch_whole_steps(display);
    if ((e.pressing(KEY_M) || e.came_up(KEY_M)) && !running.takes_typing()) {
      if (e.went_down(KEY_M)) sound.flip();
      continue;
    }
    events.push_back(e);
  }
  return events;
}

// What the last frame drawn showed besides the screen's own picture.
struct Shown {
  bool drawn = false;
  BITMAP *picture = nullptr;  // the screen's canvas it was drawn into
  bool pointer = false;       // the pointer drawn, at (mx, my)
  int mx = 0, my = 0;
  bool focus = false;
  std::vector<HotSpot> focus_areas;  // where the focus showed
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

// The areas with those that overlap joined into the rectangle round them,
// so no pixel is drawn twice.
std::vector<HotSpot> joined(std::vector<HotSpot> areas) {
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < areas.size() && !again; ++i)
      for (size_t j = i + 1; j < areas.size() && !again; ++j) {
        const HotSpot &a = areas[i], &b = areas[j];
        if (a.left > b.right || b.left > a.right || a.top > b.bottom || b.top > a.bottom) continue;
        areas[i] = HotSpot{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                           std::max(a.bottom, b.bottom)};
        areas.erase(areas.begin() + static_cast<long>(j));
        again = true;
      }
  }
  return areas;
}

// Draws the screen again within `areas` alone (the picture clipped to each
// in turn, so every pixel in them is what a whole drawing makes) and keeps
// them in the still picture too.
void draw_areas(FrameScreen &running, const Notice &notice, BITMAP *picture, BITMAP *still,
                const std::vector<HotSpot> &areas) {
  int cl = 0, ct = 0, cr = 0, cb = 0;
  get_clip_rect(picture, &cl, &ct, &cr, &cb);
  const int clipping = get_clip_state(picture);
  for (const HotSpot &a : areas) {
    const int left = std::max(a.left, 0), top = std::max(a.top, 0);
    const int right = std::min(a.right, picture->w - 1), bottom = std::min(a.bottom, picture->h - 1);
    if (left > right || top > bottom) continue;
    set_clip_rect(picture, left, top, right, bottom);
    running.draw(picture);
    notice.draw(picture);
    set_clip_rect(picture, cl, ct, cr, cb);
    set_clip_state(picture, clipping);
    if (still) blit(picture, still, left, top, left, top, right - left + 1, bottom - top + 1);
  }
}

}  // namespace

Next run_frames(FrameScreen &running, FrameRun &run) {
  DisplayState &display = run.display;
  FocusMark &focus = run.focus;
  running.focus_ = &focus;
  io().screen_opens(window_view(display.view));
  Shown shown;
  Notice notice;
  StillPicture still_picture;
  for (;;) {
    FrameInput in;
    in.events = frame_events(running, display, run.sound);
    follow_window(display);
    const View &view = window_view(display.view);
    in.mx = io().mouse_x(view);
    in.my = io().mouse_y(view);
    if (running.uses_focus_keys()) focus.follows_pointer(in.mx, in.my, view);

    if (std::optional<Next> next = running.act(in)) return *next;

    const bool pointer = running.draws_pointer();
    const bool noticed = notice.follow(running.frame_ms());
    const bool changed = running.take_changed() || !shown.drawn || noticed;
    const bool focus_moved = running.take_focus_moved() || focus.shown() != shown.focus;
    std::vector<HotSpot> focus_areas;
    if (focus.shown()) focus_areas = running.focus_areas();
    const bool pointer_moved = pointer && (in.mx != shown.mx || in.my != shown.my);
    if (changed || focus_moved || pointer_moved || !window_shows_last_frame(display)) {
      BITMAP *picture = running.canvas();
      BITMAP *still = pointer ? still_picture.like(picture) : nullptr;
      BITMAP *pointer_sprite = assets().sprites.pointer;
      // Only the focus moved: the screen is drawn again where the focus
      // showed and where it shows now, over the last frame without its
      // pointer. Anything else the screen does not say draws it whole.
      const bool focus_only = !changed && focus_moved && shown.picture == picture && pointer == shown.pointer &&
                              (!pointer || still) && (!shown.focus || !shown.focus_areas.empty()) &&
                              (!focus.shown() || !focus_areas.empty());
      // What differs from the last frame, when only parts were drawn: the
      // window compares only these.
      std::vector<FrameRect> drawn;
      bool in_parts = false;
      auto pointer_at = [&](int x, int y) { drawn.push_back(FrameRect{x, y, pointer_sprite->w, pointer_sprite->h}); };
      if (focus_only) {
        if (pointer) blit(still, picture, shown.mx, shown.my, shown.mx, shown.my, pointer_sprite->w, pointer_sprite->h);
        std::vector<HotSpot> areas = shown.focus_areas;
        areas.insert(areas.end(), focus_areas.begin(), focus_areas.end());
        areas = joined(std::move(areas));
        draw_areas(running, notice, picture, still, areas);
        for (const HotSpot &a : areas) drawn.push_back(FrameRect{a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1});
        in_parts = true;
      } else if (changed || focus_moved) {
        running.draw(picture);
        notice.draw(picture);
        if (still) blit(picture, still, 0, 0, 0, 0, picture->w, picture->h);
      } else if (pointer_moved && still) {
        blit(still, picture, 0, 0, 0, 0, picture->w, picture->h);
        in_parts = shown.picture == picture && shown.pointer;
      }
      if (in_parts) pointer_at(shown.mx, shown.my);
      if (pointer) {
        draw_sprite(picture, pointer_sprite, in.mx, in.my);
        pointer_at(in.mx, in.my);
      }
      if (in_parts)
        present_areas(display, picture, drawn);
      else
        present(display, picture);
      shown = Shown{true, picture, pointer, in.mx, in.my, focus.shown(), std::move(focus_areas)};
    }
    io().pause(running.frame_ms());
  }
}
