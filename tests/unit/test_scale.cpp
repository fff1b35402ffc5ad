// The window's scale: chosen for the desktop, and the mouse read back in the
// picture's own pixels.
#include <gtest/gtest.h>

#include "ground/scale.h"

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
