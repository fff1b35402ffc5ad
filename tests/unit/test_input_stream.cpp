// The player's events as each screen sees them: in the order they
// happened, a held key's repeats told apart from new presses, and what went
// down on one screen kept from the next (Esc aside).
#include <gtest/gtest.h>

#include <allegro.h>

#include <sstream>
#include <string>
#include <vector>

#include "display/input_events.h"

namespace {

// A recorded sequence, one word an event, frames apart by "|", a new screen
// by "open": "v:K" a key down, "r:K" a repeat, "^:K" up, "bv" and "b^" the
// button down and up. K names a key of the table below.
struct KeyName {
  const char *name;
  int scancode;
};
constexpr KeyName key_names[] = {{"ret", KEY_ENTER}, {"esc", KEY_ESC}, {"bs", KEY_BACKSPACE}, {"a", KEY_A},
                                 {"shift", KEY_LSHIFT}, {"tab", KEY_TAB}, {"down", KEY_DOWN}};

int scancode_of(const std::string &name) {
  for (const KeyName &k : key_names)
    if (name == k.name) return k.scancode;
  ADD_FAILURE() << "no key " << name;
  return 0;
}
std::string name_of(int scancode) {
  for (const KeyName &k : key_names)
    if (k.scancode == scancode) return k.name;
  return std::to_string(scancode);
}

InputEvent parse(const std::string &word) {
  if (word == "bv") return InputEvent::button(InputKind::ButtonDown, 10, 20);
  if (word == "b^") return InputEvent::button(InputKind::ButtonUp, 30, 40);
  const InputKind kind = word[0] == 'v' ? InputKind::KeyDown : word[0] == 'r' ? InputKind::KeyRepeat : InputKind::KeyUp;
  return InputEvent::key(kind, scancode_of(word.substr(2)));
}

std::string show(const InputEvent &e) {
  switch (e.kind) {
    case InputKind::ButtonDown: return "bv";
    case InputKind::ButtonUp: return "b^";
    case InputKind::KeyDown: return "v:" + name_of(e.scancode) + (e.mods & MOD_SHIFT ? "+S" : "");
    case InputKind::KeyRepeat: return "r:" + name_of(e.scancode);
    case InputKind::KeyUp: return "^:" + name_of(e.scancode);
    default: return "?";
  }
}

// Plays the sequence through a stream: what each frame's screen saw.
std::string play(const std::string &sequence) {
  InputStream stream;
  std::istringstream words(sequence);
  std::string word, seen;
  std::vector<InputEvent> frame;
  const auto end_frame = [&] {
    for (const InputEvent &e : stream.pass(frame)) seen += show(e) + " ";
    frame.clear();
  };
  while (words >> word) {
    if (word == "|") {
      end_frame();
      seen += "| ";
    } else if (word == "open") {
      end_frame();
      stream.screen_opens();
      seen += "open ";
    } else {
      frame.push_back(parse(word));
    }
  }
  end_frame();
  while (!seen.empty() && seen.back() == ' ') seen.pop_back();
  return seen;
}

struct Case {
  const char *what;
  const char *sequence;
  const char *seen;
};

TEST(InputStream, RecordedSequences) {
  const Case cases[] = {
      {"a click then a key in one frame keep their order", "bv b^ v:bs ^:bs", "bv b^ v:bs ^:bs"},
      {"a key then a click", "v:bs ^:bs bv b^", "v:bs ^:bs bv b^"},
      {"two taps in one frame are two", "bv b^ bv b^ | v:a ^:a v:a ^:a", "bv b^ bv b^ | v:a ^:a v:a ^:a"},
      {"a key down again while held is a repeat", "v:down | v:down | r:down | ^:down",
       "v:down | r:down | r:down | ^:down"},
      {"repeats piled behind a key let go in the frame count for nothing", "v:down r:down r:down ^:down",
       "v:down ^:down"},
      {"repeats of a key still held all count", "v:down r:down r:down", "v:down r:down r:down"},
      {"a key held across a screen change: its repeats and release stay with the screen before",
       "v:ret | r:ret open r:ret | r:ret ^:ret | v:ret", "v:ret | r:ret open | | v:ret"},
      {"Esc held into the next screen is a press there at once, then its repeats and release",
       "v:esc open | r:esc | ^:esc", "v:esc open v:esc | r:esc | ^:esc"},
      {"Esc let go before the next screen's first frame: a press and a release there",
       "v:esc open ^:esc", "v:esc open v:esc ^:esc"},
      {"a button held across a screen change: its release stays with the screen before",
       "bv open | b^ | bv b^", "bv open | | bv b^"},
      {"a release of what never went down is nothing", "^:a b^ | v:a", "| v:a"},
      {"Shift held goes with the key", "v:shift v:tab ^:tab ^:shift v:tab", "v:shift v:tab+S ^:tab ^:shift v:tab"},
      {"a modifier held from the screen before still modifies", "v:shift open v:tab", "v:shift open v:tab+S"},
  };
  for (const Case &c : cases) EXPECT_EQ(play(c.sequence), c.seen) << c.what;
}

TEST(InputStream, ButtonEventsKeepTheirPlaces) {
  InputStream stream;
  const std::vector<InputEvent> seen = stream.pass(
      {InputEvent::button(InputKind::ButtonDown, 10, 20), InputEvent::button(InputKind::ButtonUp, 30, 40, false)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].x, 10);
  EXPECT_EQ(seen[0].y, 20);
  EXPECT_EQ(seen[1].x, 30);
  EXPECT_FALSE(seen[1].on_picture);
  EXPECT_FALSE(stream.button_held());
}

}  // namespace
