// The window's scale: chosen for the desktop, and the mouse read back in the
// picture's own pixels.
#include <gtest/gtest.h>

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

// The picture in a window of any size: the largest whole scale that fits,
// centred; smaller than the picture, shrunk with its shape kept.
TEST(WindowView, LargestWholeScaleCentredOrShrunkToFit) {
  struct Case {
    int aw, ah;
    View want;
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600, 1}},
      {1920, 1080, {560, 240, 800, 600, 1}},      // full screen on the common desktop
      {1920, 1200, {160, 0, 1600, 1200, 2}},
      {3840, 2160, {720, 180, 2400, 1800, 3}},    // 4K full screen
      {2560, 1440, {480, 120, 1600, 1200, 2}},
      {1599, 1200, {399, 300, 800, 600, 1}},      // one pixel short of scale 2
      {1024, 600, {112, 0, 800, 600, 1}},         // small screen, still whole
      {1024, 599, {113, 0, 798, 599, 0}},         // a row short: shrunk to the height
      {640, 480, {0, 0, 640, 480, 0}},
      {640, 1000, {0, 260, 640, 480, 0}},         // shrunk to the width
      {7680, 4320, {1040, 60, 5600, 4200, 7}},     // 8K: no limit of four
  };
  for (const Case &c : cases) {
    const View v = fit_view(c.aw, c.ah);
    EXPECT_TRUE(v == c.want) << c.aw << "x" << c.ah << ": got " << v.x << "," << v.y << " " << v.w << "x" << v.h
                             << " at " << v.scale;
  }
}

// Window points on a centred or shrunk picture, and off it.
TEST(WindowView, WindowPointsOnTheViewBecomePicturePoints) {
  const View centred{560, 240, 800, 600, 1}, big{720, 180, 2400, 1800, 3}, shrunk{0, 0, 640, 480, 0};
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
      {shrunk, 639, 479, 798, 598, true},   {shrunk, 640, 480, 799, 599, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(view_to_frame_x(c.v, c.wx), c.fx) << c.wx << " at " << c.v.scale;
    EXPECT_EQ(view_to_frame_y(c.v, c.wy), c.fy) << c.wy << " at " << c.v.scale;
    EXPECT_EQ(view_holds(c.v, c.wx, c.wy), c.on) << c.wx << "," << c.wy;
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

TEST(WindowView, TheWindowAreaSetsTheViewAndAScaleSetsItAtTheCorner) {
  set_window_area(1920, 1080);
  EXPECT_TRUE(window_view() == (View{560, 240, 800, 600, 1}));
  EXPECT_EQ(window_area_w(), 1920);
  set_window_scale(3);
  EXPECT_TRUE(window_view() == (View{0, 0, 2400, 1800, 3}));
  EXPECT_EQ(window_area_h(), 1800);
  set_window_scale(1);
}

}  // namespace
