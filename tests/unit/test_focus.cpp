// The keyboard's focus: what each key asks for, and how the focus goes
// round a screen's places.
#include <gtest/gtest.h>

#include <allegro.h>

#include "screenkit/focus.h"

namespace {

// One row of the key table: a key's scan code, its ASCII value and whether Shift is held, with the
// FocusKey that key should ask for.
struct KeyCase {
  int scancode, ascii;
  bool shifted;
  FocusKey meaning;
};

TEST(FocusKey, EachKeyAndItsShiftedForm) {
  const KeyCase cases[] = {
      {KEY_UP, 0, false, FocusKey::Up},           {KEY_DOWN, 0, false, FocusKey::Down},
      {KEY_LEFT, 0, false, FocusKey::Left},       {KEY_RIGHT, 0, true, FocusKey::Right},
      {KEY_PGUP, 0, false, FocusKey::PageUp},     {KEY_PGDN, 0, false, FocusKey::PageDown},
      {KEY_TAB, 9, false, FocusKey::Next},        {KEY_TAB, 9, true, FocusKey::Previous},
      {KEY_TAB, 0, true, FocusKey::Previous},     {KEY_ENTER, 13, false, FocusKey::Press},
      {KEY_ENTER_PAD, 13, false, FocusKey::Press}, {KEY_SPACE, ' ', false, FocusKey::Press},
      {KEY_SPACE, ' ', true, FocusKey::Press},    {KEY_F1, 0, false, FocusKey::Help},
      {KEY_ESC, 27, false, FocusKey::None},       {KEY_A, 'a', false, FocusKey::None},
      {KEY_1, '1', false, FocusKey::None},        {KEY_BACKSPACE, 8, false, FocusKey::None},
  };
  // Each key is checked three ways on the same event: pressed and repeated must both give its
  // meaning, and released must always give None. For example, Tab with ASCII 0 and Shift held
  // still asks for Previous.
  for (const KeyCase &c : cases) {
    InputEvent e = InputEvent::key(InputKind::KeyDown, c.scancode, c.ascii);
    // Shift is the only modifier the table sets, so 0 leaves the event with no modifiers.
    e.mods = c.shifted ? MOD_SHIFT : 0;
    EXPECT_EQ(focus_key(e), c.meaning) << "scan code " << c.scancode << (c.shifted ? " with Shift" : "");
    e.kind = InputKind::KeyRepeat;
    EXPECT_EQ(focus_key(e), c.meaning) << "held, it repeats: scan code " << c.scancode;
    e.kind = InputKind::KeyUp;
    EXPECT_EQ(focus_key(e), FocusKey::None) << "coming up asks nothing: scan code " << c.scancode;
  }
}

// ring_step wraps: from 4 of 5 forward it comes to 0, and from 0 back it comes to 4. row_step
// instead stops at 0 and at 4.
TEST(FocusSteps, RingsGoRoundRowsStopAtTheirEnds) {
  EXPECT_EQ(ring_step(4, 5, 1), 0);
  EXPECT_EQ(ring_step(0, 5, -1), 4);
  EXPECT_EQ(ring_step(2, 5, 1), 3);
  EXPECT_EQ(row_step(4, 5, 1), 4);
  EXPECT_EQ(row_step(0, 5, -1), 0);
  EXPECT_EQ(row_step(2, 5, -1), 1);
}

// One move on a button row: the place held, the count of places, the key pressed and the place
// expected.
struct RowCase {
  const char *what;
  int at, places;
  FocusKey k;
  int to;
};

// Place 0 is the web link and places 1 to places-1 are the buttons. Tab and Shift+Tab wrap over
// every place, Left and Right keep to the buttons, and Left or Down on the link goes to place 1.
TEST(FocusSteps, ButtonRowWithItsWebLink) {
  const RowCase cases[] = {
      {"Tab from the last button to the web link", 3, 4, FocusKey::Next, 0},
      {"Shift+Tab from the web link to the last button", 0, 4, FocusKey::Previous, 3},
      {"Right along the buttons", 1, 4, FocusKey::Right, 2},
      {"Right stops at the last button", 3, 4, FocusKey::Right, 3},
      {"Left stops at the first button, not on the link", 1, 4, FocusKey::Left, 1},
      {"Left on the link comes to the first button", 0, 4, FocusKey::Left, 1},
      {"Down on the link comes to the first button", 0, 2, FocusKey::Down, 1},
      {"Up and Down leave a button where it is", 2, 4, FocusKey::Up, 2},
      {"Press moves nothing", 2, 4, FocusKey::Press, 2},
  };
  for (const RowCase &c : cases) EXPECT_EQ(button_row_step(c.at, c.places, c.k), c.to) << c.what;
}

}  // namespace
