// The window's title, as the desktop shows it.
#pragma once

inline constexpr const char WINDOW_TITLE[] = " Velm Game - Hoplar Game";
