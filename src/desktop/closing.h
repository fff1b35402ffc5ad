// The game asked to end from outside: the window's close button, a signal,
// the window destroyed. Any thread may ask; the game's own thread notices
// at its next frame or wait (the frame skeleton, screenkit/frame.h) and ends.
#pragma once

void request_close();
bool close_requested();
