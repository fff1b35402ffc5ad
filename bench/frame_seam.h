// A seam that lets a screen's real loop run as a benchmark: each end-of-frame
// pause is one iteration. A few scripted steps may come first (a click to
// select a peg, say); they run before the clock starts. Then each frame is
// either idle (the player does nothing: the screen draws and sends nothing)
// or, with Frames::PointerMoving, one where the pointer moved (the screen's
// picture shown again with the pointer elsewhere), or with
// Frames::FocusMoving one where Tab moved the focus mark. When the benchmark has
// its iterations the seam throws FramesDone out of the screen.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "display/seam.h"

struct FramesDone {};

class FrameSeam : public Seam {
 public:
  struct Player {
    int mx = 400, my = 300, mb = 0;
    std::set<int> down;
  };
  using Step = std::function<void(Player &)>;
  // FocusMoving: Tab pressed and let go before every frame (the first
  // press, which shows the focus mark, before the clock starts).
  enum class Frames { Idle, PointerMoving, FocusMoving };

  FrameSeam(benchmark::State &state, Frames frames, std::vector<Step> prelude = {});
  ~FrameSeam() override;

  // Runs `screen` until the benchmark has its frames. False (and the
  // benchmark marked as failed) when the screen left its loop on its own.
  bool run(const std::function<void()> &screen);

  int frames() const { return frames_; }
  // Called at the end of every measured frame with the frames so far.
  void each_frame(std::function<void(int)> change) { each_frame_ = std::move(change); }
  Player &player() { return player_; }

  int mouse_x(const View &) override { return player_.mx; }
  int mouse_y(const View &) override { return player_.my; }
  void pause(int ms) override;

 protected:
  std::vector<InputEvent> take_events(const View &) override;

 private:
  benchmark::State &state_;
  Frames kind_;
  std::vector<Step> prelude_;
  size_t next_step_ = 0;
  int frames_ = 0;
  Player player_;
  std::vector<InputEvent> pending_;  // the prelude's presses and releases, not taken yet
  std::function<void(int)> each_frame_;
  bool focus_shown_ = false;  // FocusMoving: the first Tab was pressed
};
