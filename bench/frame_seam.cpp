#include "bench/frame_seam.h"

#include <stdexcept>

FrameSeam::FrameSeam(benchmark::State &state, std::vector<Step> prelude)
    : state_(state), prelude_(std::move(prelude)) {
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

int FrameSeam::readkey() { throw std::logic_error("a frame benchmark never types"); }

void FrameSeam::pause(int) {
  if (next_step_ < prelude_.size()) {
    prelude_[next_step_++](player_);
    return;
  }
  ++frames_;
  // The first call starts the clock; from then on each call ends one frame.
  if (!state_.KeepRunning()) throw FramesDone();
}

void FrameSeam::poll_wait() {
  if (next_step_ < prelude_.size()) {
    prelude_[next_step_++](player_);
    return;
  }
  // Only the prelude's clicks make a screen wait for a release.
  throw std::logic_error("a screen waited for a release while its frames were measured");
}
