// The game clock: the seconds since the board was opened, counted by one
// timer a second. Each tick counts a second and sets the minutes counter to
// the whole minutes of the seconds, so the minutes count from whatever
// moment the clock was last reset and never run ahead of the seconds. The
// counters are the clock's own; the screens read them through here.
#pragma once

constexpr int SECONDS_PER_MINUTE = 60;

// Start-up: the timer that ticks the clock once a second (the library's
// timer must be installed).
void start_clock_timer();

// The timer's tick: one second more, then the minutes follow.
void tick_clock_second();
// The minutes counter follows the seconds counter: minutes = seconds / 60.
void follow_clock_minutes();

// Sets the clock to zero, running: the seconds first, so that a tick running
// at the same moment counts its minutes from the new seconds.
void reset_clock();

// Stops the clock (a paused game) or lets it run on: while stopped, its
// ticks count nothing.
void stop_clock(bool stopped);

// The seconds counted since the last reset.
int clock_seconds();
// Sets the seconds counter (a test's clock at a chosen time); the minutes
// follow at the next tick.
void set_clock_seconds(int seconds);

// The minutes a clock showing `seconds` (read from clock_seconds) may
// count: the minutes counter, but never more than those seconds hold. A
// reset that meets a tick half done can leave the minutes counter at its
// old value until the next tick; this keeps it from showing.
int clock_minutes(int seconds);
