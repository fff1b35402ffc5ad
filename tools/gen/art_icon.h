// The game's icon: the peg board of data/hoplar.svg (a rounded wooden board
// with three empty holes and one red marble), drawn at any size.
#pragma once

#include "tools/gen/gfx.h"

namespace gen {

// The icon at `size` x `size` pixels, on transparency, anti-aliased.
Img game_icon(int size);

}  // namespace gen
