// The desktop's monitors, and the window's place, size limits and full screen among them.
#include "desktop/monitors.h"

#include <allegro.h>
#include <unistd.h>
#include <xalleg.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "desktop/desktop.h"

// Xlib's hook on events as they come off the wire (see desktop.cpp).
extern "C" Bool (*XESetWireToEvent(Display *, int, Bool (*)(Display *, XEvent *, xEvent *)))(Display *, XEvent *,
                                                                                         xEvent *);

Monitor pick_monitor(const std::vector<Monitor> &monitors, int px, int py) {
  for (const Monitor &m : monitors)
    if (px >= m.x && px < m.x + m.w && py >= m.y && py < m.y + m.h) return m;
  for (const Monitor &m : monitors)
    if (m.primary) return m;
  return monitors.empty() ? Monitor{} : monitors.front();
}

std::vector<Monitor> cut_to_screen(const std::vector<Monitor> &monitors, int screen_w, int screen_h) {
  std::vector<Monitor> cut;
  for (Monitor m : monitors) {
    if (m.x < 0) m.w += m.x, m.x = 0;
    if (m.y < 0) m.h += m.y, m.y = 0;
    m.w = std::min(m.w, screen_w - m.x), m.h = std::min(m.h, screen_h - m.y);
    if (m.w > 0 && m.h > 0) cut.push_back(m);
  }
  if (cut.empty() && screen_w > 0 && screen_h > 0) cut.push_back(Monitor{0, 0, screen_w, screen_h, true});
  return cut;
}

void largest_monitor(const std::vector<Monitor> &monitors, int min_w, int min_h, int *w, int *h) {
  *w = min_w, *h = min_h;
  for (const Monitor &m : monitors) *w = std::max(*w, m.w), *h = std::max(*h, m.h);
}

namespace {

// EWMH's _NET_WM_STATE actions.
constexpr long STATE_REMOVE = 0, STATE_ADD = 1;
// The source of a request: a normal application.
constexpr long SOURCE_APPLICATION = 1;
// The most states a window is read with (EWMH names a dozen).
constexpr long MAX_STATES = 64;
// Room for the host's name (POSIX's HOST_NAME_MAX is 255).
constexpr size_t HOST_NAME_ROOM = 256;

bool has_window_manager(Display *d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long n = 0, left;
  unsigned char *data = nullptr;
  bool found = false;
  if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &left, &data) ==
          Success &&
      data) {
    found = n == 1;
    XFree(data);
  }
  return found;
}

std::vector<Monitor> randr_monitors(Display *d) {
  std::vector<Monitor> list;
  int events, errors, count = 0;
  if (!XRRQueryExtension(d, &events, &errors)) return list;
  XRRMonitorInfo *info = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  for (int i = 0; info && i < count; ++i)
    list.push_back(Monitor{info[i].x, info[i].y, info[i].width, info[i].height, info[i].primary != 0});
  if (info) XRRFreeMonitors(info);
  // A monitor that holds others whole is the screen itself around monitors
  // declared by hand (xrandr --setmonitor): the ones inside are the real ones.
  std::vector<Monitor> inner;
  for (const Monitor &m : list) {
    bool holds_another = false;
    for (const Monitor &o : list)
      holds_another = holds_another || (!(o == m) && o.x >= m.x && o.y >= m.y && o.x + o.w <= m.x + m.w &&
                                        o.y + o.h <= m.y + m.h);
    if (!holds_another) inner.push_back(m);
  }
  return inner.empty() ? list : inner;
}

// The monitors as they are now: RandR's, each cut to the screen's size as
// the server gives it now. Xlib's own numbers for the screen are those of
// when the connection was made, and a server's list of monitors may lag
// behind a change of the screen's size (Xephyr's, until a client asks it to
// look again, which may take long on real hardware).
std::vector<Monitor> monitors_now(Display *d) {
  const std::vector<Monitor> listed = randr_monitors(d);
  Window root;
  int x, y;
  unsigned w = 0, h = 0, border, depth;
  if (!XGetGeometry(d, DefaultRootWindow(d), &root, &x, &y, &w, &h, &border, &depth)) return listed;
  return cut_to_screen(listed, static_cast<int>(w), static_cast<int>(h));
}

