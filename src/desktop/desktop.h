// The game's place on a Linux desktop: the display it needs, the window's
// class and icon, and the ways the desktop can end it (a signal, a window
// destroyed from outside, a display that goes away).
#pragma once

#include <unistd.h>

#include <string>

// The one line to print when no display can be used ("" when one answers):
// DISPLAY unset or empty, or the display it names does not answer.
std::string missing_display();

// Before allegro_init (the library makes its window there), in the game
// folder: the window's class, so that docks match it to the menu entry, and
// the icon for the window manager's hints.
void name_window();

// Once the window is open: its icon for docks and task bars (from the game
// folder's icon file, none when that is missing or damaged), a held key's
// repeats told apart from new presses (the X server's detectable
// auto-repeat), and a watch for the window or the display being lost, which
// ends the game.
void dress_window();

// The sound library's own complaints (alsa-lib's "ALSA lib ..." lines on a
// machine without a sound card) are kept off standard error. Before
// install_sound; the game still learns when sound cannot start.
void quiet_sound_library();

// SIGTERM, SIGINT and SIGHUP end the game as the window's close button does
// (status 0); where it cannot get to its next frame within two seconds (a
// message box is waiting for the player), it ends then with status 0 anyway,
// unless it is only waiting for its writes (take_window_away).
// After the window opens, replacing the library's own handlers.
void end_on_signals();

// The game is over and only its writes are left to end (kits/writer.h):
// the window leaves the screen at once, and the process ends once they are
// done. A signal to end no longer cuts that wait short (the writes are
// bounded: a locked list is not waited for); the grace of a signal given
// before is called off.
void take_window_away();

// Exit status for a game ended from outside (close button, signal, window
// destroyed: 0). When the display itself was lost this never returns: the
// game ends at once with status 1, as nothing can be shown or shut down on it.
int status_after_close();

// Runs `step` until it succeeds, at most three times, a moment apart. Now and
// then a new connection to the X server fails just after another client of
// it left (seen in about one start in fifty); a moment later it succeeds.
template <class Step>
bool retried(Step step) {
  constexpr int ATTEMPTS = 3;
  constexpr useconds_t PAUSE_US = 200 * 1000;
  for (int attempt = 1;; ++attempt) {
    if (step()) return true;
    if (attempt == ATTEMPTS) return false;
    usleep(PAUSE_US);  // the library's rest() is not there yet
  }
}
