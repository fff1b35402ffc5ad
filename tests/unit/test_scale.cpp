// The window's scale: chosen for the desktop, and the mouse read back in the
// picture's own pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "display/display_state.h"
#include "display/scale.h"

namespace {

TEST(WindowScale, LargestThatFitsNinetyPercentOfTheDesktopUnlessAsked) {
  struct Case {
    int w, h, requested, want;
  };
  const Case cases[] = {
      {1024, 768, 0, 1},   {1280, 1024, 0, 1},  {1920, 1080, 0, 1}, {1920, 1200, 0, 1},
      {1780, 1334, 0, 2},  {1777, 1334, 0, 1},  {1778, 1333, 0, 1},  // 1600x1200 needs 1778x1334
      {2560, 1440, 0, 2},  {3840, 2160, 0, 3},  {3840, 2400, 0, 3}, {7680, 4320, 0, 4},
      {800, 600, 0, 1},    {640, 480, 0, 1},    {0, 0, 0, 1},       {-1, -1, 0, 1},
      {3840, 2160, 1, 1},  {1024, 768, 3, 3},   {3840, 2160, 4, 4}, {3840, 2160, 5, 3},
  };
  for (const Case &c : cases)
    EXPECT_EQ(choose_scale(c.w, c.h, c.requested), c.want) << c.w << "x" << c.h << " asked " << c.requested;
}

TEST(WindowScale, WindowPointsBecomePicturePoints) {
  struct Case {
    int coord, s, size, want;
  };
  const Case cases[] = {
      {0, 1, 800, 0},     {799, 1, 800, 799}, {345, 3, 800, 115}, {344, 3, 800, 114},
      {662, 3, 800, 220}, {663, 3, 800, 221}, {2399, 3, 800, 799}, {2400, 3, 800, 799},
      {-4, 3, 800, 0},    {1799, 3, 600, 599}, {5000, 2, 600, 599}, {3, 4, 600, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(window_to_frame(c.coord, c.s, c.size), c.want) << c.coord << " at " << c.s;
}

}  // namespace

namespace {

// The picture in a window of any size, centred: filling the height (or the
// width) unless a whole step fills nine tenths of that, or with whole steps
// only the largest whole scale that fits; smaller than the picture, shrunk
// with its shape kept either way.
TEST(WindowView, FillsTheWindowUnlessAWholeStepComesCloseOrOnlyWholeStepsAreWanted) {
  struct Case {
    int aw, ah;
    View fill, whole_steps;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480, 0}, {0, 0, 640, 480, 0}},                 // shrunk either way
      {640, 1000, {0, 260, 640, 480, 0}, {0, 260, 640, 480, 0}},            // shrunk to the width
      {1024, 599, {113, 0, 798, 599, 0}, {113, 0, 798, 599, 0}},            // a row short of the picture
      {800, 600, {0, 0, 800, 600, 1}, {0, 0, 800, 600, 1}},                 // the window as it opens
      {1024, 600, {112, 0, 800, 600, 1}, {112, 0, 800, 600, 1}},            // the height binds at scale 1
      {1024, 768, {0, 0, 1024, 768, 0}, {112, 84, 800, 600, 1}},
      {1280, 720, {160, 0, 960, 720, 0}, {240, 60, 800, 600, 1}},
      {1280, 1024, {0, 32, 1280, 960, 0}, {240, 212, 800, 600, 1}},         // the width binds
      {1366, 768, {171, 0, 1024, 768, 0}, {283, 84, 800, 600, 1}},          // the common laptop
      {1440, 900, {120, 0, 1200, 900, 0}, {320, 150, 800, 600, 1}},
      {1600, 900, {200, 0, 1200, 900, 0}, {400, 150, 800, 600, 1}},
      {1920, 1080, {240, 0, 1440, 1080, 0}, {560, 240, 800, 600, 1}},       // the common desktop
      {1920, 1200, {160, 0, 1600, 1200, 2}, {160, 0, 1600, 1200, 2}},       // scale 2 fills it exactly
      {1700, 1300, {50, 50, 1600, 1200, 2}, {50, 50, 1600, 1200, 2}},       // scale 2 fills 94 %: crisp
      {1599, 1200, {0, 0, 1599, 1199, 0}, {399, 300, 800, 600, 1}},         // one pixel short of scale 2
      {2560, 1440, {320, 0, 1920, 1440, 0}, {480, 120, 1600, 1200, 2}},     // scale 2 fills 83 %: smooth
      {2560, 1600, {213, 0, 2133, 1600, 0}, {480, 200, 1600, 1200, 2}},
      {2666, 2000, {133, 100, 2400, 1800, 3}, {133, 100, 2400, 1800, 3}},   // scale 3 fills 90 %
      {2700, 2000, {150, 100, 2400, 1800, 3}, {150, 100, 2400, 1800, 3}},   // filling would be 2666 wide: 90.02 %
      {2700, 2001, {16, 0, 2668, 2001, 0}, {150, 100, 2400, 1800, 3}},      // 2668 wide: 89.96 %
      {3440, 1440, {760, 0, 1920, 1440, 0}, {920, 120, 1600, 1200, 2}},     // ultra-wide
      {3840, 2160, {480, 0, 2880, 2160, 0}, {720, 180, 2400, 1800, 3}},     // 4K
      {5120, 2880, {640, 0, 3840, 2880, 0}, {960, 240, 3200, 2400, 4}},     // 5K
      {7680, 4320, {1040, 60, 5600, 4200, 7}, {1040, 60, 5600, 4200, 7}},   // 8K: no limit of four
  };
  auto shown = [](const View &v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + " " + std::to_string(v.w) + "x" + std::to_string(v.h) +
           " at " + std::to_string(v.scale);
  };
  for (const Case &c : cases) {
    const View fill = fit_view(c.aw, c.ah, Enlarge::Fill), whole = fit_view(c.aw, c.ah, Enlarge::WholeSteps);
    EXPECT_TRUE(fill == c.fill) << c.aw << "x" << c.ah << " filled: got " << shown(fill);
    EXPECT_TRUE(whole == c.whole_steps) << c.aw << "x" << c.ah << " whole steps: got " << shown(whole);
    // Every view has the picture's shape within a pixel and fits the window.
    EXPECT_LE(std::abs(fill.w * FRAME_H - fill.h * FRAME_W), FRAME_W) << c.aw << "x" << c.ah;
    EXPECT_LE(fill.x + fill.w, c.aw);
    EXPECT_LE(fill.y + fill.h, c.ah);
  }
}

// Window points on a centred or shrunk picture, and off it.
TEST(WindowView, WindowPointsOnTheViewBecomePicturePoints) {
  const View centred{560, 240, 800, 600, 1}, big{720, 180, 2400, 1800, 3}, shrunk{0, 0, 640, 480, 0},
      filled{240, 0, 1440, 1080, 0};
  struct Case {
    View v;
    int wx, wy, fx, fy;
    bool on;
  };
  const Case cases[] = {
      {centred, 560, 240, 0, 0, true},     {centred, 559, 239, 0, 0, false},
      {centred, 1359, 839, 799, 599, true}, {centred, 1360, 840, 799, 599, false},
      {centred, 0, 0, 0, 0, false},         {big, 720 + 345, 180 + 420, 115, 140, true},
      {big, 720 + 344, 180 + 419, 114, 139, true}, {big, 3119, 1979, 799, 599, true},
      {big, 3120, 1980, 799, 599, false},   {shrunk, 320, 240, 400, 300, true},
      // The last window pixel stands for the last picture pixel (its centre,
      // 639.5, is picture point 799.4).
      {shrunk, 639, 479, 799, 599, true},   {shrunk, 640, 480, 799, 599, false},
      // 1.8 window pixels a picture pixel: picture pixel 5 covers window
      // 9.0 .. 10.8; pixel 10's centre (10.5) is on it, pixel 11's is not.
      {filled, 240 + 9, 9, 5, 5, true},     {filled, 240 + 8, 8, 4, 4, true},
      {filled, 240 + 10, 10, 5, 5, true},   {filled, 240 + 11, 11, 6, 6, true},
      {filled, 1679, 1079, 799, 599, true}, {filled, 1680, 1080, 799, 599, false},
      {filled, 239, 0, 0, 0, false},        {filled, 240, 0, 0, 0, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(view_to_frame_x(c.v, c.wx), c.fx) << c.wx << " at " << c.v.scale << " " << c.v.w;
    EXPECT_EQ(view_to_frame_y(c.v, c.wy), c.fy) << c.wy << " at " << c.v.scale << " " << c.v.w;
    EXPECT_EQ(view_holds(c.v, c.wx, c.wy), c.on) << c.wx << "," << c.wy;
  }
}

// At any size the view takes, every window pixel on the picture maps to the
// picture pixel whose span holds its centre, the picture pixels follow in
// order with none skipped when enlarged, and each picture pixel's first
// window pixel maps back to it: a cell's first and last pixels, where a
// click turns from one cell to the next, land on the cell they show.
TEST(WindowView, PointerAndPictureRoundTripAtEverySize) {
  for (const std::pair<int, int> &area : {std::pair<int, int>{1920, 1080}, {1366, 768}, {1600, 900}, {3840, 2160},
                                         {1024, 768}, {2560, 1440}, {1280, 1024}, {1599, 1200}, {640, 480},
                                         {5120, 2880}, {1700, 1300}}) {
    const View v = fit_view(area.first, area.second, Enlarge::Fill);
    const std::string where = std::to_string(area.first) + "x" + std::to_string(area.second);
    for (int axis = 0; axis < 2; ++axis) {
      const int at = axis ? v.y : v.x, shown = axis ? v.h : v.w, frame = axis ? FRAME_H : FRAME_W;
      auto to_frame = [&](int c) { return axis ? view_to_frame_y(v, c) : view_to_frame_x(v, c); };
      auto to_view = [&](int f) { return axis ? frame_to_view_y(v, f) : frame_to_view_x(v, f); };
      int previous = -1, wrong_centre = 0, skipped = 0, wrong_back = 0;
      for (int c = at; c < at + shown; ++c) {
        const int f = to_frame(c);
        // The centre c + 1/2 (relative to the picture) lies in f's span
        // [f * shown / frame, (f + 1) * shown / frame), in exact numbers.
        const long centre2 = 2L * (c - at) + 1;
        wrong_centre += !(centre2 * frame >= 2L * f * shown && centre2 * frame < 2L * (f + 1) * shown);
        skipped += shown >= frame && f > previous + 1;
        previous = std::max(previous, f);
      }
      for (int f = 0; f < frame; ++f) {
        const int c = to_view(f);
        wrong_back += to_frame(c) != f && shown >= frame;
        wrong_back += c > at && to_frame(c - 1) >= f;  // the first, not a later one
      }
      EXPECT_EQ(wrong_centre, 0) << where << " axis " << axis;
      EXPECT_EQ(skipped, 0) << where << " axis " << axis;
      EXPECT_EQ(wrong_back, 0) << where << " axis " << axis;
      EXPECT_EQ(previous, frame - 1) << where << " axis " << axis << ": the last picture pixel is reached";
    }
  }
}

TEST(WindowView, MonitorsWithoutRoomForTheWindowAndItsFrame) {
  struct Case {
    int w, h;
    bool small;
  };
  const Case cases[] = {{1024, 600, true},   {1024, 768, false}, {800, 600, true},    {640, 480, true},
                        {1920, 1080, false}, {816, 648, false},  {815, 1000, true},   {0, 0, false}};
  for (const Case &c : cases) EXPECT_EQ(too_small_for_window(c.w, c.h), c.small) << c.w << "x" << c.h;
}

TEST(WindowView, TheWindowAreaAndTheRuleSetTheViewAndAScaleSetsItAtTheCorner) {
  ViewState vs;  // a window's own view
  ASSERT_EQ(enlarge_rule(vs), Enlarge::Fill) << "filling is the default";
  set_window_area(vs, 1920, 1080);
  EXPECT_TRUE(window_view(vs) == (View{240, 0, 1440, 1080, 0}));
  EXPECT_EQ(window_area_w(vs), 1920);
  // Whole steps asked for: the same window shows scale 1, and back.
  set_enlarge_rule(vs, Enlarge::WholeSteps);
  EXPECT_TRUE(window_view(vs) == (View{560, 240, 800, 600, 1}));
  EXPECT_EQ(window_scale(vs), 1);
  set_enlarge_rule(vs, Enlarge::Fill);
  EXPECT_TRUE(window_view(vs) == (View{240, 0, 1440, 1080, 0}));
  EXPECT_EQ(window_scale(vs), 0);
  // The window opened at a scale keeps it, whatever the rule.
  set_window_scale(vs, 3);
  EXPECT_TRUE(window_view(vs) == (View{0, 0, 2400, 1800, 3}));
  EXPECT_EQ(window_area_h(vs), 1800);
  set_window_area(vs, FRAME_W * 2, FRAME_H * 2);
  EXPECT_TRUE(window_view(vs) == (View{0, 0, 1600, 1200, 2}));
}

}  // namespace
