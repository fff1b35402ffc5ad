// Screens composed from freshly made pictures, with the texts the screens
// draw, for looking at the artwork before the game runs it.
#pragma once

#include <map>
#include <string>

#include "tools/gen/gfx.h"
#include "tools/gen/text.h"

namespace gen {

// `shown` holds each picture as the game shows it, by file name ("red.gif")
// or datafile item ("item3"). Writes one BMP per screen into `dir`.
void write_previews(const std::string &dir, const std::map<std::string, Img> &shown, const Fonts &fonts);

}  // namespace gen
