// The places of a screen that a click or the keyboard's focus can be on.
#pragma once

// A rectangle of picture pixels; both ends of each range belong to it:
// x from left to right, y from top to bottom, inclusive.
struct HotSpot {
  int left, top, right, bottom;

  bool contains(int px, int py) const { return left <= px && px <= right && top <= py && py <= bottom; }
  bool operator==(const HotSpot &o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// A place of a screen: where a click or the keyboard's focus acts, and what
// it does there (the screen's own list of actions).
template <class Action>
struct Place {
  HotSpot area;
  Action action;
};

// "About Hoplar" at the top left of every screen but the main menu (which
// has its own, in its layout): a click opens the about page.
inline constexpr HotSpot WEB_LINK_AREA{17, 17, 170, 30};
