// The intro's timing: which wing position each bird shows, which background
// each frame draws, when the storm starts again and where the flock flies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screens/presentation/intro.h"
#include "tests/support/game_env.h"

namespace {

// Stand-ins for the wing pictures, one solid colour each, drawn into a
// small picture of the test's own.
class BirdDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_allegro();
    BITMAP **wings = intro_assets().wings;
    std::copy(wings, wings + 3, saved_wings_);
    wings[0] = solid(4, 3, 0xff0000);
    wings[1] = solid(4, 3, 0x00ff00);
    wings[2] = solid(4, 3, 0x0000ff);
    canvas_ = create_bitmap(200, 200);
  }
  void TearDown() override {
    BITMAP **wings = intro_assets().wings;
    for (int k = 0; k < 3; ++k) destroy_bitmap(wings[k]);
    std::copy(saved_wings_, saved_wings_ + 3, wings);
    destroy_bitmap(canvas_);
  }
  static BITMAP *solid(int w, int h, int rgb) {
    BITMAP *bm = create_bitmap(w, h);
    clear_to_color(bm, makecol(rgb >> 16, (rgb >> 8) & 255, rgb & 255));
    return bm;
  }
  // The wing position drawn at (x, y): '1' up, '2' level, '3' down, or '-' for none.
  char drawn_at(int x, int y) const {
    switch (testenv::rgb_at(canvas_, x, y)) {
      case 0xff0000: return '1';
      case 0x00ff00: return '2';
      case 0x0000ff: return '3';
      default: return '-';
    }
  }

  BITMAP *saved_wings_[3] = {};
  BITMAP *canvas_ = nullptr;
};

TEST_F(BirdDrawing, OneFlapOfEachBirdDrawsTheWingsInTurnAndStartsOver) {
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
      clear_to_color(canvas_, makecol(0, 0, 0));
      const int next = draw_bird(canvas_, k.period, c, 100, 100, k.dx, k.dy);
      seen += drawn_at(100 + k.dx, 100 + k.dy);
      EXPECT_EQ(drawn_at(100 + k.dx + 3, 100 + k.dy + 2), seen.back()) << "whole sprite at counter " << c;
      EXPECT_EQ(drawn_at(100 + k.dx - 1, 100 + k.dy), '-');
      EXPECT_EQ("123"[wing_at(k.period, c)], seen.back()) << "the wings drawn are the ones named";
      EXPECT_EQ(next, next_wing_counter(k.period, c));
      EXPECT_EQ(next, c + 1 < static_cast<int>(wings.size()) ? c + 1 : 1) << "after counter " << c;
      c = next;
    }
    EXPECT_EQ(seen, wings);
    // The second flap is one frame shorter: it starts from 1, not 0.
    EXPECT_EQ(c, 1);
    int frames = 1;
    while ((c = draw_bird(canvas_, k.period, c, 100, 100, k.dx, k.dy)) != 1) ++frames;
    EXPECT_EQ(frames, k.period + 6);
  }
}

TEST_F(BirdDrawing, DrawsRelativeToTheFlockAndLeavesTheMaskSeeThrough) {
  BITMAP *masked = create_bitmap(4, 3);
  clear_to_color(masked, bitmap_mask_color(masked));
  putpixel(masked, 1, 1, makecol(0, 255, 0));
  destroy_bitmap(intro_assets().wings[1]);
  intro_assets().wings[1] = masked;
  clear_to_color(canvas_, makecol(9, 9, 9));
  draw_bird(canvas_, 15, 0, 20, 30, 45, 20);
  EXPECT_EQ(drawn_at(20 + 45 + 1, 30 + 20 + 1), '2');
  EXPECT_EQ(testenv::rgb_at(canvas_, 20 + 45, 30 + 20), 0x090909);
}

// What frame n of the intro draws behind the birds.
struct Background {
  int picture;  // index into IntroAssets::backgrounds; -1 none
  bool storm;
};

TEST(IntroSchedule, FirstHundredFortyFrames) {
  // Frames not listed show the first background. A cycle is 68 frames after
  // the first one of 70; frames 69 and 137 draw nothing new.
  const std::pair<int, Background> special[] = {
      {66, {1, true}},  {67, {2, false}},  {68, {3, false}},  {69, {-1, false}},
      {134, {1, true}}, {135, {2, false}}, {136, {3, false}}, {137, {-1, false}},
  };
  int counter = 0;
  for (int frame = 0; frame < 140; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Background want{0, false};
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
