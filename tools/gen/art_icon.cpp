// The icon follows data/hoplar.svg: the same 128-unit layout, shapes and
// colours, with the board's own wood grain and marble shading.
#include "tools/gen/art_icon.h"

#include <algorithm>
#include <cmath>

#include "tools/gen/art.h"

namespace gen {

namespace {

// The SVG's geometry, in its 128-unit view box.
constexpr float VIEW = 128.0f;
constexpr float BOARD_MIN = 6.0f, BOARD_MAX = 122.0f, BOARD_CORNER = 22.0f, BOARD_RIM = 4.0f;
constexpr float HOLE_R = 13.0f;
constexpr float HOLES[][2] = {{40, 40}, {88, 40}, {40, 88}};
constexpr float PEG_X = 88.0f, PEG_Y = 88.0f, PEG_R = 18.0f;
constexpr float SHADOW_X = 92.0f, SHADOW_Y = 95.0f, SHADOW_RX = 17.0f, SHADOW_RY = 7.0f, SHADOW_ALPHA = 0.3f;

// The board: the SVG's diagonal gradient, with a little grain and a bevel.
Col board_at(float u, float v, float sd) {
  Col c = mix(rgb(0xd9, 0xa3, 0x5f), rgb(0x8a, 0x5a, 0x2b), clamp01((u + v - 2 * BOARD_MIN) / (2 * (BOARD_MAX - BOARD_MIN))));
  Col grain = wood_at(u * 0.6f, v * 0.6f);
  c = mix(c, scale(c, (grain.r + grain.g + grain.b) / 3.0f / 0.55f), 0.35f);
  // light on the upper left of the bevel, shade on the lower right
  const float bevel = smooth(-BOARD_RIM - 5.0f, -BOARD_RIM, sd);
  const float side = ((VIEW - u) + (VIEW - v) - VIEW) / VIEW;  // +1 upper left, -1 lower right
  c = side > 0 ? mix(c, rgb(246, 206, 150), 0.35f * bevel * side) : mix(c, rgb(70, 40, 16), 0.35f * bevel * -side);
  // the dark rim
  return mix(c, rgb(0x4a, 0x2c, 0x10), smooth(-BOARD_RIM - 0.6f, -BOARD_RIM + 0.6f, sd));
}

// An empty hole: a bowl in shadow at its upper left, lit at its far side,
// with a bright lip on the lower right of the opening.
Col hole_at(Col wood, float dx, float dy) {
  const float d = std::sqrt(dx * dx + dy * dy);
  const float t = d / HOLE_R;
  const float side = (dx + dy) / (d + 1e-4f) * 0.7071f;  // +1 lower right, -1 upper left
  if (t >= 1.0f) {
    Col c = scale(wood, 1.0f - 0.25f * smooth(1.3f, 1.0f, t));
    const float lip = smooth(1.2f, 1.02f, t) * std::max(0.0f, side);
    return mix(c, rgb(246, 210, 156), 0.6f * lip);
  }
  const float far = clamp01(0.5f + 0.5f * (dx + dy) / (HOLE_R * 1.4142f));
  Col c = mix(rgb(0x3e, 0x22, 0x0c), rgb(0xb9, 0x85, 0x45), 0.05f + 0.8f * far * far * t);
  return mix(c, scale(wood, 0.7f), smooth(0.93f, 1.0f, t));
}

}  // namespace

Img game_icon(int size) {
  const float k = VIEW / size;  // view units per pixel
  const int ss = size <= 64 ? 8 : 4;
  return render(size, size, ss, [=](float x, float y) {
    const float u = x * k, v = y * k;
    const float sd = sd_round_rect(u, v, BOARD_MIN, BOARD_MIN, BOARD_MAX, BOARD_MAX, BOARD_CORNER);
    if (sd > 0) return Col{};
    Col c = board_at(u, v, sd);
    for (const auto &h : HOLES) {
      const float dx = u - h[0], dy = v - h[1];
      if (dx * dx + dy * dy < 1.5f * 1.5f * HOLE_R * HOLE_R) c = hole_at(c, dx, dy);
    }
    // the peg's soft shadow, then the peg
    const float ex = (u - SHADOW_X) / SHADOW_RX, ey = (v - SHADOW_Y) / SHADOW_RY;
    const float e = std::sqrt(ex * ex + ey * ey);
    c = scale(c, 1.0f - SHADOW_ALPHA * 1.6f * smooth(1.25f, 0.6f, e));
    const Col m = marble(u - PEG_X, v - PEG_Y, PEG_R, pal::peg_red(), rgb(84, 4, 10), false);
    if (m.a > 0) c = m;
    c.a = 1;
    return c;
  });
}

}  // namespace gen
