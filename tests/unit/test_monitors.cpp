// The monitor the window opens on, and the room its screen keeps for growing.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/monitors.h"

namespace {

const Monitor LEFT{0, 0, 2560, 1440, false}, RIGHT{2560, 0, 1920, 1080, true}, BELOW{0, 1440, 1024, 600, false};

TEST(Monitors, ThePointersMonitorElseThePrimaryElseTheFirst) {
  struct Case {
    std::vector<Monitor> list;
    int px, py;
    Monitor want;
  };
  const Case cases[] = {
      {{LEFT, RIGHT}, 100, 100, LEFT},
      {{LEFT, RIGHT}, 2559, 1439, LEFT},
      {{LEFT, RIGHT}, 2560, 0, RIGHT},
      {{LEFT, RIGHT}, 3000, 1200, RIGHT},   // below the smaller monitor: none holds it
      {{LEFT, RIGHT}, -1, -1, RIGHT},       // pointer unknown: the primary
      {{LEFT, BELOW}, 5000, 5000, LEFT},    // no primary: the first
      {{LEFT, BELOW}, 10, 1500, BELOW},
      {{}, 10, 10, Monitor{}},
  };
  for (const Case &c : cases) {
    const Monitor m = pick_monitor(c.list, c.px, c.py);
    EXPECT_TRUE(m == c.want) << c.px << "," << c.py << ": got " << m.x << "," << m.y << " " << m.w << "x" << m.h;
  }
}

TEST(Monitors, RoomForTheLargestMonitorAndAtLeastThePicture) {
  int w = 0, h = 0;
  largest_monitor({LEFT, RIGHT}, 800, 600, &w, &h);
  EXPECT_EQ(w, 2560);
  EXPECT_EQ(h, 1440);
  largest_monitor({Monitor{0, 0, 640, 480, true}}, 800, 600, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  largest_monitor({BELOW, Monitor{0, 0, 700, 900, false}}, 800, 600, &w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 900);
}

}  // namespace

// A screen made smaller than its monitors say (a server whose list of
// monitors lags behind the change): full screen fits the screen as it is.
TEST(Monitors, CutToTheScreenAsItIsNow) {
  const Monitor big{0, 0, 1920, 1080, true}, right{1920, 0, 1280, 1024, false};
  struct Case {
    const char *what;
    std::vector<Monitor> listed;
    int screen_w, screen_h;
    std::vector<Monitor> expected;
  } const cases[] = {
      {"as listed", {big}, 1920, 1080, {big}},
      {"shrunk to 1366x768", {big}, 1366, 768, {Monitor{0, 0, 1366, 768, true}}},
      {"the right monitor gone with the screen's right half", {big, right}, 1920, 1080, {big}},
      {"the right monitor cut", {big, right}, 2400, 900,
       {Monitor{0, 0, 1920, 900, true}, Monitor{1920, 0, 480, 900, false}}},
      {"none listed: the screen", {}, 1024, 600, {Monitor{0, 0, 1024, 600, true}}},
  };
  for (const Case &c : cases) {
    const std::vector<Monitor> got = cut_to_screen(c.listed, c.screen_w, c.screen_h);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_TRUE(got[k] == c.expected[k]) << c.what << ": " << got[k].x << "," << got[k].y << " " << got[k].w << "x"
                                           << got[k].h;
      EXPECT_EQ(got[k].primary, c.expected[k].primary) << c.what;
    }
  }
}
