// The places of a screen that a click or the keyboard's focus can be on.
#pragma once

#include <allegro.h>

#include <iterator>

struct Sprites;  // assets/resources.h

// A rectangle of picture pixels; both ends of each range belong to it:
// x from left to right, y from top to bottom, inclusive.
struct HotSpot {
  int left, top, right, bottom;

  bool contains(int px, int py) const { return left <= px && px <= right && top <= py && py <= bottom; }
  bool operator==(const HotSpot &o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// A place of a screen, in one row: where a click or the keyboard's focus
// acts, what it does there (the screen's own list of actions), the board it
// stands for (a board's name), and its picture, a sprite of the resource set
// drawn with its top-left corner at the area's (or `picture_dx` pixels right
// and `picture_dy` down from it); none where the screen's background shows
// the place.
template <class Action>
struct Place {
  HotSpot area;
  Action action;
  int board = 0;
  BITMAP *Sprites::*picture = nullptr;
  int picture_dx = 0, picture_dy = 0;

  int picture_x() const { return area.left + picture_dx; }
  int picture_y() const { return area.top + picture_dy; }
};

// The place of `places` (a screen's table, or those of its places it shows)
// that the point (px, py) falls in, or none: no two places overlap.
template <class Places>
auto place_at(const Places &places, int px, int py) -> decltype(&*std::begin(places)) {
  for (const auto &place : places)
    if (place.area.contains(px, py)) return &place;
  return nullptr;
}

// Draws each place's picture where its area is (`places`: a screen's table,
// or those of its places it shows).
template <class Places>
void draw_place_pictures(BITMAP *target, const Sprites &sprites, const Places &places) {
  for (const auto &place : places)
    if (place.picture) draw_sprite(target, sprites.*place.picture, place.picture_x(), place.picture_y());
}

// "About Hoplar" at the top left of every screen but the main menu (which
// has its own, in its layout): a click opens the about page.
inline constexpr HotSpot WEB_LINK_AREA{17, 17, 170, 30};
