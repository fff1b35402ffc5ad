// The intro: a sky at dusk, the storm's lightning frames and the birds.
#include "tools/gen/art_intro.h"

#include <algorithm>

namespace gen {

namespace {

constexpr int INTRO_W = 800, INTRO_H = 600;
constexpr float HORIZON = 452;

float sd_seg(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy));
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Height of the hills' silhouette at x (two ranges, the nearer darker).
float far_hills(float x) { return 440 - 34 * fbm(x / 260.0f, 0.5f, 201u, 4) - 10 * std::sin(x / 90.0f); }
float near_ground(float x) { return 505 - 46 * fbm(x / 180.0f, 3.5f, 202u, 4); }

// Trees on the near ridge, in groves: a trunk under a crown of three lobes.
bool in_tree(float x, float y) {
  const float cell = 15.0f;
  int c0 = static_cast<int>(std::floor(x / cell));
  for (int c = c0 - 1; c <= c0 + 1; ++c) {
    uint32_t cu = static_cast<uint32_t>(c + 1000);
    float grove = vnoise(c * cell / 140.0f, 1.0f, 204u);
    if (hash01(cu, 1u) > grove * 1.3f - 0.15f) continue;
    float xc = (c + 0.5f) * cell + (hash01(cu, 2u) - 0.5f) * 6;
    float r = 5.0f + 6.0f * hash01(cu, 3u);
    float base = near_ground(xc);
    float trunk = 4.0f + 5.0f * hash01(cu, 4u);
    float cy = base - trunk - r;
    if (std::fabs(x - xc) < 1.1f && y > cy && y < base + 2) return true;
    const float lobes[3][3] = {{0, 0, 1.0f}, {-0.55f, 0.35f, 0.7f}, {0.55f, 0.3f, 0.72f}};
    for (auto &l : lobes) {
      float dx = x - (xc + l[0] * r), dy = y - (cy + l[1] * r);
      if (dx * dx + dy * dy < (l[2] * r) * (l[2] * r)) return true;
    }
  }
  return false;
}

// Cloud density 0..1 at a point: flattened layered noise, thicker in bands.
float cloud_density(float x, float y, float heavy) {
  float n = fbm(x / 210.0f, y / 70.0f, 211u, 6);
  float band = std::exp(-std::pow((y - 150) / 120.0f, 2)) + 0.6f * std::exp(-std::pow((y - 330) / 70.0f, 2));
  float cover = 0.62f - 0.12f * band - 0.18f * heavy;
  return smooth(cover, cover + 0.22f, n);
}

// A bolt's path, and the box around each run of its segments, so that a
// point far from a run need not measure its segments.
constexpr size_t BOLT_RUN = 8;
struct Bolt {
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<std::pair<float, float>> pts;
  std::vector<Box> runs;  // runs[r] holds segments r * BOLT_RUN ... (r + 1) * BOLT_RUN - 1
};

// A jagged lightning path from (x, top) to (x_end, bottom), by midpoint displacement.
Bolt make_bolt(float x0, float y0, float x1, float y1, uint32_t seed, float rough) {
  std::vector<std::pair<float, float>> p = {{x0, y0}, {x1, y1}};
  float amp = (y1 - y0) * rough;
  for (int level = 0; level < 7; ++level) {
    std::vector<std::pair<float, float>> q;
    for (size_t k = 0; k + 1 < p.size(); ++k) {
      q.push_back(p[k]);
      float mx = (p[k].first + p[k + 1].first) / 2, my = (p[k].second + p[k + 1].second) / 2;
      mx += (hash01(seed, level, static_cast<uint32_t>(k)) - 0.5f) * amp;
      q.push_back({mx, my});
    }
    q.push_back(p.back());
    p.swap(q);
    amp *= 0.55f;
  }
  Bolt bolt{p, {}};
  for (size_t k = 0; k + 1 < p.size(); k += BOLT_RUN) {
    Bolt::Box box{p[k].first, p[k].second, p[k].first, p[k].second};
    for (size_t e = k + 1; e <= std::min(k + BOLT_RUN, p.size() - 1); ++e) {
      box.x0 = std::min(box.x0, p[e].first), box.x1 = std::max(box.x1, p[e].first);
      box.y0 = std::min(box.y0, p[e].second), box.y1 = std::max(box.y1, p[e].second);
    }
    bolt.runs.push_back(box);
  }
  return bolt;
}

// The run of segments nearest the last point measured: the next point, its
// neighbour, is most likely nearest it too.
struct NearestRun {
  size_t bolt = 0, run = 0;
};

// The distance from (x, y) to the nearest bolt. The run nearest the last
// point is measured first; then a run whose box is farther than the nearest
// segment found so far (by more than any rounding could make up) is passed
// over: the answer is the one every segment would give.
float bolt_distance(const std::vector<Bolt> &bolts, float x, float y, NearestRun &last) {
  float d = 1e9f;
  auto measure = [&](size_t bolt, size_t r) {
    const Bolt &b = bolts[bolt];
    size_t end = std::min((r + 1) * BOLT_RUN, b.pts.size() - 1);
    bool nearer = false;
    for (size_t k = r * BOLT_RUN; k < end; ++k) {
      float e = sd_seg(x, y, b.pts[k].first, b.pts[k].second, b.pts[k + 1].first, b.pts[k + 1].second);
      if (e < d) d = e, nearer = true;
    }
    if (nearer) last = {bolt, r};
  };
  if (last.bolt < bolts.size() && last.run < bolts[last.bolt].runs.size()) measure(last.bolt, last.run);
  const NearestRun first = last;
  for (size_t bolt = 0; bolt < bolts.size(); ++bolt)
    for (size_t r = 0; r < bolts[bolt].runs.size(); ++r) {
      if (bolt == first.bolt && r == first.run) continue;
      const Bolt::Box &box = bolts[bolt].runs[r];
      float out_x = std::max({box.x0 - x, x - box.x1, 0.0f}), out_y = std::max({box.y0 - y, y - box.y1, 0.0f});
      if (out_x * out_x + out_y * out_y > (d + 0.5f) * (d + 0.5f)) continue;
      measure(bolt, r);
    }
  return d;
}

// flash: 0 calm dusk; otherwise a storm frame lit by `flash` with the bolts shown.
Img sky(float storm, float flash, float bolt_glow, const std::vector<Bolt> &bolts, float fx, float fy) {
  NearestRun nearest_run;
  return render(INTRO_W, INTRO_H, 2, [&](float x, float y) {
    // sky gradient
    float t = clamp01(y / HORIZON);
    Col top = mix(rgb(18, 24, 64), rgb(20, 22, 34), storm);
    Col mid = mix(rgb(112, 66, 118), rgb(44, 44, 62), storm);
    Col low = mix(rgb(252, 156, 78), rgb(86, 78, 84), storm);
    Col c = t < 0.6f ? mix(top, mid, smooth(0.0f, 0.6f, t)) : mix(mid, low, smooth(0.6f, 1.0f, t));
    // the sun's afterglow
    float sg = std::exp(-(std::pow((x - 560) / 190.0f, 2) + std::pow((y - HORIZON) / 90.0f, 2)));
    c = add(c, rgb(255, 170, 90), 0.45f * sg * (1 - storm));
    // a few early stars
    if (storm < 0.5f && y < 220) {
      float s = hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7u);
      if (s > 0.9992f) c = mix(c, rgb(255, 250, 230), (1 - t * 2) * 0.8f);
    }
    // flash light
    float fl = flash * std::exp(-std::sqrt((x - fx) * (x - fx) + (y - fy) * (y - fy)) / 260.0f);
    c = add(c, rgb(180, 190, 255), 0.35f * fl);
    // clouds, lit from below by the sun (dusk) or from within (lightning)
    float d = cloud_density(x, y, storm);
    if (d > 0) {
      float under = cloud_density(x, y + 9, storm);
      float thick = clamp01(d - under * 0.6f + 0.4f);  // light where the cloud thins below
      Col dusk = mix(rgb(70, 44, 84), rgb(255, 150, 110), (1 - thick) * (0.4f + 0.6f * t));
      dusk = add(dusk, rgb(255, 120, 60), 0.35f * sg);
      Col stormy = mix(rgb(34, 34, 46), rgb(72, 72, 86), 1 - thick);
      Col cc = mix(dusk, stormy, storm);
      cc = add(cc, rgb(210, 215, 255), 0.9f * fl * (0.5f + 0.5f * (1 - thick)));
      c = mix(c, cc, d * (0.75f + 0.25f * storm));
    }
    // rain streaks in the storm
    if (storm > 0) {
      float r = vnoise(x / 1.3f + y * 0.25f, y / 40.0f, 221u);
      c = mix(c, rgb(150, 160, 190), storm * 0.18f * smooth(0.82f, 0.95f, r));
    }
    // the bolts
    if (!bolts.empty()) {
      float bd = bolt_distance(bolts, x, y, nearest_run);
      c = add(c, rgb(170, 180, 255), bolt_glow * 0.8f * std::exp(-bd / 14.0f));
      c = mix(c, rgb(250, 250, 255), bolt_glow * smooth(2.2f, 0.6f, bd));
    }
    // hills
    float fh = far_hills(x), nh = near_ground(x);
    if (y > fh) {
      Col hill = mix(rgb(58, 38, 72), rgb(34, 30, 46), storm);
      hill = add(hill, rgb(120, 130, 190), 0.25f * flash);
      c = mix(c, hill, smooth(fh, fh + 1.0f, y));
    }
    if (y > nh || in_tree(x, y)) {
      Col hill = mix(rgb(22, 16, 30), rgb(14, 14, 20), storm);
      hill = add(hill, rgb(80, 90, 140), 0.15f * flash);
      c = hill;
    }
    c.a = 1;
    return clamped(c);
  });
}

}  // namespace

