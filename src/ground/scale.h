// The window's size on large desktops: the game always draws its 800x600
// picture, and the window shows it at a whole scale s (each picture pixel a
// block of s x s window pixels). Only the copy to the window and the mouse
// position read through the seam know about s.
#pragma once

// The largest window scale the game offers.
constexpr int MAX_SCALE = 4;

// The game's own picture, whatever the window's size.
constexpr int FRAME_W = 800;
constexpr int FRAME_H = 600;

// The window chosen at start-up fits within this share of the desktop.
constexpr int DESKTOP_SHARE_PERCENT = 90;

// The scale to open the window at: `requested` (1 to MAX_SCALE) when
// given, otherwise the largest whose window fits within DESKTOP_SHARE_PERCENT
// of a desktop_w x desktop_h desktop; 1 when none does or the desktop is
// unknown (0 or less).
int choose_scale(int desktop_w, int desktop_h, int requested);

// The scale of the window the game shows its frames in (1 until set).
void set_window_scale(int s);
int window_scale();

// A window coordinate as a coordinate of the game's picture at scale s,
// kept within 0 .. frame_size - 1.
int window_to_frame(int coord, int s, int frame_size);

// Opens the game's window (32-bit colour depth already set) at the scale
// choose_scale picks for this desktop and `requested`, trying smaller scales
// down to 1 when a mode cannot be set. Returns the scale the window opened
// at, and sets it as the window scale; 0 when no window could be opened.
int open_scaled_window(int requested);
