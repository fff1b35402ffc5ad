// The main menu: board names on the background, four buttons below.
#pragma once

#include "ground/next.h"

Next intro1();
