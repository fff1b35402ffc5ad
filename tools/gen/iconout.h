// Writes the icon: PNG files for the desktop's icon theme, and the game's own
// file of icon pictures that the window hands to the desktop.
#pragma once

#include <string>
#include <vector>

#include "tools/gen/gfx.h"

namespace gen {

// An 8-bit RGBA PNG with straight alpha; throws std::runtime_error on failure.
void save_png(const std::string &path, const Img &img);

// The pictures one after another, each as its width, its height and then its
// pixels row by row, every number a 32-bit little-endian word and every pixel
// 0xAARRGGBB with straight alpha: the layout of the desktop's window icon
// property, so the game hands the words over as they are.
void save_icon_words(const std::string &path, const std::vector<Img> &pictures);

}  // namespace gen
