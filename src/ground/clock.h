// The clock counters' timer callbacks. The seconds timer is the clock's only
// timer: each of its ticks counts a second in x and sets the minutes counter
// y to the whole minutes of x. So y counts the minutes since the clock was
// last reset, whatever moment that was, and never runs ahead of x.
#pragma once

constexpr int SECONDS_PER_MINUTE = 60;

// The seconds timer's callback: one second more, then inc_yy.
void inc_xx();
// The minutes counter follows the seconds counter: y = x / 60.
void inc_yy();

// Sets the clock to zero: the seconds first, so that a tick running at the
// same moment counts its minutes from the new seconds.
void reset_clock();

// The minutes a clock showing `seconds` (read from x) may count: y, but never
// more than those seconds hold. A reset that meets a tick half done can leave
// y at its old value until the next tick; this keeps it from showing.
int clock_minutes(int seconds);