using WireToEvent = Bool (*)(Display *, XEvent *, xEvent *);

// The library's one window (Allegro 4 keeps a single window a process) as
// the desktop sees it, and this file its one owner. Its size as last
// configured is also reached by on_configure, an Xlib hook that carries no
// state of its own, on the library's input thread.
struct WindowOnDesktop {
  // The connection the desktop was looked at through, kept open until the
  // game's window is: Xvfb starts afresh when its last client leaves, and a
  // client connecting just then may fail.
  Display *looking = nullptr;
  // A connection of the game's own on which the root window's changes of
  // size (RandR's, or the root's own ConfigureNotify) arrive, looked at once
  // a frame: the library's connection is the library's to read.
  Display *watching = nullptr;
  bool with_manager = false;
  Monitor home;  // the monitor the window opened on
  std::atomic<int> seen_w{0}, seen_h{0};
  // The window's size limits, given again after the library reset them.
  int limit_min_w = 0, limit_min_h = 0, limit_max_w = 0, limit_max_h = 0;
  // The window's place and size when last seen neither full screen nor
  // maximised: where it goes back to.
  int windowed_x = 0, windowed_y = 0, windowed_w = 0, windowed_h = 0;
  // Without a window manager, the window's size and place before full screen.
  bool own_full_screen = false;
  int before_x = 0, before_y = 0, before_w = 0, before_h = 0;
  WireToEvent library_configure = nullptr;  // the hook on_configure stands in front of
};
WindowOnDesktop the_window;

// Every ConfigureNotify of the window, whoever reads it afterwards.
Bool on_configure(Display *display, XEvent *re, xEvent *event) {
  const Bool kept = the_window.library_configure ? the_window.library_configure(display, re, event) : False;
  if (re->type == ConfigureNotify && re->xconfigure.window == _xwin.wm_window && re->xconfigure.width > 0) {
    the_window.seen_w.store(re->xconfigure.width);
    the_window.seen_h.store(re->xconfigure.height);
  }
  return kept;
}

void send_state(Display *d, Window w, long action, const char *first = "_NET_WM_STATE_FULLSCREEN",
                const char *second = nullptr) {
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = action;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, first, False));
  if (second) e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, second, False));
  e.xclient.data.l[3] = SOURCE_APPLICATION;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// The window has that _NET_WM_STATE.
bool has_state(Display *d, Window w, const char *name) {
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom wanted = XInternAtom(d, name, False);
  Atom type;
  int format;
  unsigned long n = 0, left;
  unsigned char *data = nullptr;
  bool on = false;
  if (XGetWindowProperty(d, w, state, 0, MAX_STATES, False, XA_ATOM, &type, &format, &n, &left, &data) == Success && data) {
    const Atom *atoms = reinterpret_cast<const Atom *>(data);
    for (unsigned long i = 0; i < n; ++i) on = on || atoms[i] == wanted;
    XFree(data);
  }
  return on;
}

bool state_full_screen(Display *d, Window w) { return has_state(d, w, "_NET_WM_STATE_FULLSCREEN"); }

// The window's place on the root, its frame left out.
void window_origin(Display *d, Window w, int *wx, int *wy) {
  Window child;
  *wx = *wy = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, wx, wy, &child);
}

// The monitor the window mostly stands on (the one it opened on when
// nothing better is known).
Monitor monitor_of_window(Display *d, Window w) {
  int wx, wy;
  window_origin(d, w, &wx, &wy);
  const int cx = wx + the_window.seen_w.load() / 2, cy = wy + the_window.seen_h.load() / 2;
  const std::vector<Monitor> list = monitors_now(d);
  for (const Monitor &m : list)
    if (cx >= m.x && cx < m.x + m.w && cy >= m.y && cy < m.y + m.h) return m;
  // Off every monitor: the one it opened on, as the screen is now.
  for (const Monitor &m : list)
    if (m.x == the_window.home.x && m.y == the_window.home.y) return m;
  return pick_monitor(list, -1, -1);
}

