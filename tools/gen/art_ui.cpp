// Buttons, cursor, clock digits, bullets, the name pad and small plaques.
#include <algorithm>
#include <cstring>

#include "tools/gen/art_ui.h"

namespace gen {

namespace {

float sd_segment(float px, float py, float ax, float ay, float bx, float by) {
  // t is the projection of p onto the segment, clamped to 0..1, so points beyond an end measure to
  // that end and the shape gets round caps. The result is never negative.
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy));
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a polygon (negative inside).
float sd_polygon(float px, float py, const float (*pts)[2], int n) {
  float d = 1e9f;
  bool inside = false;
  // Keeps the least distance to any edge and toggles inside on each edge that a ray from p towards
  // +x crosses (even-odd rule). The first test skips horizontal edges, so the division never has a
  // zero denominator.
  for (int i = 0, j = n - 1; i < n; j = i++) {
    d = std::min(d, sd_segment(px, py, pts[j][0], pts[j][1], pts[i][0], pts[i][1]));
    if (((pts[i][1] > py) != (pts[j][1] > py)) &&
        (px < (pts[j][0] - pts[i][0]) * (py - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0]))
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

Col lacquer_at(float x, float y, float h, uint32_t seed) {
  // The grain is sampled at 2.2 times the vertical scale, which squeezes it vertically. It is laid
  // at 35 percent over a red-brown gradient running down the button's height.
  Col grain = walnut_at(x * 1.0f, y * 2.2f, seed);
  Col top = rgb(146, 70, 38), bottom = rgb(70, 28, 14);
  Col c = mix(top, bottom, clamp01(y / h));
  return mix(c, grain, 0.35f);
}

Img button_face(int w, int h, const TextMask *label, Col matte, uint32_t seed) {
  // The corner radius is at most 6, and less on short buttons: for h = 20 it is 4.4.
  const float r = std::min(6.0f, h * 0.22f);
  // The right and bottom edges stop 1.5 pixels short, so the shadow shifted by 1.5 stays within
  // the box.
  const float x0 = 0.5f, y0 = 0.5f, x1 = w - 1.5f, y1 = h - 1.5f;
  Img face = render(w, h, 4, [=](float x, float y) {
    Col c = with_alpha(matte, 1.0f);
    // soft shadow towards the lower right, kept inside the box
    float ssd = sd_round_rect(x, y, x0 + 1.5f, y0 + 1.5f, x1 + 1.5f, y1 + 1.5f, r);
    c = scale(c, 1.0f - 0.55f * smooth(1.5f, -1.0f, ssd));
    float sd = sd_round_rect(x, y, x0, y0, x1, y1, r);
    // Outside the button, the matte with its shadow is returned, which keeps the whole box opaque.
    if (sd > 0.8f) return c;
    // brass rim
    float ty = clamp01((y - y0) / (y1 - y0));
    Col rim = mix(rgb(250, 218, 140), rgb(132, 92, 36), ty);
    // lacquered body with a bevel
    float inner = sd + 1.6f;  // distance inside the rim
    Col body = lacquer_at(x, y, static_cast<float>(h), seed);
    float gloss = smooth(0.55f, 0.0f, ty) * 0.22f;
    body = mix(body, rgb(255, 210, 170), gloss);
    // The highlight line runs 2.2 pixels below the top edge and fades out within 3 pixels of each
    // side.
    float hl = smooth(1.2f, 0.0f, std::fabs(y - (y0 + 2.2f))) * smooth(0, 3, x - x0) * smooth(0, 3, x1 - x);
    body = mix(body, rgb(255, 226, 190), 0.35f * hl);
    Col out = inner > 0.0f ? rim : body;
    if (inner > -0.6f && inner <= 0.0f) out = mix(body, rim, (inner + 0.6f) / 0.6f);
    // Shifting the ramp by 0.3 puts the edge slightly outside the outline, so the rim reads a
    // little bolder.
    float cov = clamp01(0.5f - (sd - 0.3f) / 0.8f);
    return over(with_alpha(out, cov), c);
  });
  if (label) {
    TextStyle st;
    st.fill = vgrad(rgb(255, 246, 220), rgb(232, 206, 150), h * 0.3f, h * 0.75f);
    st.shadow = rgb(20, 6, 0, 0.9f);
    st.shadow_dx = 1;
    st.shadow_dy = 1;
    st.shadow_blur = 0.8f;
    draw_text_centred(face, *label, (w - 1) / 2.0f, (h - 1) / 2.0f, st);
  }
  return face;
}

Img cursor_arrow() {
  static const float pts[][2] = {{1.3f, 1.3f}, {1.3f, 17.5f}, {5.2f, 13.8f}, {8.2f, 20.6f}, {11.0f, 19.4f},
                                 {8.1f, 12.7f}, {13.4f, 12.7f}};
  Img a = render(16, 23, 4, [](float x, float y) {
    float sd = sd_polygon(x, y, pts, 7);
    // The alpha clamp01(1.3 - sd) is 1 for sd up to 0.3 and 0 at 1.3. The fill turns into the dark
    // edge between sd -0.6 and -0.2.
    if (sd > 1.3f) return Col{};
    Col fill = mix(rgb(255, 252, 240), rgb(226, 210, 170), clamp01(y / 20.0f));
    Col edge = rgb(28, 16, 6);
    Col c = sd < -0.2f ? fill : edge;
    if (sd >= -0.6f && sd < -0.2f) c = mix(fill, edge, (sd + 0.6f) / 0.4f);
    return with_alpha(c, clamp01(1.3f - sd));
  });
  // The polygon's tip sits at (1.3, 1.3), which would otherwise leave pixel (0, 0) nearly
  // transparent.
  a.at(0, 0) = rgb(28, 16, 6);  // the hot spot: the tip is the top-left pixel
  return a;
}

namespace {
// Seven-segment geometry in an 18 x 28 tile, slightly slanted.
struct Seg {
  float ax, ay, bx, by;
};
const Seg SEGS[7] = {
    {6.0f, 4.6f, 12.0f, 4.6f},    // a top
    {13.4f, 6.0f, 13.4f, 12.6f},  // b upper right
    {13.4f, 15.4f, 13.4f, 22.0f}, // c lower right
    {6.0f, 23.4f, 12.0f, 23.4f},  // d bottom
    {4.6f, 15.4f, 4.6f, 22.0f},   // e lower left
    {4.6f, 6.0f, 4.6f, 12.6f},    // f upper left
    {6.0f, 14.0f, 12.0f, 14.0f},  // g middle
};
// d must be 0..9 because it indexes this table directly. Letter 'a' + k selects SEGS[k].
const char *DIGIT_SEGS[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

Col tile_bg(float x, float y, float w, float h) {
  Col c = mix(rgb(34, 24, 18), rgb(14, 9, 6), clamp01(y / h));
  float sd = sd_round_rect(x, y, 0, 0, w, h, 2.5f);
  // brass bezel
  float bez = smooth(-1.6f, -0.6f, sd);
  Col brass = mix(rgb(236, 196, 110), rgb(120, 84, 32), clamp01(y / h));
  c = mix(c, brass, bez);
  // glass reflection on the upper half
  float glass = smooth(h * 0.5f, h * 0.1f, y) * 0.10f * (1 - bez);
  c = mix(c, rgb(255, 240, 220), glass);
  return c;
}

Col lit_colour(float sd, bool lit) {
  Col on = rgb(255, 178, 64), off = rgb(58, 38, 26);
  if (!lit) return with_alpha(off, clamp01(0.5f - sd / 0.7f));
  Col core = mix(on, rgb(255, 236, 180), smooth(0.2f, -1.2f, sd));
  return with_alpha(core, clamp01(0.5f - sd / 0.7f));
}
}  // namespace

Img clock_digit(int d) {
  const int W = 18, H = 28;
  const char *on = DIGIT_SEGS[d];
  return render(W, H, 4, [on](float x, float y) {
    Col c = tile_bg(x, y, W, H);
    // The sample moves right below row 14 and left above it, so the digit leans forward. The top
    // segment shows about 0.9 pixel right of its listed position, the bottom one about 0.9 pixel
    // left.
    float sx = x + (y - 14.0f) * 0.10f;  // slant
    float glow = 0;
    for (int k = 0; k < 7; ++k) {
      const Seg &s = SEGS[k];
      // Each segment is a capsule of radius 1.25 around its line. Unlit segments are still drawn
      // in a dim colour.
      float sd = sd_segment(sx, y, s.ax, s.ay, s.bx, s.by) - 1.25f;
      bool lit = std::strchr(on, 'a' + k) != nullptr;
      c = over(lit_colour(sd, lit), c);
      // The glow is 1 on a lit segment and falls off exponentially outside it. The orange added
      // from it can push channels past 1, hence clamped.
      if (lit) glow = std::max(glow, std::exp(-std::max(0.0f, sd) / 1.6f));
    }
    c = add(c, rgb(255, 140, 40), 0.22f * glow);
    return clamped(c);
  });
}

Img clock_separator() {
  // Two brass studs between the digit tiles, on a transparent surround.
  return render(8, 28, 4, [](float x, float y) {
    Col c{};
    for (float cy : {10.5f, 18.5f}) {
      float dx = x - 4.0f, dy = y - cy;
      float d = std::sqrt(dx * dx + dy * dy);
      // Each stud's shadow is the same disc offset by (0.7, 0.8).
      float sh = std::sqrt((dx - 0.7f) * (dx - 0.7f) + (dy - 0.8f) * (dy - 0.8f));
      c = over(with_alpha(rgb(60, 40, 20), 0.6f * clamp01(2.6f - sh)), c);
      if (d < 2.6f) {
        // Brightness falls along dx + dy, so each stud is lit from the top left.
        float lit = clamp01(0.5f - (dx + dy) / 4.0f);
        Col stud = mix(rgb(120, 70, 24), rgb(255, 214, 120), lit);
        c = over(with_alpha(stud, clamp01(2.4f - d)), c);
      }
    }
    return c;
  });
}

Img star_bullet() {
  float pts[10][2];
  for (int k = 0; k < 10; ++k) {
    // Ten vertices at 36-degree steps from straight up, alternating outer radius 6.6 and inner
    // radius 2.8, around (7, 7.4).
    float ang = -3.14159265f / 2 + k * 3.14159265f / 5;
    float rad = (k % 2 == 0) ? 6.6f : 2.8f;
    pts[k][0] = 7.0f + rad * std::cos(ang);
    pts[k][1] = 7.4f + rad * std::sin(ang);
  }
  return render(14, 14, 4, [&pts](float x, float y) {
    float sd = sd_polygon(x, y, pts, 10);
    // shadow
    float sdsh = sd_polygon(x - 0.9f, y - 0.9f, pts, 10);
    Col c = with_alpha(rgb(0, 0, 0), 0.5f * smooth(1.0f, -0.5f, sdsh));
    if (sd > 0.6f) return c;
    // facets lit from the top left: brighter on the side facing the light
    float dx = x - 7.0f, dy = y - 7.4f;
    float ang = std::atan2(dy, dx);
    // The facet factor peaks where the angle is -2.3 rad. With y pointing down, that is towards
    // the top left.
    float facet = 0.5f + 0.5f * std::cos(ang + 2.3f);
    Col gold = mix(rgb(150, 98, 20), rgb(255, 222, 110), facet);
    gold = mix(gold, rgb(255, 250, 210), smooth(2.0f, 0.0f, std::sqrt(dx * dx + dy * dy)) * 0.5f);
    return over(with_alpha(gold, clamp01(0.5f - sd / 0.8f)), c);
  });
}

Img name_pad(int w, int h) {
  return render(w, h, 2, [w, h](float x, float y) {
    Col c = pal::card();
    float sd = sd_round_rect(x, y, 0.5f, 0.5f, w - 1.5f, h - 1.5f, 4.0f);
    float shsd = sd_round_rect(x, y, 1.5f, 2.0f, w - 0.5f, h - 0.3f, 4.0f);
    // The slip's shadow is its rectangle moved about 1 to 2 pixels down and right, blended onto
    // the card colour outside the slip.
    c = scale(c, 1.0f - 0.35f * smooth(1.5f, -1.0f, shsd));
    if (sd > 0.7f) return c;
    float n = fbm(x / 1.5f, y / 1.5f, 61u, 2), m = fbm(x / 60.0f, y / 30.0f, 62u, 3);
    Col paper = mix(rgb(250, 246, 232), rgb(255, 253, 244), 0.4f * n + 0.6f * m);
    // faint blue rules and a red margin, like a page of a score book
    float rule = smooth(0.9f, 0.2f, std::fabs(y - 52.5f)) + smooth(0.9f, 0.2f, std::fabs(y - 22.5f)) * 0.5f;
    paper = mix(paper, rgb(120, 160, 210), 0.55f * rule);
    float margin = smooth(0.9f, 0.2f, std::fabs(x - 84.5f)) + smooth(0.9f, 0.2f, std::fabs(x - 87.5f));
    paper = mix(paper, rgb(220, 90, 90), 0.6f * clamp01(margin));
    // darker edge
    paper = scale(paper, 1.0f - 0.12f * smooth(-3.0f, 0.0f, sd));
    return over(with_alpha(paper, clamp01(0.5f - sd / 0.8f)), c);
  });
}

Img caret(bool dark) {
  // The two calls give the blinking caret's phases: ink, or a faded brown, on paper colour.
  Col ink = dark ? pal::ink() : rgb(176, 150, 116);
  return render(16, 4, 4, [ink](float x, float y) {
    Col c = rgb(252, 249, 238);
    float sd = sd_round_rect(x, y, 0.5f, 0.5f, 15.5f, 3.3f, 1.2f);
    return over(with_alpha(ink, clamp01(0.5f - sd / 0.8f)), c);
  });
}

Img brass_plate(int w, int h, Col matte) {
  return render(w, h, 4, [=](float x, float y) {
    Col c = with_alpha(matte, 1.0f);
    float shsd = sd_round_rect(x, y, 1.5f, 1.5f, w - 0.3f, h - 0.3f, 4.0f);
    c = scale(c, 1.0f - 0.5f * smooth(1.5f, -1.0f, shsd));
    float sd = sd_round_rect(x, y, 0.5f, 0.5f, w - 1.5f, h - 1.5f, 4.0f);
    if (sd > 0.7f) return c;
    // The noise is stretched 50 times more along x than along y, giving horizontal brushing
    // streaks.
    float brushed = fbm(x / 40.0f, y / 0.8f, 71u, 3);
    float ty = clamp01(y / h);
    Col b = mix(rgb(246, 210, 126), rgb(168, 124, 50), ty);
    b = scale(b, 0.92f + 0.14f * brushed);
    float bevel = smooth(-2.2f, -0.6f, sd);
    float side = (y < h * 0.5f) ? 1.0f : -1.0f;
    b = side > 0 ? mix(b, rgb(255, 246, 200), 0.5f * bevel) : mix(b, rgb(96, 64, 20), 0.5f * bevel);
    // two screws
    for (float sx : {5.5f, w - 6.5f}) {
      float d = std::sqrt((x - sx) * (x - sx) + (y - h * 0.5f) * (y - h * 0.5f));
      if (d < 2.2f) {
        Col screw = mix(rgb(250, 226, 160), rgb(110, 76, 30), clamp01((x - sx + y - h * 0.5f) / 4 + 0.5f));
        if (std::fabs((x - sx) - (y - h * 0.5f)) < 0.45f) screw = rgb(80, 54, 20);
        b = mix(b, screw, clamp01(2.2f - d));
      }
    }
    return over(with_alpha(b, clamp01(0.5f - sd / 0.8f)), c);
  });
}

void engrave(Img &dst, const TextMask &m, float cx, float cy, Col ink) {
  TextStyle st;
  st.fill = solid(ink);
  // A light copy offset by one pixel down and right, with no blur, makes the dark letters look
  // pressed into the metal.
  st.shadow = rgb(255, 250, 220, 0.7f);
  st.shadow_dx = 1;
  st.shadow_dy = 1;
  st.shadow_blur = 0;
  draw_text_centred(dst, m, cx, cy, st);
}

}  // namespace gen
