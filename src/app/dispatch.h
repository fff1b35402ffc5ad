// The one loop that runs the screens.
#pragma once

#include <string>

#include "screenkit/next.h"

struct FrameRun;  // screenkit/frame.h: what the frames of a run share

// Runs screens from `first` until one ends the program; returns the exit
// status. The high-score lists are kept in `score_folder`.
int run_screens(FrameRun &frames, Next first, const std::string &score_folder);
