// The display's state, one object with one owner: the window's view, the window as last followed, the picture it shows.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "display/changes.h"
#include "display/resample.h"
#include "display/scale.h"

// The view the window shows (display/scale.h).
struct ViewState {
  View view;
  int area_w = FRAME_W, area_h = FRAME_H;  // the window's size the view was made for
  Enlarge rule = Enlarge::Fill;
};

// The window as the game last followed it (display/window.h).
struct FollowState {
  std::function<void(bool)> full_screen_hook;
  std::function<void(bool)> whole_steps_hook;
  bool was_full_screen = false;
  int last_window_w = 0, last_window_h = 0;
};

// The picture the window shows and the buffers on its way there
// (display/present.h). Its bitmaps live as long as it does.
class PresentState {
 public:
  PresentState() = default;
  PresentState(const PresentState &) = delete;
  PresentState &operator=(const PresentState &) = delete;
  ~PresentState();
  void present(BITMAP *frame, const ViewState &view, const std::vector<FrameRect> *areas = nullptr);
  void forget() { known = false; }
  bool shows_last_frame(const View &v) const;
  const std::vector<FrameRect> &last_sent() const { return sent; }

 private:
  bool read_window(const View &v, BITMAP *frame);
  void paint_margins(const ViewState &vs);
  void send(const FrameRect &r, int s, int ox, int oy);
  void send_resampled(const FrameRect &r, const View &v);
  bool ready_to_resample(const View &v);

  BITMAP *shown = nullptr;  // what the window shows, in frame pixels
  std::vector<const uint32_t *> shown_rows;  // its rows
  BITMAP *band = nullptr;   // scaled rows on their way to the screen
  BITMAP *smooth_band = nullptr;  // resampled rows on their way to the screen
  BITMAP *window_row = nullptr;   // a row of the screen read back
  std::vector<int> window_columns;  // picture column -> the window column read back for it
  // The screen and view `shown` describes; anything else means unknown.
  BITMAP *known_screen = nullptr;
  int known_w = 0, known_h = 0;
  View known_view;
  bool known = false;

  std::vector<unsigned char> dirty;  // a flag per tile, row by row
  std::vector<FrameRect> sent;
  Resampler resampler;  // the view's filters, when it is not at a whole scale
};

// The window's view, the window as last followed and the picture it shows:
// one object, made by the run that opens the window (app/main.cpp) and
// handed to the frame skeleton, which hands it on to what needs it. A test
// makes its own.
struct DisplayState {
  DisplayState() = default;
  DisplayState(const DisplayState &) = delete;
  DisplayState &operator=(const DisplayState &) = delete;
  ViewState view;
  FollowState follow;
  PresentState picture;
};
