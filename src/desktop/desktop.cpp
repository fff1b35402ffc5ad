// The game on an X desktop: the display it needs, the window's class and icon, and a display that goes away.
#include "desktop/desktop.h"

#include <allegro.h>
#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
// The library's X11 port: its display, its window and their lock.
#include <xalleg.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/icon.h"
#include "desktop/closing.h"

// Xlib's hook on events as they come off the wire, from Xlibint.h, whose
// macros do not mix with the C++ library.
extern "C" Bool (*XESetWireToEvent(Display *, int, Bool (*)(Display *, XEvent *, xEvent *)))(Display *, XEvent *,
                                                                                         xEvent *);

// The library's icon for the window manager's hints: an XPM picture read when
// the window opens (not declared in the library's headers).
extern "C" void *allegro_icon;

namespace {

const char *const WINDOW_INSTANCE = "hoplar";  // WM_CLASS, as the menu entry's StartupWMClass
const char *const WINDOW_CLASS = "Hoplar";

// The hints' icon is one small picture; the property carries every size.
constexpr unsigned long HINTS_ICON_SIDE = 32;

// How long the library's own thread waits, once the display is lost, for the
// game to end at a safe point (not in the middle of writing a score list).
constexpr int LOST_DISPLAY_GRACE_MS = 500;
constexpr int DISPLAY_LOST_STATUS = 1;
// How long the game may take to end after SIGTERM, SIGINT or SIGHUP.
constexpr unsigned SIGNAL_GRACE_S = 2;


using WireToEvent = Bool (*)(Display *, XEvent *, xEvent *);

// What the desktop's hooks reach: Xlib's error handlers, its hook on the
// events as they come off the wire, and the signal handlers carry no state
// of their own, so what they need is here, in one place, and nowhere else.
struct HooksReach {
  std::atomic<bool> lost_display{false};
  pthread_t game_thread{};
  // The window the window manager sees, and the one the library draws into
  // (a child of the first).
  Window frame_window = 0, drawn_window = 0;
  XErrorHandler library_error_handler = nullptr;
  WireToEvent library_wire_to_event = nullptr;
  std::atomic<bool> windowless{false};
  // Set once the program is on its way out, when the library destroys the
  // window itself.
  std::atomic<bool> leaving{false};
  // A signal ends the game at its next frame or wait. Where it cannot get
  // there (a message box waiting for the player), it ends anyway after a
  // moment, unless only the writes are left.
  std::atomic<bool> only_writes_left{false};
};
HooksReach hooks;

// --- The window manager's hints icon (XPM, built from the icon file) ---

// Two characters a colour, from a 64-letter alphabet; colours kept to 4 bits
// a channel, so at most 4096 of them.
const char XPM_LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@";

struct Xpm {
  std::vector<std::string> lines;
  std::vector<char *> data;
};

// The picture of that side in the icon words, or nullptr.
const unsigned long *picture_of_side(const std::vector<unsigned long> &words, unsigned long side) {
  for (size_t at = 0; at + 2 <= words.size(); at += 2 + words[at] * words[at + 1])
    if (words[at] == side && words[at + 1] == side) return &words[at + 2];
  return nullptr;
}

Xpm hints_icon(const std::vector<unsigned long> &words) {
  Xpm xpm;
  const unsigned long *px = picture_of_side(words, HINTS_ICON_SIDE);
  if (!px) return xpm;
  const unsigned long n = HINTS_ICON_SIDE * HINTS_ICON_SIDE;
  // Index 0 is see-through (pixels less than half covered); then 1 + colour.
  std::vector<int> slot(4097, -1);
  std::vector<int> used;
  std::vector<int> code(n);
  for (unsigned long p = 0; p < n; ++p) {
    const unsigned long c = px[p];
    int key = 0;
    if ((c >> 24) >= 0x80) key = 1 + static_cast<int>(((c >> 20) & 0xf) << 8 | ((c >> 12) & 0xf) << 4 | ((c >> 4) & 0xf));
    if (slot[key] < 0) {
      slot[key] = static_cast<int>(used.size());
      used.push_back(key);
    }
    code[p] = slot[key];
  }
  auto letters = [](int k) { return std::string{XPM_LETTERS[k / 64], XPM_LETTERS[k % 64]}; };
  xpm.lines.push_back(std::to_string(HINTS_ICON_SIDE) + " " + std::to_string(HINTS_ICON_SIDE) + " " +
                      std::to_string(used.size()) + " 2");
  for (size_t k = 0; k < used.size(); ++k) {
    char colour[16] = "None";
    if (used[k] > 0) {
      const int v = used[k] - 1;
      std::snprintf(colour, sizeof colour, "#%02x%02x%02x", (v >> 8) * 17, ((v >> 4) & 0xf) * 17, (v & 0xf) * 17);
    }
    xpm.lines.push_back(letters(static_cast<int>(k)) + " c " + colour);
  }
  for (unsigned long y = 0; y < HINTS_ICON_SIDE; ++y) {
    std::string row;
    for (unsigned long x = 0; x < HINTS_ICON_SIDE; ++x) row += letters(code[y * HINTS_ICON_SIDE + x]);
    xpm.lines.push_back(row);
  }
  for (std::string &l : xpm.lines) xpm.data.push_back(&l[0]);
  return xpm;
}

// The icon pictures, read once; the hints icon lives as long as the game.
const std::vector<unsigned long> &icon_words() {
  static const std::vector<unsigned long> words = read_window_icon(WINDOW_ICON_FILE);
  return words;
}

// --- The window or the display lost ---

bool ours(Window w) { return w != 0 && (w == hooks.frame_window || w == hooks.drawn_window); }

void stop_watching() { hooks.leaving.store(true); }

void window_destroyed() {
  if (hooks.leaving.load()) return;
  if (!hooks.windowless.exchange(true) && !close_requested())
    std::fputs("Hoplar: its window was destroyed; the game ends.\n", stderr);
  request_close();
}

// Errors about the game's own windows mean they were destroyed from outside
// (the library was drawing into one): the game ends as if it had been
// closed, and what the library still does with the lost window on its way
// out fails quietly. Other errors go where they always went.
int on_x_error(Display *display, XErrorEvent *e) {
  if (ours(e->resourceid) && (e->error_code == BadWindow || e->error_code == BadDrawable)) window_destroyed();
  if (hooks.windowless.load()) return 0;
  return hooks.library_error_handler ? hooks.library_error_handler(display, e) : 0;
}

// Every DestroyNotify is seen as Xlib takes it off the wire, whoever reads
// it afterwards: the library's input handling reads and drops the events it
// has no use for, so a check of the queue alone could miss this one.
Bool on_wire_event(Display *display, XEvent *re, xEvent *event) {
  const Bool kept = hooks.library_wire_to_event ? hooks.library_wire_to_event(display, re, event) : False;
  if (re->type == DestroyNotify && ours(re->xdestroywindow.window)) window_destroyed();
  return kept;
}

// Xlib ends the process once this returns, so it never does. The game
// thread ends at once (it was drawing, not writing a file); any other thread
// asks the game to end and gives it a moment to get to a safe point.
int on_display_lost(Display *) {
  if (!hooks.lost_display.exchange(true))
    std::fputs("Hoplar: the connection to the display was lost; the game ends.\n", stderr);
  if (pthread_equal(pthread_self(), hooks.game_thread)) _exit(DISPLAY_LOST_STATUS);
  request_close();
  for (int waited = 0; waited < LOST_DISPLAY_GRACE_MS; waited += 10) usleep(10 * 1000);
  _exit(DISPLAY_LOST_STATUS);
}

// --- Signals ---

void on_end_signal(int) {
  request_close();
  if (!hooks.only_writes_left.load()) alarm(SIGNAL_GRACE_S);
}

void on_signal_grace_over(int) { _exit(0); }

// alsa-lib's messages: none.
void silent_sound_error(const char *, int, const char *, int, const char *, ...) {}

}  // namespace

