#include "bench/frame_seam.h"

#include <allegro.h>

#include <utility>

FrameSeam::FrameSeam(benchmark::State &state, Frames frames, std::vector<Step> prelude)
    : state_(state), kind_(frames), prelude_(std::move(prelude)) {
  set_seam(this);
}

FrameSeam::~FrameSeam() { set_seam(nullptr); }

bool FrameSeam::run(const std::function<void()> &screen) {
  try {
    screen();
  } catch (const FramesDone &) {
    return true;
  }
  state_.SkipWithError("the screen left its loop before the benchmark had its frames");
  return false;
}

std::vector<InputEvent> FrameSeam::take_events(const View &) { return std::exchange(pending_, {}); }

void FrameSeam::pause(int) {
  if (next_step_ < prelude_.size()) {
    const int before = player_.mb;
    prelude_[next_step_++](player_);
    if ((player_.mb & 1) != (before & 1))
      pending_.push_back(InputEvent::button((player_.mb & 1) ? InputKind::ButtonDown : InputKind::ButtonUp, player_.mx,
                                            player_.my));
    return;
  }
  if (kind_ == Frames::FocusMoving) {
    pending_.push_back(InputEvent::key(InputKind::KeyDown, KEY_TAB));
    pending_.push_back(InputEvent::key(InputKind::KeyUp, KEY_TAB));
    if (!std::exchange(focus_shown_, true)) return;  // the mark shows, before the clock starts
  }
  ++frames_;
  // The pointer goes to and fro between two points over the middle of the
  // screen, a few pixels apart.
  if (kind_ == Frames::PointerMoving) player_.mx = frames_ % 2 ? 404 : 400;
  if (each_frame_) each_frame_(frames_);
  // The first call starts the clock; from then on each call ends one frame.
  if (!state_.KeepRunning()) throw FramesDone();
}
