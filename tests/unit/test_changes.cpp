// Which parts of a frame changed: the mask colour keeps the old pixel, and
// the changed tiles come out as few rectangles, cut at the picture's edge.
#include <gtest/gtest.h>

#include <allegro.h>

#include <vector>

#include "display/changes.h"
#include "tests/support/game_env.h"

namespace {

// A picture 70 x 20: tiles of 32 x 8 make three columns (the last 6 wide)
// and three rows (the last 4 high).
constexpr int W = 70, H = 20;

struct Case {
  const char *what;
  std::vector<unsigned char> dirty;  // 3 x 3 flags, row by row
  std::vector<FrameRect> rects;
};

TEST(CollectRects, TilesJoinedAlongARowAndDownWhenTheySpanTheSameColumns) {
  const Case cases[] = {
      {"nothing", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {"everything: one rectangle cut at the edges", {1, 1, 1, 1, 1, 1, 1, 1, 1}, {{0, 0, W, H}}},
      {"the last tile alone", {0, 0, 0, 0, 0, 0, 0, 0, 1}, {{64, 16, 6, 4}}},
      {"a run along a row", {0, 1, 1, 0, 0, 0, 0, 0, 0}, {{32, 0, 38, 8}}},
      {"two runs in a row", {1, 0, 1, 0, 0, 0, 0, 0, 0}, {{0, 0, 32, 8}, {64, 0, 6, 8}}},
      {"a column down", {0, 1, 0, 0, 1, 0, 0, 1, 0}, {{32, 0, 32, H}}},
      {"other columns below are not joined", {1, 1, 0, 0, 1, 0, 0, 0, 0}, {{0, 0, 64, 8}, {32, 8, 32, 8}}},
      {"a gap ends a rectangle", {1, 0, 0, 0, 0, 0, 1, 0, 0}, {{0, 0, 32, 8}, {0, 16, 32, 4}}},
  };
  for (const Case &c : cases) {
    std::vector<FrameRect> got = {{1, 2, 3, 4}};  // what was there before goes
    collect_rects(c.dirty, W, H, got);
    EXPECT_EQ(got, c.rects) << c.what;
  }
}

TEST(TakeFrame, TheMaskKeepsTheOldPixelAndOnlyChangedTilesAreFlagged) {
  testenv::start_allegro();
  BITMAP *frame = create_bitmap_ex(32, W, H), *shown = create_bitmap_ex(32, W, H);
  clear_to_color(frame, 0x102030);
  clear_to_color(shown, 0x102030);
  std::vector<unsigned char> dirty;

  take_frame(frame, shown, false, dirty);
  EXPECT_EQ(dirty, std::vector<unsigned char>(9, 0)) << "the same picture";
  take_frame(frame, shown, true, dirty);
  EXPECT_EQ(dirty, std::vector<unsigned char>(9, 1)) << "sent whole, every tile";

  // One pixel in the middle tile, the mask colour over the last tile (which
  // draws nothing) and one pixel in the last column's partial tile.
  putpixel(frame, 40, 10, 0xffffff);
  rectfill(frame, 64, 16, 69, 19, bitmap_mask_color(frame));
  putpixel(frame, 69, 0, 0x000001);
  take_frame(frame, shown, false, dirty);
  EXPECT_EQ(dirty, (std::vector<unsigned char>{0, 0, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(getpixel(shown, 40, 10), 0xffffff);
  EXPECT_EQ(getpixel(shown, 69, 0), 0x000001);
  EXPECT_EQ(getpixel(shown, 66, 18), 0x102030) << "under the mask the old pixel stays";
  destroy_bitmap(frame);
  destroy_bitmap(shown);
}

}  // namespace
