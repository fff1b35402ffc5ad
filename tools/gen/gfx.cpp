/*
 * Floating-point colour and image routines for the asset generator: straight-alpha compositing,
 * bilinear sampling, supersampled rendering of a shader, blurring, cropping, tinting and drop
 * shadows, plus hashed value noise and a rounded-rectangle distance. Img holds straight alpha, but
 * render and blur sum premultiplied values internally and divide by alpha at the end, so pixels
 * with no coverage come out as Col{}. The noise functions all go through hash01, so the same seed
 * and coordinates give the same value on every run.
 */
#include "tools/gen/gfx.h"

#include <algorithm>

namespace gen {

// Normalised once at static initialisation, so callers can dot it directly with unit normals.
const V3 LIGHT = norm({-0.55f, -0.65f, 0.75f});

Col over(Col t, Col b) {
  // Result alpha is the top's alpha plus whatever of the bottom still shows; top alpha 0.5 over an
  // opaque bottom gives 1.0, and the bottom colour gets weight kb = 0.5.
  float a = t.a + b.a * (1 - t.a);
  // Both inputs are essentially transparent, so this returns transparent black rather than
  // dividing by a near-zero alpha.
  if (a <= 1e-6f) return Col{};
  float kb = b.a * (1 - t.a);
  return {(t.r * t.a + b.r * kb) / a, (t.g * t.a + b.g * kb) / a, (t.b * t.a + b.b * kb) / a, a};
}

Col Img::sample(float x, float y) const {
  // Shifting by half a pixel puts integer coordinates on pixel centres; x = 3.5 becomes 3.0, so x0
  // = 3, fx = 0 and pixel 3 is returned unblended.
  x -= 0.5f;
  y -= 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto get = [&](int xi, int yi) {
    // Neighbours beyond the edge repeat the border pixel.
    xi = std::clamp(xi, 0, w - 1);
    yi = std::clamp(yi, 0, h - 1);
    return at(xi, yi);
  };
  Col a = mix(get(x0, y0), get(x0 + 1, y0), fx);
  Col c = mix(get(x0, y0 + 1), get(x0 + 1, y0 + 1), fx);
  return mix(a, c, fy);
}

Img render(int w, int h, int ss, const Shader &f) {
  Img out(w, h);
  // Samples sit at the centres of an ss x ss grid inside the pixel; with ss = 2 they fall at i +
  // 0.25 and i + 0.75.
  const float step = 1.0f / ss;
  const float n = static_cast<float>(ss * ss);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          Col c = f(i + (sx + 0.5f) * step, j + (sy + 0.5f) * step);
          // Colours are weighted by their alpha, so transparent samples add nothing to the colour
          // and do not darken soft edges.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      Col &o = out.at(i, j);
      // Colour is the alpha-weighted mean and alpha the plain mean over all ss*ss samples; a pixel
      // with no coverage keeps the Img default.
      if (a > 1e-6f) o = {r / a, g / a, b / a, a / n};
    }
  return out;
}

void blit_over(Img &dst, const Img &top, int x, int y) {
  for (int j = 0; j < top.h; ++j) {
    int dy = y + j;
    if (dy < 0 || dy >= dst.h) continue;
    for (int i = 0; i < top.w; ++i) {
      int dx = x + i;
      if (dx < 0 || dx >= dst.w) continue;
      const Col &t = top.at(i, j);
      if (t.a <= 0) continue;
      dst.at(dx, dy) = over(t, dst.at(dx, dy));
    }
  }
}

namespace {
void box_pass(std::vector<float> &v, int w, int h, int rad, bool horizontal) {
  // The running sum reads the original values, so results go to a separate buffer that is swapped
  // in at the end.
  std::vector<float> tmp(v.size());
  int len = horizontal ? w : h, lines = horizontal ? h : w;
  for (int l = 0; l < lines; ++l) {
    auto idx = [&](int k) { return horizontal ? l * w + k : k * w + l; };
    float acc = 0;
    // Primes the sum with the window centred on k = 0; clamped indices repeat the edge sample for
    // the part that hangs off the line.
    for (int k = -rad; k <= rad; ++k) acc += v[idx(std::clamp(k, 0, len - 1))];
    for (int k = 0; k < len; ++k) {
      tmp[idx(k)] = acc / (2 * rad + 1);
      // Slides the window one step: the sample entering at k + rad + 1 is added and the one
      // leaving at k - rad is dropped.
      acc += v[idx(std::clamp(k + rad + 1, 0, len - 1))] - v[idx(std::clamp(k - rad, 0, len - 1))];
    }
  }
  v.swap(tmp);
}
}  // namespace

