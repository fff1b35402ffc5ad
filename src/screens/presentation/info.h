// The instructions and credits screens.
#pragma once

#include "screenkit/next.h"

Next run_instructions();
Next run_credits();