void set_size_limits(Display *d, Window w, int width, int height, int min_w, int min_h, int max_w, int max_h) {
  XSizeHints *hints = XAllocSizeHints();
  if (!hints) return;
  // The place given is the window's own, not its frame's.
  hints->flags = PSize | PMinSize | PMaxSize | PWinGravity;
  hints->win_gravity = StaticGravity;
  hints->width = width, hints->height = height;
  hints->min_width = min_w, hints->min_height = min_h;
  hints->max_width = max_w, hints->max_height = max_h;
  XSetWMNormalHints(d, w, hints);
  XFree(hints);
}

}  // namespace

void done_looking_at_desktop() {
  if (the_window.looking) XCloseDisplay(the_window.looking);
  the_window.looking = nullptr;
}

Desktop look_at_desktop() {
  Desktop desk;
  done_looking_at_desktop();
  Display *d = nullptr;
  // A connection just after another client left may fail: tried again.
  if (!retried([&] { return (d = XOpenDisplay(nullptr)) != nullptr; })) return desk;
  the_window.looking = d;
  desk.monitors = monitors_now(d);
  if (desk.monitors.empty())
    desk.monitors.push_back(Monitor{0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)), true});
  Window root, child;
  int px = 0, py = 0, wx, wy;
  unsigned mask;
  if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &px, &py, &wx, &wy, &mask)) px = py = -1;
  desk.start = pick_monitor(desk.monitors, px, py);
  desk.window_manager = has_window_manager(d);
  return desk;
}

void place_window(const Monitor &on, int w, int h, int min_w, int min_h, int max_w, int max_h) {
  XLOCK();
  Display *d = _xwin.display;
  const Window win = _xwin.wm_window;
  if (d && win) {
    the_window.with_manager = has_window_manager(d);
    the_window.home = on;
    the_window.seen_w.store(w), the_window.seen_h.store(h);
    the_window.library_configure = XESetWireToEvent(d, ConfigureNotify, on_configure);
    the_window.limit_min_w = min_w, the_window.limit_min_h = min_h, the_window.limit_max_w = max_w,
    the_window.limit_max_h = max_h;
    set_size_limits(d, win, w, h, min_w, min_h, max_w, max_h);
    if (!the_window.watching && (the_window.watching = XOpenDisplay(nullptr)) != nullptr) {
      const Window root = DefaultRootWindow(the_window.watching);
      XSelectInput(the_window.watching, root, StructureNotifyMask);
      int events, errors;
      if (XRRQueryExtension(the_window.watching, &events, &errors))
        XRRSelectInput(the_window.watching, root, RRScreenChangeNotifyMask);
      XFlush(the_window.watching);
    }
    const int left = the_window.with_manager ? on.x + std::max(0, (on.w - w) / 2) : on.x;
    const int top = the_window.with_manager ? on.y + std::max(0, (on.h - h) / 2) : on.y;
    the_window.windowed_x = left, the_window.windowed_y = top, the_window.windowed_w = w, the_window.windowed_h = h;
    XMoveResizeWindow(d, win, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(d);
  }
  XUNLOCK();
}

void name_window_for_manager(const char *title) {
  XLOCK();
  Display *d = _xwin.display;
  const Window win = _xwin.wm_window;
  if (d && win) {
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title), static_cast<int>(std::strlen(title)));
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    char host[HOST_NAME_ROOM] = "";
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
      XTextProperty text;
      char *list[] = {host};
      if (XStringListToTextProperty(list, 1, &text)) {
        XSetWMClientMachine(d, win, &text);
        XFree(text.value);
      }
    }
    XFlush(d);
  }
  XUNLOCK();
}

void set_full_screen(bool on) {
  XLOCK();
  Display *d = _xwin.display;
  const Window win = _xwin.wm_window;
  if (d && win) {
    if (the_window.with_manager) {
      send_state(d, win, on ? STATE_ADD : STATE_REMOVE);
    } else if (on != the_window.own_full_screen) {
      if (on) {
        window_origin(d, win, &the_window.before_x, &the_window.before_y);
        the_window.before_w = the_window.seen_w.load(), the_window.before_h = the_window.seen_h.load();
        const Monitor m = monitor_of_window(d, win);
        XMoveResizeWindow(d, win, m.x, m.y, static_cast<unsigned>(m.w), static_cast<unsigned>(m.h));
      } else {
        XMoveResizeWindow(d, win, the_window.before_x, the_window.before_y, static_cast<unsigned>(the_window.before_w),
                          static_cast<unsigned>(the_window.before_h));
      }
      the_window.own_full_screen = on;
    }
    XFlush(d);
  }
  XUNLOCK();
}