Img blur(const Img &src, float radius) {
  // Three box passes of width 2*rad+1 approximate a Gaussian; radius 5 gives lround(2.94) = 3, and
  // any small radius still blurs by at least 1.
  int rad = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  size_t n = src.px.size();
  std::vector<float> ch[4];
  for (auto &c : ch) c.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const Col &c = src.px[k];
    // Premultiplied channels keep the colour of transparent pixels from bleeding into their
    // neighbours.
    ch[0][k] = c.r * c.a;
    ch[1][k] = c.g * c.a;
    ch[2][k] = c.b * c.a;
    ch[3][k] = c.a;
  }
  for (auto &c : ch)
    for (int pass = 0; pass < 3; ++pass) {
      box_pass(c, src.w, src.h, rad, true);
      box_pass(c, src.w, src.h, rad, false);
    }
  Img out(src.w, src.h);
  for (size_t k = 0; k < n; ++k) {
    float a = ch[3][k];
    // Dividing by the blurred alpha returns to straight alpha; pixels left with no alpha stay
    // Col{}.
    if (a > 1e-6f) out.px[k] = {ch[0][k] / a, ch[1][k] / a, ch[2][k] / a, a};
  }
  return out;
}

Img crop(const Img &src, int x, int y, int w, int h) {
  Img out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int sx = x + i, sy = y + j;
      // Source pixels outside the image leave the output transparent.
      if (sx >= 0 && sy >= 0 && sx < src.w && sy < src.h) out.at(i, j) = src.at(sx, sy);
    }
  return out;
}

Img tinted(const Img &src, Col c, float t, float alpha_k) {
  Img out = src;
  for (auto &p : out.px) {
    // Alpha is taken before the mix so the tint colour's alpha does not change coverage.
    float a = p.a * alpha_k;
    p = mix(p, c, t);
    p.a = a;
  }
  return out;
}

Img shadow_of(const Img &src, int pad, float radius, float opacity) {
  Img grown(src.w + 2 * pad, src.h + 2 * pad);
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) grown.at(i + pad, j + pad) = {0.02f, 0.03f, 0.02f, src.at(i, j).a * opacity};
  return blur(grown, radius);
}

float hash01(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The low 24 bits fit exactly in a float, and dividing by 2^24 keeps the result in [0, 1).
  return (h & 0xFFFFFF) / 16777216.0f;
}

namespace {
inline float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// A period of 0 or less means no wrapping, which is how vnoise gets untiled noise.
inline int wrap(int v, int p) { return p > 0 ? ((v % p) + p) % p : v; }

float lattice_noise(float x, float y, int px, int py, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // The quintic fade has zero slope and curvature at 0 and 1, so neighbouring cells join smoothly.
  float tx = fade(x - fx), ty = fade(y - fy);
  auto h = [&](int a, int b) {
    return hash01(static_cast<uint32_t>(wrap(a, px)), static_cast<uint32_t>(wrap(b, py)), seed);
  };
  float v00 = h(ix, iy), v10 = h(ix + 1, iy), v01 = h(ix, iy + 1), v11 = h(ix + 1, iy + 1);
  float a = v00 + (v10 - v00) * tx, b = v01 + (v11 - v01) * tx;
  return a + (b - a) * ty;
}
}  // namespace

float vnoise(float x, float y, uint32_t seed) { return lattice_noise(x, y, 0, 0, seed); }

float vnoise_tiled(float x, float y, int px, int py, uint32_t seed) { return lattice_noise(x, y, px, py, seed); }

float fbm(float x, float y, uint32_t seed, int octaves, float lacunarity, float gain) {
  float sum = 0, amp = 0.5f, norm_ = 0, f = 1;
  for (int o = 0; o < octaves; ++o) {
    // A different seed per octave keeps the layers from sharing the same lattice values.
    sum += amp * vnoise(x * f, y * f, seed + 1013u * o);
    norm_ += amp;
    amp *= gain;
    f *= lacunarity;
  }
  // Dividing by the summed amplitudes makes this a weighted mean of values in [0, 1).
  return sum / norm_;
}

float fbm_tiled(float x, float y, int px, int py, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm_ = 0;
  int f = 1;
  for (int o = 0; o < octaves; ++o) {
    // Scaling the period with the frequency keeps every octave repeating over the same x distance:
    // px = 4 at f = 2 wraps every 8 doubled cells, still 4 in x.
    sum += amp * vnoise_tiled(x * f, y * f, px * f, py * f, seed + 1013u * o);
    norm_ += amp;
    amp *= 0.5f;
    f *= 2;
  }
  return sum / norm_;
}

float sd_round_rect(float px, float py, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  // Half-extents shrink by r, giving the inner box whose r-inflation is the rounded rectangle.
  float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  float dx = std::fabs(px - cx) - hx, dy = std::fabs(py - cy) - hy;
  float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
  // Outside, the distance to the inner box; inside, minus the distance to the nearest side; both
  // less r. Box 0..10 with r = 2 at (5, 5): hx = 3, dx = dy = -3, so -3 - 2 = -5.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - r;
}

}  // namespace gen
