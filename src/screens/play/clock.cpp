// The game clock, counted by one timer a second.
#include "screens/play/clock.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int SECOND_MS = 1000;

// Advanced by the library's timer (install_int: its callback carries no
// state, so the counters are here, in the one place it reaches) and reset
// by the game's thread: atomic, so a reset is never lost to an increment
// running at the same moment.
std::atomic<int> seconds_counter{0};
std::atomic<int> minutes_counter{0};
std::atomic<bool> clock_stopped{false};

}  // namespace

void tick_clock_second() {
  if (clock_stopped.load()) return;
  seconds_counter++;
  follow_clock_minutes();
}
END_OF_FUNCTION(tick_clock_second)

void follow_clock_minutes() { minutes_counter = seconds_counter.load() / SECONDS_PER_MINUTE; }
END_OF_FUNCTION(follow_clock_minutes)

void start_clock_timer() {
  LOCK_FUNCTION(tick_clock_second);
  LOCK_FUNCTION(follow_clock_minutes);
  LOCK_VARIABLE(seconds_counter);
  LOCK_VARIABLE(minutes_counter);
  LOCK_VARIABLE(clock_stopped);
  install_int(tick_clock_second, SECOND_MS);
}

void reset_clock() {
  seconds_counter = 0;
  minutes_counter = 0;
  clock_stopped = false;
}

void stop_clock(bool stopped) { clock_stopped = stopped; }

int clock_seconds() { return seconds_counter.load(); }

void set_clock_seconds(int seconds) { seconds_counter = seconds; }

int clock_minutes(int seconds) { return std::min(minutes_counter.load(), seconds / SECONDS_PER_MINUTE); }
