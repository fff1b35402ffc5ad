// The one loop that runs the screens.
#pragma once

#include <string>

#include "screenkit/next.h"

// Runs screens from `first` until one ends the program; returns the exit
// status. The high-score lists are kept in `score_folder`.
int run_screens(Next first, const std::string &score_folder);
