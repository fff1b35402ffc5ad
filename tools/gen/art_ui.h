// Interface pieces: buttons, cursor, clock, bullets, pad, plaques.
#pragma once

#include "tools/gen/art.h"
#include "tools/gen/text.h"

namespace gen {

// Lacquered wood of the buttons at a point, for a button `h` pixels high.
Col lacquer_at(float x, float y, float h, uint32_t seed);
// A w x h button: lacquered body, brass rim, centred cream label; the box is
// fully covered, its corners and shadow blended onto `matte`.
Img button_face(int w, int h, const TextMask *label, Col matte, uint32_t seed);
// The mouse arrow, tip at pixel (0, 0), transparent around.
Img cursor_arrow();
// Clock digit 0..9 (18 x 28) and the separator between fields (8 x 28).
Img clock_digit(int d);
Img clock_separator();
// Gold star bullet, 14 x 14, transparent around.
Img star_bullet();
// Writing slip for the name entry, and the caret's two phases.
Img name_pad(int w, int h);
Img caret(bool dark);
// Brushed brass plate with two screws, corners blended onto `matte`.
Img brass_plate(int w, int h, Col matte);
// Text stamped into brass: dark letters with a light lower-right edge.
void engrave(Img &dst, const TextMask &m, float cx, float cy, Col ink);

}  // namespace gen
