/*
 * Each timer tick adds a second to x and sets y to x's whole minutes; reset zeroes both.
 */
#include "ground/clock.h"

#include <allegro.h>

#include <algorithm>

#include "ground/globals.h"

void inc_xx() {
  x++;
  inc_yy();
}
END_OF_FUNCTION(inc_xx)

void inc_yy() { y = x.load() / SECONDS_PER_MINUTE; }
END_OF_FUNCTION(inc_yy)

void reset_clock() {
  x = 0;
  y = 0;
}

int clock_minutes(int seconds) { return std::min(y.load(), seconds / SECONDS_PER_MINUTE); }
