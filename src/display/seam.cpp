// The live seam: the library's reports of the player, gathered in order.
#include "display/seam.h"

#include <allegro.h>

#include <mutex>
#include <new>
#include <utility>

#include "desktop/closing.h"
#include "display/scale.h"

namespace {

Seam live;
Seam *seam_in_use = &live;

// What the library's input thread reported and the game's thread has not
// taken yet, button places in window pixels. The library's mouse, keyboard
// and display-switch callbacks take no user pointer, so the queue they fill
// lives here, in this one place, and nowhere else does a callback reach
// state.
struct Reported {
  std::mutex lock;
  std::vector<InputEvent> events;
  bool close_told = false;  // the game's thread: the Close event was given
};
Reported reported;

// The library's low-level key reports: the scan code, with this bit when
// the key was let go.
constexpr int KEY_RELEASED_BIT = 0x80;

void report(const InputEvent &e) {
  std::lock_guard<std::mutex> hold(reported.lock);
  // On the library's input thread, where nothing may be thrown: with no
  // memory left for it, the event is lost, not the game.
  try {
    reported.events.push_back(e);
  } catch (const std::bad_alloc &) {
  }
}

}  // namespace

void note_mouse_event(int flags) {
  if (flags & MOUSE_FLAG_LEFT_DOWN) report(InputEvent::button(InputKind::ButtonDown, ::mouse_x, ::mouse_y));
  if (flags & MOUSE_FLAG_LEFT_UP) report(InputEvent::button(InputKind::ButtonUp, ::mouse_x, ::mouse_y));
}

void note_key_event(int event) {
  const bool released = (event & KEY_RELEASED_BIT) != 0;
  report(InputEvent::key(released ? InputKind::KeyUp : InputKind::KeyDown, event & ~KEY_RELEASED_BIT));
}

int note_typed(int character, int *scancode) {
  // The library reports the key going down first, then what it types.
  {
    std::lock_guard<std::mutex> hold(reported.lock);
    for (auto e = reported.events.rbegin(); e != reported.events.rend(); ++e) {
      if (e->kind != InputKind::KeyDown || e->scancode != *scancode) continue;
      if (e->ch == 0) e->ch = character;
      break;
    }
  }
  // Nothing goes into the library's keyboard buffer: the game reads none.
  *scancode = 0;
  return 0;
}

void note_focus_lost() { report(InputEvent::of(InputKind::FocusLost)); }
void note_focus_gained() { report(InputEvent::of(InputKind::FocusGained)); }

void listen_to_player() {
  {
    std::lock_guard<std::mutex> hold(reported.lock);
    reported.events.clear();
  }
  mouse_callback = note_mouse_event;
  keyboard_lowlevel_callback = note_key_event;
  keyboard_ucallback = note_typed;
  set_display_switch_mode(SWITCH_BACKGROUND);
  set_display_switch_callback(SWITCH_OUT, note_focus_lost);
  set_display_switch_callback(SWITCH_IN, note_focus_gained);
}

void Seam::screen_opens(const View &view) {
  if (opened_before_)
    for (const InputEvent &e : stream_.pass(take_events(view)))
      if (e.is(InputKind::Close)) close_waits_ = true;
  opened_before_ = true;
  stream_.screen_opens();
}

std::vector<InputEvent> Seam::frame_events(const View &view) {
  std::vector<InputEvent> events = stream_.pass(take_events(view));
  if (std::exchange(close_waits_, false)) events.push_back(InputEvent::of(InputKind::Close));
  return events;
}

int Seam::mouse_x(const View &view) { return view_to_frame_x(view, ::mouse_x); }
int Seam::mouse_y(const View &view) { return view_to_frame_y(view, ::mouse_y); }

std::vector<InputEvent> Seam::take_events(const View &view) {
  std::vector<InputEvent> events;
  {
    std::lock_guard<std::mutex> hold(reported.lock);
    events.swap(reported.events);
  }
  for (InputEvent &e : events) {
    if (e.kind != InputKind::ButtonDown && e.kind != InputKind::ButtonUp) continue;
    e.on_picture = view_holds(view, e.x, e.y);
    const int wx = e.x, wy = e.y;
    e.x = view_to_frame_x(view, wx);
    e.y = view_to_frame_y(view, wy);
  }
  if (close_requested() && !reported.close_told) {
    reported.close_told = true;
    events.push_back(InputEvent::of(InputKind::Close));
  }
  return events;
}

void Seam::pause(int ms) {
  if (ms > 0) rest(ms);
}

Seam &io() { return *seam_in_use; }
void set_seam(Seam *seam) { seam_in_use = seam ? seam : &live; }
