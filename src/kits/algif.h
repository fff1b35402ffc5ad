// GIF loader for Allegro bitmaps, over giflib.
#pragma once

#include <allegro.h>

// Loads the first image of a GIF87a/GIF89a file into a new bitmap of the
// current colour depth, of the GIF's logical screen size. Pixels of the
// transparent index become the mask colour (magenta at 15/16/24/32 bits).
// pal may be nullptr; when given, it receives the first image's colours.
// Pixels of the screen outside the image take the mask colour when the image
// has a transparent index, else the GIF's background colour.
// Returns nullptr for a missing, truncated or non-GIF file, a file without an
// image, or a picture wider or taller than 8192 pixels; never returns a partly
// decoded picture.
BITMAP *load_gif(const char *filename, RGB *pal);
