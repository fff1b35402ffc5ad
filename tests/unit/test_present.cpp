// Showing a frame: the sprite copy, skipped only when the screen already
// shows exactly that frame.
#include <gtest/gtest.h>

#include "shell/present.h"
#include "tests/support/game_env.h"

namespace {

class Present : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_allegro();
    frame = create_bitmap(800, 600);
    clear_to_color(frame, makecol(10, 120, 30));
    clear_to_color(screen, makecol(0, 0, 0));
  }
  void TearDown() override { destroy_bitmap(frame); }
  BITMAP *frame = nullptr;
};

TEST_F(Present, CopiesTheFrameAndKeepsTheScreenWhereItHoldsTheMaskColour) {
  putpixel(frame, 5, 5, makecol(255, 0, 255));
  putpixel(frame, 799, 599, makecol(200, 1, 2));
  present(frame);
  EXPECT_EQ(testenv::rgb_at(screen, 0, 0), 0x0a781e);
  EXPECT_EQ(testenv::rgb_at(screen, 799, 599), 0xc80102);
  EXPECT_EQ(testenv::rgb_at(screen, 5, 5), 0x000000) << "the mask colour is see-through";
}

TEST_F(Present, KnowsWhenTheScreenAlreadyShowsTheFrame) {
  EXPECT_FALSE(already_shown(frame, screen));
  present(frame);
  EXPECT_TRUE(already_shown(frame, screen));
  // One pixel anywhere, the last one included, makes it a new frame.
  for (const auto &p : {std::pair<int, int>{0, 0}, {400, 300}, {799, 599}}) {
    putpixel(frame, p.first, p.second, makecol(1, 2, 3));
    EXPECT_FALSE(already_shown(frame, screen));
    present(frame);
    EXPECT_EQ(testenv::rgb_at(screen, p.first, p.second), 0x010203);
    EXPECT_TRUE(already_shown(frame, screen));
  }
  // A change made to the screen behind our back is seen too.
  putpixel(screen, 10, 10, makecol(9, 9, 9));
  EXPECT_FALSE(already_shown(frame, screen));
  present(frame);
  EXPECT_EQ(testenv::rgb_at(screen, 10, 10), 0x0a781e);
}

TEST_F(Present, OtherDepthsOrSizesAreAlwaysCopied) {
  BITMAP *small = create_bitmap_ex(16, 800, 600);
  EXPECT_FALSE(already_shown(small, screen));
  destroy_bitmap(small);
  BITMAP *big = create_bitmap(900, 600);
  EXPECT_FALSE(already_shown(big, screen));
  destroy_bitmap(big);
  EXPECT_FALSE(already_shown(nullptr, screen));
}

}  // namespace
