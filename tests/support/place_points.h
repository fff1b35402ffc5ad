// Where a screen test points: a place's area and its middle, read from the
// screen's own table of places.
#pragma once

#include <array>

#include "screenkit/hotspot.h"

namespace testenv {

// The area of the place of `places` that does `action` (for a board's name,
// board `board`'s); none when there is no such place.
template <class Places, class Action>
HotSpot area_of(const Places &places, Action action, int board = 0) {
  for (const auto &place : places)
    if (place.action == action && place.board == board) return place.area;
  return HotSpot{0, 0, -1, -1};
}

inline int middle_x(const HotSpot &area) { return (area.left + area.right) / 2; }
inline int middle_y(const HotSpot &area) { return (area.top + area.bottom) / 2; }

struct Point {
  int x, y;
};

// The middle of the area of that place (as area_of finds it).
template <class Places, class Action>
Point middle_of(const Places &places, Action action, int board = 0) {
  const HotSpot area = area_of(places, action, board);
  return {middle_x(area), middle_y(area)};
}

// The points that tell an area's bounds: its four corners (inside), and one
// pixel past the middle of each side (outside).
struct EdgePoints {
  std::array<Point, 4> inside, outside;
};

inline EdgePoints edge_points(const HotSpot &a) {
  const int mx = middle_x(a), my = middle_y(a);
  return {{{{a.left, a.top}, {a.right, a.bottom}, {a.left, a.bottom}, {a.right, a.top}}},
          {{{a.left - 1, my}, {a.right + 1, my}, {mx, a.top - 1}, {mx, a.bottom + 1}}}};
}

}  // namespace testenv
