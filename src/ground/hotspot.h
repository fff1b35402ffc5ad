// Clickable rectangles.
#pragma once

// A rectangle of screen pixels; both ends of each range belong to it.
struct HotSpot {
  int left, top, right, bottom;

  bool contains(int mx, int my) const { return left <= mx && mx <= right && top <= my && my <= bottom; }

  // From bounds written as left < mx <= right, top < my <= bottom.
  static constexpr HotSpot after(int l, int t, int rt, int bm) { return HotSpot{l + 1, t + 1, rt, bm}; }
};
