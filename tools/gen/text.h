// Text in pictures, drawn with the game's own text kit.
#pragma once

#include <string>

#include "kits/alfont.h"
#include "tools/gen/gfx.h"

namespace gen {

// The fonts the pictures use: the main (bold sans) and the handwriting face.
struct Fonts {
  ALFONT_FONT *main = nullptr;
  ALFONT_FONT *hand = nullptr;
};
// Loads both from the game folder's images/; throws when one is missing.
Fonts load_fonts(const std::string &images_dir);

// Coverage of a text as the kit draws it at (x, y) = (0, 0), with its ink box.
struct TextMask {
  int w = 0, h = 0;             // mask size
  int ox = 0, oy = 0;           // mask pixel (ox, oy) is the kit's (0, 0)
  int ink_x0 = 0, ink_y0 = 0;   // ink box, in the kit's coordinates (inclusive)
  int ink_x1 = -1, ink_y1 = -1;
  std::vector<float> a;
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : a[y * w + x]; }
};
TextMask text_mask(ALFONT_FONT *f, int size, const std::string &s);

struct TextStyle {
  Shader fill;                     // colour of the letters at a picture point
  Col shadow = rgb(0, 0, 0, 0.0f); // drop shadow colour; alpha 0 = none
  float shadow_dx = 1.5f, shadow_dy = 1.5f, shadow_blur = 1.5f;
  Col outline = rgb(0, 0, 0, 0.0f);  // one-pixel outline; alpha 0 = none
};
// Draws the text with the kit's top-left corner at (x, y).
void draw_text(Img &dst, const TextMask &m, int x, int y, const TextStyle &st);
// Draws it so that its ink box is centred on (cx, cy); returns the kit's (x, y).
std::pair<int, int> draw_text_centred(Img &dst, const TextMask &m, float cx, float cy, const TextStyle &st);

// A flat-colour fill.
inline Shader solid(Col c) {
  return [c](float, float) { return c; };
}
// Vertical gradient from `top` at y0 to `bottom` at y1.
inline Shader vgrad(Col top, Col bottom, float y0, float y1) {
  return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

}  // namespace gen
