// Wood, baize, card, and the board's cells.
#include <algorithm>
#include <cstring>

#include "tools/gen/art.h"

namespace gen {

namespace {
constexpr float PI = 3.14159265f;
}

// Coordinates are in 20-pixel tiles, so at any cell size the grain keeps its scale when callers
// divide by their own factor.
Col wood_at(float x, float y) {
  // Coordinates in tiles of 20 pixels; everything repeats per tile, so the
  // cells join into one surface. Long streaks along x, gently waving rings.
  float u = x / 20.0f, v = y / 20.0f;
  float warp = fbm_tiled(u * 1.0f, v * 2.0f, 1, 2, 11u, 3);
  // Two ring bands per tile: adding 1 to v adds 4π to the phase, so the sine repeats at the tile
  // edge.
  float ring_phase = (v * 2.0f + warp * 1.3f) * 2 * PI;
  float rings = 0.5f + 0.5f * std::sin(ring_phase);
  float fine = fbm_tiled(u * 2.0f, v * 16.0f, 2, 16, 12u, 4);
  float fleck = vnoise_tiled(u * 6.0f, v * 48.0f, 6, 48, 13u);
  // The weights 0.35, 0.5 and 0.15 sum to 1, so t is a weighted average of the three layers.
  float t = 0.35f * rings + 0.5f * fine + 0.15f * fleck;
  Col light = rgb(216, 154, 90), dark = rgb(164, 102, 52);
  Col c = mix(dark, light, smooth(0.2f, 0.85f, t));
  // thin darker late-wood lines
  float line = std::pow(0.5f + 0.5f * std::sin(ring_phase + 1.2f), 18.0f);
  c = mix(c, rgb(128, 74, 34), 0.28f * line);
  // a soft sheen of the varnish
  float sheen = fbm_tiled(u * 1.0f, v * 1.0f, 1, 1, 14u, 2);
  // For a sheen between 0 and 1, this scales the brightness from 0.96 to 1.04.
  return scale(c, 0.96f + 0.08f * sheen);
}

// The seed gives each frame or plaque its own grain; seed + 7 keeps the fine layer independent of
// the warp.
Col walnut_at(float x, float y, uint32_t seed) {
  float warp = fbm(x / 90.0f, y / 30.0f, seed, 3);
  float rings = 0.5f + 0.5f * std::sin((y / 9.0f + warp * 5.0f));
  float fine = fbm(x / 60.0f, y / 2.5f, seed + 7, 3);
  float t = 0.5f * rings + 0.5f * fine;
  Col c = mix(rgb(58, 30, 14), rgb(112, 66, 34), smooth(0.2f, 0.85f, t));
  return c;
}

// The weights sum to 1. The fibre noise is stretched five times longer along y than along x.
Col baize_at(float x, float y) {
  float n = fbm(x / 3.0f, y / 3.0f, 21u, 2);
  float m = fbm(x / 70.0f, y / 70.0f, 22u, 3);
  float fib = vnoise(x / 1.2f, y / 6.0f, 23u);
  Col c = mix(rgb(18, 60, 35), rgb(32, 90, 54), 0.5f * n + 0.35f * m + 0.15f * fib);
  return c;
}

Col card_at(float x, float y) {
  float n = fbm(x / 2.0f, y / 2.0f, 31u, 2);
  float m = fbm(x / 120.0f, y / 120.0f, 32u, 3);
  Col c = mix(rgb(228, 214, 180), rgb(246, 237, 212), 0.35f * n + 0.65f * m);
  return c;
}

Img cell_hole(int cell) {
  // k scales a design drawn for 20-pixel cells. For cell 40, k = 2 and the hole radius R is 13.2.
  const float k = cell / 20.0f;
  const float cx = cell * 0.5f, cy = cell * 0.5f, R = 6.6f * k;
  return render(cell, cell, 4, [=](float x, float y) {
    // Dividing by k maps the cell back to 20 units, so the wood is one tile per cell at any size.
    Col w = wood_at(x / k, y / k);
    float dx = x - cx, dy = y - cy;
    float d = std::sqrt(dx * dx + dy * dy);
    // soft darkening around the opening
    float ao = 1.0f - 0.25f * smooth(R + 2.5f * k, R - 0.5f, d);
    w = scale(w, ao);
    // bright lip on the lower right of the rim, dark on the upper left
    float rim = smooth(1.3f * k, 0.0f, std::fabs(d - R));
    // side is the cosine of the angle to the lower-right diagonal. The 1e-4 keeps the centre pixel
    // from dividing by zero.
    float side = (dx + dy) / (d + 1e-4f) * 0.7071f;  // +1 at lower right
    if (side > 0) w = mix(w, rgb(240, 196, 140), rim * 0.45f * side);
    else w = mix(w, rgb(70, 38, 16), rim * 0.35f * -side);
    if (d >= R) return w;
    // inside the bowl: normal leans towards the centre
    float t = d / R;
    // The 0.05 floor keeps the normal's z positive near the rim, where 1 - t² falls to 0.
    V3 n = norm({-dx / R * 0.9f, -dy / R * 0.9f, std::sqrt(std::max(0.05f, 1 - t * t))});
    float lam = std::max(0.0f, dot(n, LIGHT));
    Col base = mix(rgb(72, 40, 18), rgb(150, 92, 46), t * 0.5f);
    Col c = scale(base, 0.45f + 0.75f * lam);
    // the rim's own shadow across the upper left of the bowl
    float sh = smooth(-0.2f, 0.9f, -(dx + dy) / R * 0.7071f) * smooth(0.2f, 0.95f, t);
    c = scale(c, 1.0f - 0.35f * sh);
    // Blends the bowl into the lip over the last 0.9k pixels before R, so the opening has a soft
    // edge.
    float edge = smooth(R - 0.9f * k, R, d);
    return mix(c, w, edge);
  });
}

Col marble(float dx, float dy, float R, Col body, Col deep, bool bright) {
  float t2 = (dx * dx + dy * dy) / (R * R);
  // Outside the disc this returns Col{}, whose alpha callers test to leave their own colour.
  if (t2 >= 1) return Col{};
  float z = std::sqrt(1 - t2);
  V3 n = {dx / R, dy / R, z};
  float lam = std::max(0.0f, dot(n, LIGHT));
  V3 h = norm({LIGHT.x, LIGHT.y, LIGHT.z + 1.0f});
  float specular = std::pow(std::max(0.0f, dot(n, h)), 60.0f);
  float broad = std::pow(std::max(0.0f, dot(n, h)), 8.0f);
  // light passing through the glass gathers on the far side
  float glow = smooth(0.2f, 0.95f, (dx + dy) / R * 0.7071f) * smooth(1.0f, 0.55f, std::sqrt(t2));
  float swirl = fbm(dx / R * 2.2f + 3.0f, dy / R * 2.2f, 41u, 3);
  Col c = mix(deep, body, 0.25f + 0.75f * lam);
  c = mix(c, mix(body, rgb(255, 120, 90), 0.5f), 0.45f * glow);
  c = scale(c, 0.9f + 0.2f * swirl);
  // 1 - z is 0 at the centre and rises towards the rim. At t2 = 0.75, z = 0.5 and fres = 0.125, so
  // the edge darkens towards deep.
  float fres = std::pow(1 - z, 3.0f);
  c = mix(c, deep, 0.5f * fres);
  c = add(c, rgb(255, 235, 225), broad * (bright ? 0.30f : 0.22f));
  c = mix(c, rgb(255, 255, 255), std::min(1.0f, specular * 1.6f));
  c.a = 1;
  return clamped(c);
}

Img cell_peg(int cell, bool selected) {
  const float k = cell / 20.0f;
  // The peg sits 0.3k up and left, and its radius of 7.4k exceeds the hole's 6.6k, so it covers
  // the opening.
  const float cx = cell * 0.5f - 0.3f * k, cy = cell * 0.5f - 0.3f * k, R = 7.4f * k;
  // The hole is rendered once and only sampled for each pixel.
  Img hole = cell_hole(cell);
  Col body = selected ? rgb(240, 70, 40) : pal::peg_red();
  Col deep = selected ? rgb(140, 20, 8) : rgb(84, 4, 10);
  return render(cell, cell, 4, [=](float x, float y) {
    Col c = hole.sample(x, y);
    float dx = x - cx, dy = y - cy;
    float d = std::sqrt(dx * dx + dy * dy);
    if (selected) {
      // golden halo ring in the wood
      float ring = smooth(1.6f * k, 0.3f * k, std::fabs(d - 8.7f * k));
      float haze = smooth(11.0f * k, 7.0f * k, d);
      c = mix(c, rgb(255, 220, 100), 0.55f * haze);
      c = mix(c, rgb(255, 238, 150), ring);
    }
    // soft shadow to the lower right
    float sx = x - (cx + 1.7f * k), sy = y - (cy + 1.9f * k);
    float sd = std::sqrt(sx * sx + sy * sy) - R;
    float shadow = 0.6f * smooth(2.6f * k, -1.0f * k, sd);
    c = scale(c, 1.0f - shadow);
    Col m = marble(dx, dy, R, body, deep, selected);
    if (m.a > 0) c = m;
    return c;
  });
}

// The width comes from the longest row, and shorter rows stay transparent on the right. For rows
// "o." and " *" with cell 20, the picture is 40×40.
Img board_picture(const char *const *rows, int nrows, int cell) {
  int ncols = 0;
  for (int r = 0; r < nrows; ++r) ncols = std::max(ncols, static_cast<int>(std::strlen(rows[r])));
  Img out(ncols * cell, nrows * cell);
  Img hole = cell_hole(cell), peg = cell_peg(cell, false), sel = cell_peg(cell, true);
  for (int r = 0; r < nrows; ++r)
    for (int c = 0; rows[r][c]; ++c) {
      const Img *t = nullptr;
      switch (rows[r][c]) {
        case '.': t = &hole; break;
        case 'o': t = &peg; break;
        case '*': t = &sel; break;
        // Spaces and any other character leave that cell transparent.
        default: break;
      }
      if (t) blit_over(out, *t, c * cell, r * cell);
    }
  return out;
}

}  // namespace gen