Img intro_calm() { return sky(0, 0, 0, {}, 0, 0); }

Img intro_storm(int frame) {
  std::vector<Bolt> bolts;
  if (frame == 1) {
    bolts.push_back(make_bolt(500, 120, 470, 470, 301u, 0.35f));
    bolts.push_back(make_bolt(490, 250, 560, 380, 302u, 0.4f));
    return sky(0.85f, 1.6f, 1.0f, bolts, 500, 200);
  }
  if (frame == 2) {
    bolts.push_back(make_bolt(230, 90, 280, 490, 303u, 0.35f));
    bolts.push_back(make_bolt(250, 220, 160, 360, 304u, 0.45f));
    bolts.push_back(make_bolt(265, 300, 340, 420, 305u, 0.45f));
    return sky(0.9f, 2.2f, 1.0f, bolts, 240, 180);
  }
  bolts.push_back(make_bolt(230, 90, 280, 490, 303u, 0.35f));
  return sky(0.95f, 0.7f, 0.25f, bolts, 240, 180);
}

Img bird(int wings) {
  // wings: 0 raised, 1 spread in a gull's flat M, 2 lowered
  const int BW = 36, BH = 24;
  return render(BW, BH, 4, [wings](float x, float y) {
    // a small body leaning into the flight, head to the right (flying left to right)
    float ex = (x - 18.5f) / 5.5f, ey = (y - 12.5f) / 2.2f;
    float body = (std::sqrt(ex * ex + ey * ey) - 1.0f) * 2.2f;
    float head = std::sqrt((x - 24.0f) * (x - 24.0f) + (y - 11.4f) * (y - 11.4f)) - 1.9f;
    float beak = sd_seg(x, y, 25.5f, 11.3f, 28.0f, 11.8f) - 0.55f;
    float tail = sd_seg(x, y, 13.5f, 12.8f, 10.5f, 13.6f) - 1.0f;
    const float elbow[3] = {5.0f, 8.0f, 15.5f}, tip[3] = {1.5f, 12.5f, 21.0f};
    float ey_ = elbow[wings], ty = tip[wings];
    // left and right wings: thick at the shoulder, thin at the tip
    float l1 = sd_seg(x, y, 17.0f, 11.5f, 10.0f, ey_) - 1.6f;
    float l2 = sd_seg(x, y, 10.0f, ey_, 2.0f, ty) - 0.9f;
    float r1 = sd_seg(x, y, 20.0f, 11.5f, 26.0f, ey_) - 1.6f;
    float r2 = sd_seg(x, y, 26.0f, ey_, 34.0f, ty) - 0.9f;
    float sd = std::min({body, head, beak, tail, l1, l2, r1, r2});
    Col c = mix(rgb(34, 24, 40), rgb(18, 12, 22), clamp01((y - 6) / 12));
    return with_alpha(c, clamp01(0.5f - sd / 0.8f));
  });
}

}  // namespace gen
