// The game window between frames: F11 switches full screen on and off, F10
// whole steps only (crisp pixels) or a picture that fills the window, and
// the picture follows the window's size as the window manager makes it
// (maximised, resized by hand, full screen by its own key or menu).
#pragma once

#include <functional>

struct DisplayState;

// The one point of a frame where the window may change, at its top (the
// frame skeleton calls it): follows a new window size, which changes the
// view the frame is shown in.
void follow_window(DisplayState &display);

// The window's keys, which the frame skeleton takes out of every screen's
// events: F11 switches full screen on or off, F10 whole steps only or a
// picture that fills the window.
void switch_full_screen(DisplayState &display);
void switch_whole_steps(DisplayState &display);

// Full screen on the monitor the window is on, or back to the window.
void go_full_screen(DisplayState &display, bool on);

// Called with the new state whenever the window goes full screen or back.
void on_full_screen_change(DisplayState &display, std::function<void(bool on)> hook);

// Whole steps only, or a picture that fills a larger window: the view is
// fitted anew to the window.
void use_whole_steps(DisplayState &display, bool on);

// Called with the new choice whenever F10 changes it.
void on_whole_steps_change(DisplayState &display, std::function<void(bool on)> hook);
