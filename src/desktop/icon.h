// The window's icon pictures, as the game folder holds them.
#pragma once

#include <vector>

// Pictures one after another, each its width, its height and its pixels row
// by row (0xAARRGGBB), all 32-bit little-endian words.
constexpr const char *WINDOW_ICON_FILE = "images/icon.argb";

// The largest picture side and file the game accepts.
constexpr unsigned long MAX_ICON_SIDE = 512;
constexpr long MAX_ICON_FILE_BYTES = 4L << 20;

// The file's words, ready for the window's icon property (one word to a
// long, as Xlib wants 32-bit properties), after checking that they make whole
// pictures of sane sizes. Empty when the file is missing, is not a regular
// file, or is damaged in any way: the game then simply has no icon.
std::vector<unsigned long> read_window_icon(const char *path);
