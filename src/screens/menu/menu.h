// The main menu: the board names on the background, four buttons below.
#pragma once

#include "screenkit/next.h"

Next run_main_menu();
