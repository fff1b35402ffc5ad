// A seam that plays the part of the player from a script, so a screen's real
// loop runs frame by frame in-process.
//
// The script is a list of steps. Step 0 applies when the seam is installed;
// each pause at the end of a frame applies the next one. State carries over
// from step to step (a button pressed stays down until a step releases it).
// A step that puts the left button down makes a press where the mouse is,
// and one that puts a key down a press of that key, as the library's input
// thread reports them to the live seam; the screen takes them at its next
// frame. A screen that pauses past the last step throws ScriptEnded, so a
// test never hangs.
#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <deque>
#include <optional>

#include "display/seam.h"

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

class ScriptedSeam : public Seam {
 public:
  struct State {
    int mx = 0, my = 0, mb = 0;
    std::set<int> down;      // scan codes held
    std::deque<int> typed;   // keyboard buffer: scancode << 8 | ascii
    std::vector<int> tapped;             // keys pressed and let go in this step
    std::vector<Press> tapped_at;        // left-button presses let go in this step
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
  // A key pressed and let go within one step: between two frames.
  ScriptedSeam &tap_key(int scancode) {
    return then([=](State &st) { st.tapped.push_back(scancode); });
  }
  // A press and release of the left button at (px, py) within one step.
  ScriptedSeam &tap(int px, int py) {
    return then([=](State &st) { st.mx = px; st.my = py; st.tapped_at.push_back({px, py}); });
  }
  // Several typed keys in one step.
  ScriptedSeam &type_all(const std::vector<int> &codes) {
    return then([=](State &st) { for (int c : codes) st.typed.push_back(c); });
  }

  // --- what the screen did -------------------------------------------------
  int step() const { return step_; }
  int pauses() const { return static_cast<int>(pause_ms_.size()); }
  const std::vector<int> &pause_ms() const { return pause_ms_; }
  State &state() { return state_; }

  // --- the seam --------------------------------------------------------------
  bool key_down(int scancode) override { return state_.down.count(scancode) != 0; }
  int mouse_x() override { return state_.mx; }
  int mouse_y() override { return state_.my; }
  int mouse_b() override { return state_.mb; }
  bool take_press(Press &press) override {
    if (!pressed_) return false;
    press = *pressed_;
    pressed_.reset();
    return true;
  }
  bool take_key_press(int scancode) override { return key_presses_.erase(scancode) != 0; }
  void forget_presses() override {
    pressed_.reset();
    key_presses_.clear();
  }
  bool keypressed() override { return !state_.typed.empty(); }
  int readkey() override {
    if (state_.typed.empty()) throw std::logic_error("readkey with nothing typed");
    int k = state_.typed.front();
    state_.typed.pop_front();
    return k;
  }
  void clear_keybuf() override { state_.typed.clear(); }
  void pause(int ms) override {
    pause_ms_.push_back(ms);
    advance();
  }

 private:
  // Applies step i and notes the presses it made: presses not taken yet
  // merge into one, at the place of the last, as the live seam's do.
  void apply(size_t i) {
    const int buttons_before = state_.mb;
    const std::set<int> down_before = state_.down;
    state_.tapped.clear();
    state_.tapped_at.clear();
    steps_[i](state_);
    for (const Press &p : state_.tapped_at) pressed_ = p;
    if ((state_.mb & 1) && !(buttons_before & 1)) pressed_ = Press{state_.mx, state_.my};
    for (int k : state_.down)
      if (!down_before.count(k)) key_presses_.insert(k);
    for (int k : state_.tapped) key_presses_.insert(k);
  }
  void advance() {
    if (static_cast<size_t>(step_ + 1) >= steps_.size()) throw ScriptEnded();
    ++step_;
    apply(step_);
  }

  std::vector<Step> steps_;
  State state_;
  int step_ = 0;
  std::vector<int> pause_ms_;
  std::optional<Press> pressed_;  // a press not taken yet
  std::set<int> key_presses_;     // keys pressed and not taken yet
};
