// A seam that plays the part of the player from a script, so a screen's real
// loop runs frame by frame in-process.
//
// The script is a list of steps. Step 0 applies when the seam is installed;
// each pause or poll of the screen applies the next one. State carries over
// from step to step (a button pressed stays down until a step releases it).
// A screen that pauses or polls past the last step throws ScriptEnded, so a
// test never hangs.
#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <deque>

#include "ground/seam.h"

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

class ScriptedSeam : public Seam {
 public:
  struct State {
    int mx = 0, my = 0, mb = 0;
    std::set<int> down;      // scan codes held
    std::deque<int> typed;   // keyboard buffer: scancode << 8 | ascii
  };
  using Step = std::function<void(State &)>;

  ScriptedSeam() { set_seam(this); }
  ~ScriptedSeam() override { set_seam(nullptr); }

  // --- building the script -------------------------------------------------
  ScriptedSeam &then(Step st) {
    steps_.push_back(std::move(st));
    if (steps_.size() == 1) apply(0);
    return *this;
  }
  // n steps in which nothing changes.
  ScriptedSeam &idle(int n = 1) {
    for (int i = 0; i < n; ++i) then([](State &) {});
    return *this;
  }
  ScriptedSeam &move(int px, int py) {
    return then([=](State &st) { st.mx = px; st.my = py; });
  }
  ScriptedSeam &press(int px, int py) {
    return then([=](State &st) { st.mx = px; st.my = py; st.mb |= 1; });
  }
  ScriptedSeam &release() {
    return then([](State &st) { st.mb &= ~1; });
  }
  // Release at another place: the screen must act where the press began.
  ScriptedSeam &release_at(int px, int py) {
    return then([=](State &st) { st.mb &= ~1; st.mx = px; st.my = py; });
  }
  // Press, then release at the next pause or poll.
  ScriptedSeam &click(int px, int py) { return press(px, py).release(); }
  ScriptedSeam &key_down(int scancode, bool down) {
    return then([=](State &st) {
      if (down) st.down.insert(scancode); else st.down.erase(scancode);
    });
  }
  // A key typed into the keyboard buffer.
  ScriptedSeam &type(int scancode, int ascii) {
    return then([=](State &st) { st.typed.push_back((scancode << 8) | (ascii & 0xff)); });
  }
  // Several typed keys in one step.
  ScriptedSeam &type_all(const std::vector<int> &codes) {
    return then([=](State &st) { for (int c : codes) st.typed.push_back(c); });
  }

  // --- what the screen did -------------------------------------------------
  int step() const { return step_; }
  int pauses() const { return static_cast<int>(pause_ms_.size()); }
  const std::vector<int> &pause_ms() const { return pause_ms_; }
  int polls() const { return polls_; }
  State &state() { return state_; }

  // --- the seam --------------------------------------------------------------
  bool key_down(int scancode) override { return state_.down.count(scancode) != 0; }
  int mouse_x() override { return state_.mx; }
  int mouse_y() override { return state_.my; }
  int mouse_b() override { return state_.mb; }
  bool keypressed() override { return !state_.typed.empty(); }
  int readkey() override {
    while (state_.typed.empty()) advance();
    int k = state_.typed.front();
    state_.typed.pop_front();
    return k;
  }
  void clear_keybuf() override { state_.typed.clear(); }
  void pause(int ms) override {
    pause_ms_.push_back(ms);
    advance();
  }
  void poll_wait() override {
    ++polls_;
    advance();
  }

 private:
  void apply(size_t i) { steps_[i](state_); }
  void advance() {
    if (static_cast<size_t>(step_ + 1) >= steps_.size()) throw ScriptEnded();
    ++step_;
    apply(step_);
  }

  std::vector<Step> steps_;
  State state_;
  int step_ = 0;
  std::vector<int> pause_ms_;
  int polls_ = 0;
};
