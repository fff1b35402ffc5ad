// Showing a finished frame.
#pragma once

#include <allegro.h>

// Copies a full-screen back buffer to `screen` at (0, 0) with the sprite
// drawing. A frame that is already on the screen pixel for pixel is not sent
// again: an idle screen would otherwise make the display redraw the whole
// window some 60 times a second for nothing.
void present(BITMAP *frame);

// True when `frame` and the top-left of `shown` hold the same 32-bit pixels.
bool already_shown(BITMAP *frame, BITMAP *shown);
