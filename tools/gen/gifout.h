// Writes generator images as GIF89a files with giflib.
#pragma once

#include <string>

#include "tools/gen/gfx.h"

namespace gen {

struct GifOptions {
  bool transparent = false;  // pixels with alpha < 0.5 get the transparent index
  Col matte = rgb(0, 0, 0);  // what partly covered pixels are blended onto
  bool dither = true;        // Floyd-Steinberg when the colours must be reduced
};

// Writes the picture; throws std::runtime_error on failure.
void save_gif(const std::string &path, const Img &img, const GifOptions &opt);

}  // namespace gen
