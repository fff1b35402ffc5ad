// Where a test's high-score lists live: the txtfiles/ of its game folder
// (testenv::enter_fresh_folder), as the game keeps them when it is started
// in an unpacked game folder.
#pragma once

#include <string>

#include "assets/catalogue.h"

namespace testenv {

inline const std::string SCORES = "txtfiles/";

// The board's list in that folder.
inline std::string list_path(int board) { return score_path(SCORES, board); }

}  // namespace testenv
