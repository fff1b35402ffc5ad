// The intro's timing: which wing position each bird shows, which background
// each frame draws, when the storm starts again and where the flock flies.
#include <gtest/gtest.h>

#include <string>

#include "screens/presentation/intro.h"
#include "tests/support/game_env.h"

namespace {

// Stand-ins for the wing sprites, one solid colour each, and a small buf.
class BirdieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_allegro();
    saved_ = {fly1, fly2, fly3, buf, pos1, pos2};
    fly1 = solid(4, 3, 0xff0000);
    fly2 = solid(4, 3, 0x00ff00);
    fly3 = solid(4, 3, 0x0000ff);
    buf = create_bitmap(200, 200);
    pos1 = 100;
    pos2 = 100;
  }
  void TearDown() override {
    for (BITMAP *bm : {fly1, fly2, fly3, buf}) destroy_bitmap(bm);
    fly1 = saved_.f1;
    fly2 = saved_.f2;
    fly3 = saved_.f3;
    buf = saved_.b;
    pos1 = saved_.p1;
    pos2 = saved_.p2;
  }
  static BITMAP *solid(int w, int h, int rgb) {
    BITMAP *bm = create_bitmap(w, h);
    clear_to_color(bm, makecol(rgb >> 16, (rgb >> 8) & 255, rgb & 255));
    return bm;
  }
  // The wing position drawn at (x, y): '1', '2', '3', or '-' for none.
  static char drawn_at(int x, int y) {
    switch (testenv::rgb_at(buf, x, y)) {
      case 0xff0000: return '1';
      case 0x00ff00: return '2';
      case 0x0000ff: return '3';
      default: return '-';
    }
  }

  struct Saved {
    BITMAP *f1, *f2, *f3, *b;
    int p1, p2;
  } saved_{};
};

TEST_F(BirdieTest, OneFlapOfEachBirdDrawsTheWingsInTurnAndStartsOver) {
  struct Case {
    int period, dx, dy;
  };
  for (const Case &k : {Case{10, 0, 0}, Case{15, 45, 20}, Case{20, 0, 40}}) {
    SCOPED_TRACE("period " + std::to_string(k.period));
    // Counters 0 .. p-1 rest the wings, then up, up, rest, rest, down, down, rest.
    const std::string wings = std::string(k.period, '2') + "1122332";
    std::string seen;
    int c = 0;
    for (size_t i = 0; i < wings.size(); ++i) {
      clear_to_color(buf, makecol(0, 0, 0));
      const int next = birdie(k.period, c, k.dx, k.dy);
      seen += drawn_at(100 + k.dx, 100 + k.dy);
      EXPECT_EQ(drawn_at(100 + k.dx + 3, 100 + k.dy + 2), seen.back()) << "whole sprite at counter " << c;
      EXPECT_EQ(drawn_at(100 + k.dx - 1, 100 + k.dy), '-');
      EXPECT_EQ(next, c + 1 < static_cast<int>(wings.size()) ? c + 1 : 1) << "after counter " << c;
      c = next;
    }
    EXPECT_EQ(seen, wings);
    // The second flap is one frame shorter: it starts from 1, not 0.
    EXPECT_EQ(c, 1);
    int frames = 1;
    while ((c = birdie(k.period, c, k.dx, k.dy)) != 1) ++frames;
    EXPECT_EQ(frames, k.period + 6);
  }
}

TEST_F(BirdieTest, DrawsRelativeToTheFlockAndLeavesTheMaskSeeThrough) {
  BITMAP *masked = create_bitmap(4, 3);
  clear_to_color(masked, bitmap_mask_color(masked));
  putpixel(masked, 1, 1, makecol(0, 255, 0));
  destroy_bitmap(fly2);
  fly2 = masked;
  clear_to_color(buf, makecol(9, 9, 9));
  pos1 = 20;
  pos2 = 30;
  birdie(15, 0, 45, 20);
  EXPECT_EQ(drawn_at(20 + 45 + 1, 30 + 20 + 1), '2');
  EXPECT_EQ(testenv::rgb_at(buf, 20 + 45, 30 + 20), 0x090909);
}

// What frame n of the intro draws behind the birds.
struct Background {
  BITMAP *const *picture;
  bool storm;
};

TEST(IntroSchedule, FirstHundredFortyFrames) {
  // Frames not listed show the first background. A cycle is 68 frames after
  // the first one of 70; frames 69 and 137 draw nothing new.
  const std::pair<int, Background> special[] = {
      {66, {&i2, true}},  {67, {&i3, false}},  {68, {&i4, false}},  {69, {nullptr, false}},
      {134, {&i2, true}}, {135, {&i3, false}}, {136, {&i4, false}}, {137, {nullptr, false}},
  };
  int counter = 0;
  for (int frame = 0; frame < 140; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Background want{&i1, false};
    for (const auto &s : special)
      if (s.first == frame) want = s.second;
    const IntroStep step = intro_step(counter);
    EXPECT_EQ(step.background, want.picture);
    EXPECT_EQ(step.restart_storm, want.storm);
    if (frame == 69) {
      EXPECT_EQ(counter, 6900);
      EXPECT_EQ(step.next_counter, 200);
    }
    counter = step.next_counter;
  }
}

TEST(IntroSchedule, FlockWrapsFromTheRightEdgeToZero) {
  int pos = 100;  // where frame 0 draws the flock
  for (int frame = 1; frame <= 350; ++frame) {
    pos = advance_flock(pos);
    if (frame == 349) {
      EXPECT_EQ(pos, 798);
    }
    ASSERT_GE(pos, 0);
    ASSERT_LE(pos, 798) << "frame " << frame;
  }
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(advance_flock(pos), 2);
}

}  // namespace
