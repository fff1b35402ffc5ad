// A seam that lets a screen's real loop run as a benchmark: each end-of-frame
// pause is one iteration. A few scripted steps may come first (a click to
// select a peg, say); they run before the clock starts. When the benchmark
// has its iterations the seam throws FramesDone out of the screen.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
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

  explicit FrameSeam(benchmark::State &state, std::vector<Step> prelude = {});
  ~FrameSeam() override;

  // Runs `screen` until the benchmark has its frames. False (and the
  // benchmark marked as failed) when the screen left its loop on its own.
  bool run(const std::function<void()> &screen);

  int frames() const { return frames_; }
  Player &player() { return player_; }

  bool key_down(int scancode) override { return player_.down.count(scancode) != 0; }
  int mouse_x() override { return player_.mx; }
  int mouse_y() override { return player_.my; }
  int mouse_b() override { return player_.mb; }
  bool keypressed() override { return false; }
  int readkey() override;
  void clear_keybuf() override {}
  void pause(int ms) override;
  void poll_wait() override;

 private:
  benchmark::State &state_;
  std::vector<Step> prelude_;
  size_t next_step_ = 0;
  int frames_ = 0;
  Player player_;
};
