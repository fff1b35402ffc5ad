// The game window between frames: F11 switches full screen on and off, and
// the picture follows the window's size as the window manager makes it
// (maximised, resized by hand, full screen by its own key or menu).
#pragma once

// The one point of a frame where the window may change, at its top (the
// frame skeleton calls it): ends the game (WindowClosed) once it is asked to
// end, acts on F11 presses and follows a new window size, which changes the
// view the frame is shown in.
void between_frames();
// The same without the check for the end.
void follow_window();

// Full screen on the monitor the window is on, or back to the window.
void go_full_screen(bool on);

// Called with the new state whenever the window goes full screen or back.
void on_full_screen_change(void (*hook)(bool on));
