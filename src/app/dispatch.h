// The one loop that runs the screens.
#pragma once

#include "screenkit/next.h"

// Runs screens from `first` until one ends the program; returns the exit status.
int run_screens(Next first);
