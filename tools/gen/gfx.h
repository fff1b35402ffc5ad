// Small floating-point raster toolkit for the asset generator: colours,
// images, seeded noise, supersampled shading and compositing.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace gen {

struct Col {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

inline Col rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
inline Col with_alpha(Col c, float a) { c.a = a; return c; }
inline Col mix(Col p, Col q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
inline Col scale(Col c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Col add(Col c, Col d, float k = 1.0f) { return {c.r + d.r * k, c.g + d.g * k, c.b + d.b * k, c.a}; }
// Porter-Duff "over": top over bottom.
Col over(Col top, Col bottom);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The colour with each channel clamped to 0..1 (alpha kept).
inline Col clamped(Col c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), c.a}; }
inline float smooth(float e0, float e1, float v) {
  float t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

struct Img {
  int w = 0, h = 0;
  std::vector<Col> px;
  Img() = default;
  Img(int w_, int h_, Col fill = Col{}) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
  Col &at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Col &at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  Col sample(float x, float y) const;  // bilinear, clamped at the borders
};

// A shader gives the colour at a point in output-pixel coordinates
// (pixel (i, j) covers [i, i+1) x [j, j+1)).
using Shader = std::function<Col(float, float)>;

// Renders w x h pixels, averaging ss x ss samples per pixel (premultiplied).
Img render(int w, int h, int ss, const Shader &f);
// Draws `top` over `dst` with its top-left corner at (x, y).
void blit_over(Img &dst, const Img &top, int x, int y);
// Gaussian-like blur (three box passes) of every channel, premultiplied.
Img blur(const Img &src, float radius);
// Copy of a rectangle.
Img crop(const Img &src, int x, int y, int w, int h);
// Multiplies every pixel's alpha by `k`, and tints it towards colour c by t.
Img tinted(const Img &src, Col c, float t, float alpha_k);
// Upper-left shifted, blurred, darkened silhouette of `src` (for drop shadows),
// grown by `pad` on every side; (pad, pad) of the result is (0, 0) of src.
Img shadow_of(const Img &src, int pad, float radius, float opacity);

// Seeded value noise and fractal sums. Coordinates in noise cells.
float vnoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves, float lacunarity = 2.0f, float gain = 0.5f);
// Value noise that repeats every px cells along x and py cells along y.
float vnoise_tiled(float x, float y, int px, int py, uint32_t seed);
float fbm_tiled(float x, float y, int px, int py, uint32_t seed, int octaves);
// Hash to [0, 1).
float hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);

// Signed distance to a rounded rectangle [x0, x1] x [y0, y1] with corner radius r
// (negative inside).
float sd_round_rect(float px, float py, float x0, float y0, float x1, float y1, float r);
// Coverage 0..1 from a signed distance with a soft edge of width `soft` pixels.
inline float cover(float sd, float soft = 0.0f) {
  if (soft <= 0) return sd <= 0 ? 1.0f : 0.0f;
  return clamp01(0.5f - sd / soft);
}

// Light direction: from the top left, towards the viewer.
struct V3 {
  float x, y, z;
};
inline V3 norm(V3 v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
extern const V3 LIGHT;  // unit vector pointing at the light

}  // namespace gen
