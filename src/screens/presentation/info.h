// The instructions and credits screens.
#pragma once

#include "screenkit/next.h"

struct FrameRun;  // screenkit/frame.h: what the frames of a run share

Next run_instructions(FrameRun &frames);
Next run_credits(FrameRun &frames);
