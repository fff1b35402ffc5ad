// The monitors of the desktop and the game window's place among them: the
// monitor it opens on, its size limits, full screen (the window manager's
// state, or the game's own where no window manager runs), and the window's
// size as the window manager makes it.
#pragma once

#include <vector>

struct Monitor {
  int x = 0, y = 0, w = 0, h = 0;
  bool primary = false;
  bool operator==(const Monitor &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// The monitor holding (px, py); else the primary one; else the first; an
// empty monitor (w = h = 0) when there are none.
Monitor pick_monitor(const std::vector<Monitor> &monitors, int px, int py);

// The monitors cut to a screen of that size now (a monitor the screen no
// longer reaches goes); the whole screen as one when none is left.
std::vector<Monitor> cut_to_screen(const std::vector<Monitor> &monitors, int screen_w, int screen_h);

// The largest width and the largest height among the monitors (the most a
// window can need), at least min_w x min_h.
void largest_monitor(const std::vector<Monitor> &monitors, int min_w, int min_h, int *w, int *h);

// What the desktop looks like before the window opens (a connection of its
// own, before the library's): the monitors (RandR's, or the whole screen as
// one), the one the window should open on (under the pointer, or the
// primary), and whether a window manager runs.
struct Desktop {
  std::vector<Monitor> monitors;
  Monitor start;
  bool window_manager = false;
};
Desktop look_at_desktop();
// Once the window is open: the connection look_at_desktop used is closed.
void done_looking_at_desktop();

// Once the window is open. The window gets its size (w x h) and its place:
// centred on the monitor with a window manager, at the monitor's corner
// without one (nothing else would place it). Its size limits are freed, so
// the window manager may maximise it, make it full screen or let the player
// resize it, from min_w x min_h up to max_w x max_h.
void place_window(const Monitor &on, int w, int h, int min_w, int min_h, int max_w, int max_h);

// The window's _NET_WM_NAME (UTF-8), _NET_WM_PID and WM_CLIENT_MACHINE, so a
// window manager can name it and offer to end it when it hangs.
void name_window_for_manager(const char *title);

// Full screen on the window's monitor, or back to the window: the window
// manager's full-screen state, or without a window manager the window moved
// over the monitor and back.
void set_full_screen(bool on);
bool full_screen();

// The monitor the window mostly stands on (the one it opened on when nothing
// better is known), at its size now.
Monitor window_monitor();

// Once a frame: when the screen's size has changed (RandR), a window full
// screen without a window manager is fitted to its monitor as it is now (a
// window manager does that itself).
void follow_screen_size();

// The library makes a larger screen by unmapping the window and mapping it
// again, after which the window manager has forgotten its state: it is kept
// before and given back after (full screen, maximised, and the place and
// size it had as a plain window, to go back to; the size limits too).
// Reading it also notes that place and size when the window is a plain one.
struct WindowState {
  bool full_screen = false, maximised_h = false, maximised_v = false;
  int x = 0, y = 0, w = 0, h = 0;
};
WindowState window_state();
void give_back_window_state(const WindowState &state);

// The window's size, as the window manager last made it (the library's
// input thread sees it change); false while nothing is known.
bool window_size(int *w, int *h);

// Where the pointer is in the window now (it may not have moved while the
// window did); false when it is on another screen.
bool pointer_in_window(int *x, int *y);
