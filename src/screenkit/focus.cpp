// The keyboard's focus: the keys that move it, the mark's state and the mark drawn.
#include "screenkit/focus.h"

#include <algorithm>
#include <cmath>

#include "screenkit/ring.h"


namespace {

// The keys and what they ask for.
struct KeyMeaning {
  int scancode;
  FocusKey plain, shifted;
};
constexpr KeyMeaning key_meanings[] = {
    {KEY_UP, FocusKey::Up, FocusKey::Up},
    {KEY_DOWN, FocusKey::Down, FocusKey::Down},
    {KEY_LEFT, FocusKey::Left, FocusKey::Left},
    {KEY_RIGHT, FocusKey::Right, FocusKey::Right},
    {KEY_PGUP, FocusKey::PageUp, FocusKey::PageUp},
    {KEY_PGDN, FocusKey::PageDown, FocusKey::PageDown},
    {KEY_TAB, FocusKey::Next, FocusKey::Previous},
    {KEY_ENTER, FocusKey::Press, FocusKey::Press},
    {KEY_ENTER_PAD, FocusKey::Press, FocusKey::Press},
    {KEY_SPACE, FocusKey::Press, FocusKey::Press},
    {KEY_F1, FocusKey::Help, FocusKey::Help},
};

// ---- The mark: a brass ring with a dark rim either side, in a warm glow.

// Distances from the marked shape's outline, in pixels, outwards: a dark
// rim, the ring (wider around a cell, where the wood around it is busy), a
// dark rim and the glow.
constexpr double RIM_IN = -1.0, RING_IN = 0.0, RIM = 1.0, GLOW = 6.5;
constexpr double BOX_RING = 2.5, CELL_RING = 3.5;
constexpr double RIM_ALPHA = 0.85, GLOW_ALPHA = 0.7;
// Space between a rectangle and its mark, and the mark's corner radius.
constexpr int BOX_GAP = 3;
constexpr double BOX_CORNER = 6.0;

Ink mix(const Ink &a, const Ink &c, double t) {
  return Ink{static_cast<int>(a.r + (c.r - a.r) * t), static_cast<int>(a.g + (c.g - a.g) * t),
             static_cast<int>(a.b + (c.b - a.b) * t)};
}

// Draws the mark around a shape given by its distance function (negative
// inside) over the box [x0, x1] x [y0, y1] of the shape, lit from the top.
// How far past the marked shape's box a mark with a ring this wide paints.
int mark_reach(double ring) { return static_cast<int>(RING_IN + ring + RIM + GLOW) + 1; }

template <class Distance>
void draw_mark(BITMAP *target, int x0, int y0, int x1, int y1, double ring, Distance distance,
               const HotSpot &inside = HotSpot{0, 0, -1, -1}) {
  const double ring_out = RING_IN + ring, rim_out = ring_out + RIM, glow_out = rim_out + GLOW;
  const int reach = mark_reach(ring);
  const double height = std::max(1, y1 - y0 + 2 * reach);
  paint_box(target, x0 - reach, y0 - reach, x1 + reach, y1 + reach, [&](int px, int py) {
    const double d = distance(px + 0.5, py + 0.5);
    if (d < RIM_IN - 1.0 || d > glow_out + 1.0) return;
    const double lit = 1.0 - (py - (y0 - reach)) / height;
    if (d > rim_out) {
      const double fade = 1.0 - (d - rim_out) / GLOW;
      lay_ink(target, px, py, FOCUS_GLOW, GLOW_ALPHA * fade * fade, InkRounding::Down);
    }
    lay_ink(target, px, py, FOCUS_RIM, RIM_ALPHA * (band_cover(d, RIM_IN, RING_IN) + band_cover(d, ring_out, rim_out)),
            InkRounding::Down);
    lay_ink(target, px, py, mix(FOCUS_BRASS_SHADE, FOCUS_BRASS_LIT, lit), band_cover(d, RING_IN, ring_out), InkRounding::Down);
  }, inside);
}

}  // namespace

FocusKey focus_key(const InputEvent &e) {
  if (!e.pressing()) return FocusKey::None;
  for (const KeyMeaning &k : key_meanings)
    if (k.scancode == e.scancode) return (e.mods & MOD_SHIFT) ? k.shifted : k.plain;
  return FocusKey::None;
}

FocusKey FocusMark::take_key(const InputEvent &e) {
  const FocusKey k = focus_key(e);
  if (k != FocusKey::None) visible_ = true;
  return k;
}

void FocusMark::follows_pointer(int mx, int my, const View &view) {
  const bool moved_picture = view != last_view_;
  if (mouse_known_ && !moved_picture && (mx != last_mx_ || my != last_my_)) visible_ = false;
  mouse_known_ = true;
  last_view_ = view;
  last_mx_ = mx;
  last_my_ = my;
}

void FocusMark::reset() {
  visible_ = false;
  mouse_known_ = false;
}

int ring_step(int at, int n, int delta) { return ((at + delta) % n + n) % n; }

int row_step(int at, int n, int delta) { return std::clamp(at + delta, 0, n - 1); }

int button_row_step(int at, int n, FocusKey k) {
  switch (k) {
    case FocusKey::Next:
      return ring_step(at, n, 1);
    case FocusKey::Previous:
      return ring_step(at, n, -1);
    case FocusKey::Left:
    case FocusKey::Right:
      if (at == 0) return std::min(1, n - 1);
      return std::max(1, row_step(at, n, k == FocusKey::Right ? 1 : -1));
    case FocusKey::Down:
      return at == 0 ? std::min(1, n - 1) : at;
    default:
      return at;
  }
}

void draw_focus_box(BITMAP *target, const HotSpot &area) {
  const double cx = (area.left + area.right + 1) / 2.0, cy = (area.top + area.bottom + 1) / 2.0;
  const double hx = (area.right - area.left + 1) / 2.0 + BOX_GAP, hy = (area.bottom - area.top + 1) / 2.0 + BOX_GAP;
  draw_mark(target, area.left - BOX_GAP, area.top - BOX_GAP, area.right + BOX_GAP, area.bottom + BOX_GAP, BOX_RING,
            [=](double px, double py) {
              const double qx = std::fabs(px - cx) - (hx - BOX_CORNER), qy = std::fabs(py - cy) - (hy - BOX_CORNER);
              const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
              return outside + std::min(std::max(qx, qy), 0.0) - BOX_CORNER;
            },
            // Pixels whose centres lie at least 4 inside the marked box are
            // deeper in it than the inner rim reaches, corners included.
            HotSpot{area.left - BOX_GAP + 4, area.top - BOX_GAP + 4, area.right + BOX_GAP - 4, area.bottom + BOX_GAP - 4});
}

void draw_focus_ring(BITMAP *target, int cx, int cy, int radius) {
  draw_mark(target, cx - radius, cy - radius, cx + radius, cy + radius, CELL_RING,
            [=](double px, double py) { return std::hypot(px - cx, py - cy) - radius; });
}

HotSpot focus_box_reach(const HotSpot &area) {
  const int r = BOX_GAP + mark_reach(BOX_RING);
  return HotSpot{area.left - r, area.top - r, area.right + r, area.bottom + r};
}

HotSpot focus_ring_reach(int cx, int cy, int radius) {
  const int r = radius + mark_reach(CELL_RING);
  return HotSpot{cx - r, cy - r, cx + r, cy + r};
}