bool full_screen() {
  if (!the_window.with_manager) return the_window.own_full_screen;
  XLOCK();
  Display *d = _xwin.display;
  const bool on = d && _xwin.wm_window && state_full_screen(d, _xwin.wm_window);
  XUNLOCK();
  return on;
}

bool window_size(int *w, int *h) {
  *w = the_window.seen_w.load(), *h = the_window.seen_h.load();
  return *w > 0 && *h > 0;
}

bool pointer_in_window(int *x, int *y) {
  XLOCK();
  Display *d = _xwin.display;
  bool on = false;
  if (d && _xwin.window) {
    Window root, child;
    int rx, ry;
    unsigned mask;
    on = XQueryPointer(d, _xwin.window, &root, &child, &rx, &ry, x, y, &mask) != False;
  }
  XUNLOCK();
  return on;
}

Monitor window_monitor() {
  XLOCK();
  Display *d = _xwin.display;
  const Monitor m = d && _xwin.wm_window ? monitor_of_window(d, _xwin.wm_window) : the_window.home;
  XUNLOCK();
  return m;
}

WindowState window_state() {
  WindowState state;
  XLOCK();
  Display *d = _xwin.display;
  const Window win = _xwin.wm_window;
  if (d && win) {
    state.full_screen = the_window.with_manager ? state_full_screen(d, win) : the_window.own_full_screen;
    state.maximised_h = the_window.with_manager && has_state(d, win, "_NET_WM_STATE_MAXIMIZED_HORZ");
    state.maximised_v = the_window.with_manager && has_state(d, win, "_NET_WM_STATE_MAXIMIZED_VERT");
    if (!state.full_screen && !state.maximised_h && !state.maximised_v) {
      window_origin(d, win, &the_window.windowed_x, &the_window.windowed_y);
      the_window.windowed_w = the_window.seen_w.load(), the_window.windowed_h = the_window.seen_h.load();
    }
    state.x = the_window.windowed_x, state.y = the_window.windowed_y, state.w = the_window.windowed_w,
    state.h = the_window.windowed_h;
  }
  XUNLOCK();
  return state;
}

void give_back_window_state(const WindowState &state) {
  XLOCK();
  Display *d = _xwin.display;
  const Window win = _xwin.wm_window;
  if (d && win) {
    set_size_limits(d, win, state.w, state.h, the_window.limit_min_w, the_window.limit_min_h, the_window.limit_max_w,
                    the_window.limit_max_h);
    XMoveResizeWindow(d, win, state.x, state.y, static_cast<unsigned>(state.w), static_cast<unsigned>(state.h));
    the_window.seen_w.store(state.w), the_window.seen_h.store(state.h);
    the_window.own_full_screen = false;
    XFlush(d);
  }
  XUNLOCK();
  if (state.full_screen) set_full_screen(true);
  if (the_window.with_manager && (state.maximised_h || state.maximised_v)) {
    XLOCK();
    if (_xwin.display && _xwin.wm_window) {
      send_state(_xwin.display, _xwin.wm_window, STATE_ADD, "_NET_WM_STATE_MAXIMIZED_HORZ",
                 "_NET_WM_STATE_MAXIMIZED_VERT");
      XFlush(_xwin.display);
    }
    XUNLOCK();
  }
}

void follow_screen_size() {
  bool changed = false;
  while (the_window.watching && XPending(the_window.watching) > 0) {
    XEvent e;
    XNextEvent(the_window.watching, &e);
    changed = true;
  }
  // With a window manager, it fits a full-screen window to the screen anew.
  if (!changed || the_window.with_manager || !the_window.own_full_screen) return;
  XLOCK();
  Display *d = _xwin.display;
  const Window win = _xwin.wm_window;
  if (d && win) {
    const Monitor m = monitor_of_window(d, win);
    XMoveResizeWindow(d, win, m.x, m.y, static_cast<unsigned>(m.w), static_cast<unsigned>(m.h));
    XFlush(d);
  }
  XUNLOCK();
}
