// The instructions and credits screens.
#pragma once

#include "ground/next.h"

// 1: the instructions; anything else: the credits.
Next show_ins(int mode);
