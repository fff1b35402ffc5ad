// Showing a finished frame in the window.
#pragma once

#include <allegro.h>

#include <vector>

#include "display/changes.h"

struct DisplayState;

// Shows a full-screen back buffer in the window as the sprite drawing would
// at (0, 0): where the frame holds the mask colour the window keeps what it
// showed. The picture goes where the window's view puts it (display/scale.h):
// at scale s each frame pixel is a block of s x s window pixels, centred in
// a larger window whose margin is painted a dark tone when the view changes;
// in a window smaller than the picture it is shrunk smoothly. Only the
// parts that changed since the frame already in the window are sent: a
// memory copy of the window's picture is kept for that, so an idle screen
// costs no drawing and a moving cursor a small rectangle.
// Throws std::bad_alloc when the memory it works in cannot be had: the
// window could show nothing.
void present(DisplayState &display, BITMAP *frame);
// The same for a frame that differs from the last one presented only within
// `areas`: only they are compared (the window, if it must be sent whole,
// is sent whole).
void present_areas(DisplayState &display, BITMAP *frame, const std::vector<FrameRect> &areas);

// Something other than present drew on `screen`: the window's picture is no
// longer known, and the next frame is sent whole.
void forget_shown_frame(DisplayState &display);

// The window shows the last frame presented as it was, where it was: false
// once it was forgotten, the window's screen or size changed, or the view.
bool window_shows_last_frame(const DisplayState &display);

// The rectangles the last present sent, in frame pixels: none when the
// window already showed the frame.
const std::vector<FrameRect> &last_sent(const DisplayState &display);
