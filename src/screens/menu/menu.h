// The main menu: the board names on the background, four buttons below.
#pragma once

#include "screenkit/next.h"

struct FrameRun;  // screenkit/frame.h: what the frames of a run share

Next run_main_menu(FrameRun &frames);
