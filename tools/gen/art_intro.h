// The intro's pictures.
#pragma once

#include "tools/gen/art.h"

namespace gen {

// The calm sky at dusk (i.gif).
Img intro_calm();
// The storm, frames 1..3 (i1.gif .. i3.gif): first strike, full flash, afterglow.
Img intro_storm(int frame);
// A bird flying left to right; wings 0 up, 1 level, 2 down. Transparent around.
Img bird(int wings);

}  // namespace gen
