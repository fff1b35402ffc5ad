// The maker of a puzzle's table of winnable positions (src/screens/play/winnable_table.h), for the game files.
#pragma once

#include <string>

#include "screens/play/rules.h"

// The table of winnable positions of a puzzle from `opening` (its board the
// grid's cells that are not OFF_BOARD), the bytes of the file the game files
// keep it in. Empty when there can be none: a board of no cell or of more
// than 64.
std::string make_winnable_table(const Grid &opening);
