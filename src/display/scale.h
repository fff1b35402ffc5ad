// The window's size and the picture's place in it: the game always draws its
// 800x600 picture, and the window shows it centred, the rest of the window a
// dark margin. At a whole scale s each picture pixel is a block of s x s
// window pixels; a full-screen or maximised window is filled (the height or
// the width, whichever binds) by a smooth enlargement unless a whole step
// comes close to filling it, or the player asked for whole steps only. A
// window smaller than the picture (a small screen) shows it shrunk smoothly
// to fit. Only the copy to the window and the mouse position read through
// the seam know about any of this.
#pragma once

// The largest window scale the game offers on the command line and opens
// at; a larger window (maximised, full screen) may show larger ones.
constexpr int MAX_SCALE = 4;

// The game's own picture, whatever the window's size.
constexpr int FRAME_W = 800;
constexpr int FRAME_H = 600;

// The window chosen at start-up fits within this share of the monitor.
constexpr int DESKTOP_SHARE_PERCENT = 90;

// Room the window manager takes around a window (title bar and borders): a
// monitor without room for the picture and this opens the game full screen.
constexpr int WM_FRAME_W = 16;
constexpr int WM_FRAME_H = 48;

// The scale to open the window at: `requested` (1 to MAX_SCALE) when
// given, otherwise the largest whose window fits within DESKTOP_SHARE_PERCENT
// of a desktop_w x desktop_h desktop; 1 when none does or the desktop is
// unknown (0 or less).
int choose_scale(int desktop_w, int desktop_h, int requested);

// A monitor of that size has no room for the 800x600 window and its frame.
bool too_small_for_window(int monitor_w, int monitor_h);

// Where the window shows the picture: its place (x, y) and size (w, h) in
// window pixels, at a whole scale (w = FRAME_W * scale), or at any other
// size, enlarged or shrunk smoothly (scale 0).
struct View {
  int x = 0, y = 0, w = FRAME_W, h = FRAME_H, scale = 1;
  bool operator==(const View &o) const { return x == o.x && y == o.y && w == o.w && h == o.h && scale == o.scale; }
  bool operator!=(const View &o) const { return !(*this == o); }
};

// How a window larger than the picture may enlarge it: to fill the window
// (a whole step still when it fills nearly as much), or by whole steps only,
// every pixel crisp.
enum class Enlarge { Fill, WholeSteps };

// A whole step is kept, crisp, when it is at least this share of the size
// that fills the window.
constexpr int WHOLE_STEP_SHARE_PERCENT = 90;

// The picture in a window of area_w x area_h, centred: with WholeSteps, the
// largest whole scale that fits; with Fill, as large as fits with its own
// shape, unless the largest whole scale is at least WHOLE_STEP_SHARE_PERCENT
// of that. A window smaller than the picture shows it as large as fits with
// its own shape either way.
View fit_view(int area_w, int area_h, Enlarge rule);

// The window's view, as its owner keeps it (display/display_state.h).
struct ViewState;

// The rule the window's view follows (Fill unless set); setting it fits the
// view anew to the window's area.
void set_enlarge_rule(ViewState &state, Enlarge rule);
Enlarge enlarge_rule(const ViewState &state);

// The view the window shows now: set from the window's size, or (tests, the
// window opened at a scale) a scale s at the window's top-left corner.
void set_window_area(ViewState &state, int w, int h);
void set_window_scale(ViewState &state, int s);
const View &window_view(const ViewState &state);
// The window's size the view was made for.
int window_area_w(const ViewState &state);
int window_area_h(const ViewState &state);
// The view's whole scale (0 when shrunk).
int window_scale(const ViewState &state);

// A window coordinate as a coordinate of the game's picture at scale s,
// kept within 0 .. frame_size - 1.
int window_to_frame(int coord, int s, int frame_size);
// A window point as a point of the picture shown by `view`, kept within it:
// the picture pixel under the window pixel's centre, which at a whole scale
// is the pixel whose block holds it, and at any other size the one the
// smooth enlargement or shrinking draws that window pixel mostly from.
int view_to_frame_x(const View &view, int wx);
int view_to_frame_y(const View &view, int wy);
// The first window column (row) whose centre lies on picture column (row)
// f (on a shrunk picture, where some have none, the first past it): the way
// back, for placing the pointer on a picture pixel.
int frame_to_view_x(const View &view, int fx);
int frame_to_view_y(const View &view, int fy);
// The window point lies on the picture.
bool view_holds(const View &view, int wx, int wy);

// Opens the game's window (32-bit colour depth already set) at the scale
// choose_scale picks for a monitor of monitor_w x monitor_h and `requested`,
// trying smaller scales down to 1 when a mode cannot be set. Returns the
// scale the window opened at, and sets the view; 0 when no window could be
// opened.
int open_scaled_window(ViewState &state, int requested, int monitor_w, int monitor_h);