std::string missing_display() {
  const char *name = std::getenv("DISPLAY");
  if (!name || !*name)
    return "Hoplar needs a graphical display, and DISPLAY names none: start it from a desktop session.";
  Display *d = nullptr;
  if (!retried([&] { return (d = XOpenDisplay(nullptr)) != nullptr; }))
    return std::string("Hoplar cannot reach the graphical display \"") + name + "\" named by DISPLAY.";
  XCloseDisplay(d);
  return "";
}

void name_window() {
  xwin_set_window_name(WINDOW_INSTANCE, WINDOW_CLASS);
  static Xpm xpm = hints_icon(icon_words());
  if (!xpm.data.empty()) allegro_icon = xpm.data.data();
}

void dress_window() {
  hooks.game_thread = pthread_self();
  XLOCK();
  Display *d = _xwin.display;
  // The window the window manager sees (the library keeps a separate one for
  // full screen).
  const Window w = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
  if (d && w) {
    hooks.frame_window = w;
    hooks.drawn_window = _xwin.window;
    const std::vector<unsigned long> &words = icon_words();
    if (!words.empty()) {
      const Atom net_wm_icon = XInternAtom(d, "_NET_WM_ICON", False);
      XChangeProperty(d, w, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(words.data()), static_cast<int>(words.size()));
    }
    // A held key repeats as more presses alone, never as a release and a
    // press (X's default, which the library cannot always tell from the
    // player letting go and pressing again).
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(d, True, &detectable);
    hooks.library_error_handler = XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_display_lost);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, w, &attributes)) {
      hooks.library_wire_to_event = XESetWireToEvent(d, DestroyNotify, on_wire_event);
      // Registered after the library's own exit routine, so it runs first.
      std::atexit(stop_watching);
      XSelectInput(d, w, attributes.your_event_mask | StructureNotifyMask);
    }
    XFlush(d);
  }
  XUNLOCK();
}

void quiet_sound_library() { snd_lib_error_set_handler(silent_sound_error); }

void end_on_signals() {
  struct sigaction sa = {};
  sa.sa_handler = on_end_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = on_signal_grace_over;
  sigaction(SIGALRM, &sa, nullptr);
}

void take_window_away() {
  hooks.only_writes_left.store(true);
  alarm(0);
  XLOCK();
  Display *d = _xwin.display;
  if (d && hooks.frame_window && !hooks.windowless.load()) {
    XWithdrawWindow(d, hooks.frame_window, DefaultScreen(d));
    XFlush(d);
  }
  XUNLOCK();
}

int status_after_close() {
  if (hooks.lost_display.load()) {
    std::fflush(nullptr);
    _exit(DISPLAY_LOST_STATUS);
  }
  return 0;
}
