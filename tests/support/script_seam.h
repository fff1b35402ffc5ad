// A seam that plays the part of the player from a script, so a screen's real
// loop runs frame by frame in-process.
//
// The script is a list of steps. Step 0 applies when the seam is installed;
// each pause at the end of a frame applies the next one. State carries over
// from step to step (a button pressed stays down until a step releases it).
// What a step changes becomes the player's events, as the library would
// report them, and the screen takes them at its next frame: the button
// going down or up where the pointer is, keys going down or up, and each
// key typed. A screen that pauses past the last step throws ScriptEnded, so
// a test never hangs.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "display/seam.h"

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("script ended") {}
};

class ScriptedSeam : public Seam {
 public:
  struct Point {
    int x, y;
  };
  struct State {
    int mx = 0, my = 0, mb = 0;
    std::set<int> down;      // scan codes held
    // Keys typed in this step (scancode << 8 | character): a key not held
    // goes down, types and comes up; a key held repeats.
    std::deque<int> typed;
    std::vector<int> tapped;             // keys pressed and let go in this step
    std::vector<Point> tapped_at;        // left-button presses let go in this step
    std::vector<InputEvent> events;      // events in this step's own order, before the rest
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
  // Press, then release at the next pause.
  ScriptedSeam &click(int px, int py) { return press(px, py).release(); }
  ScriptedSeam &key_down(int scancode, bool down) {
    return then([=](State &st) {
      if (down) st.down.insert(scancode); else st.down.erase(scancode);
    });
  }
  // A key typed: it goes down, types `ascii` and comes up.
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
  // Events exactly as given, in one step (between two frames).
  ScriptedSeam &events(const std::vector<InputEvent> &list) {
    return then([=](State &st) { st.events.insert(st.events.end(), list.begin(), list.end()); });
  }

  // --- what the screen did -------------------------------------------------
  int step() const { return step_; }
  int pauses() const { return static_cast<int>(pause_ms_.size()); }
  const std::vector<int> &pause_ms() const { return pause_ms_; }
  State &state() { return state_; }

  // --- the seam --------------------------------------------------------------
  int mouse_x(const View &) override { return state_.mx; }
  int mouse_y(const View &) override { return state_.my; }
  void pause(int ms) override {
    pause_ms_.push_back(ms);
    advance();
  }

 protected:
  std::vector<InputEvent> take_events(const View &) override { return std::exchange(pending_, {}); }

 private:
  // Applies step i and turns what it changed into events.
  void apply(size_t i) {
    const int buttons_before = state_.mb;
    const std::set<int> down_before = state_.down;
    state_.tapped.clear();
    state_.tapped_at.clear();
    state_.events.clear();
    steps_[i](state_);
    auto add = [&](const InputEvent &e) { pending_.push_back(e); };
    for (const InputEvent &e : state_.events) add(e);
    for (const Point &p : state_.tapped_at) {
      add(InputEvent::button(InputKind::ButtonDown, p.x, p.y));
      add(InputEvent::button(InputKind::ButtonUp, p.x, p.y));
    }
    if ((state_.mb & 1) && !(buttons_before & 1)) add(InputEvent::button(InputKind::ButtonDown, state_.mx, state_.my));
    if (!(state_.mb & 1) && (buttons_before & 1)) add(InputEvent::button(InputKind::ButtonUp, state_.mx, state_.my));
    std::set<int> went_down;
    for (int k : state_.down)
      if (!down_before.count(k)) {
        add(InputEvent::key(InputKind::KeyDown, k));
        went_down.insert(k);
      }
    while (!state_.typed.empty()) {
      const int code = state_.typed.front();
      state_.typed.pop_front();
      const int k = code >> 8, ch = code & 0xff;
      const bool held = state_.down.count(k) != 0;
      if (held && went_down.erase(k)) {
        // The key that went down in this step types this.
        for (auto e = pending_.rbegin(); e != pending_.rend(); ++e)
          if (e->went_down(k)) {
            e->ch = ch;
            break;
          }
        continue;
      }
      if (held) {
        add(InputEvent::key(InputKind::KeyRepeat, k, ch));
        continue;
      }
      add(InputEvent::key(InputKind::KeyDown, k, ch));
      add(InputEvent::key(InputKind::KeyUp, k));
    }
    for (int k : state_.tapped) {
      add(InputEvent::key(InputKind::KeyDown, k));
      add(InputEvent::key(InputKind::KeyUp, k));
    }
    for (int k : down_before)
      if (!state_.down.count(k)) add(InputEvent::key(InputKind::KeyUp, k));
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
  std::vector<InputEvent> pending_;  // events made and not taken yet
};
