// The board and the clock as drawn into `buffer`, with plain coloured
// stand-ins for the sprites so every sprite can be told apart.
#include <gtest/gtest.h>

#include <string>

#include "screens/play/board.h"
#include "screens/play/draw.h"
#include "screens/play/clock.h"
#include "assets/resources.h"
#include "tests/support/game_env.h"

namespace {

constexpr int BACKGROUND = 0x203040;

// Swaps the sprites that the drawing uses for solid squares, and puts the
// real ones back afterwards.
class PlayDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_allegro();
    saved_buffer_ = assets().back_buffer;
    saved_b_ = b, saved_r_ = r, saved_s_ = s, saved_pt_ = assets().sprites.clock_colon;
    for (int d = 0; d < 10; ++d) saved_tim_[d] = assets().sprites.clock_digits[d];

    assets().back_buffer = create_bitmap(800, 600);
    clear_to_color(assets().back_buffer, colour(BACKGROUND));
    b = solid(20, 0x0000c0);
    r = solid(20, 0xc00000);
    s = solid(20, 0x00c000);
    assets().sprites.clock_colon = solid(8, 0xfffff0);
    for (int d = 0; d < 10; ++d) assets().sprites.clock_digits[d] = solid(18, digit_rgb(d));
  }
  void TearDown() override {
    for (BITMAP *bmp : {assets().back_buffer, b, r, s, assets().sprites.clock_colon}) destroy_bitmap(bmp);
    for (int d = 0; d < 10; ++d) destroy_bitmap(assets().sprites.clock_digits[d]);
    assets().back_buffer = saved_buffer_;
    b = saved_b_, r = saved_r_, s = saved_s_, assets().sprites.clock_colon = saved_pt_;
    for (int d = 0; d < 10; ++d) assets().sprites.clock_digits[d] = saved_tim_[d];
  }

  static int colour(int rgb) { return makecol((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
  static int digit_rgb(int d) { return 0x101000 + d * 0x100011; }
  static BITMAP *solid(int w, int rgb) {
    BITMAP *bmp = create_bitmap(w, 20);
    clear_to_color(bmp, colour(rgb));
    return bmp;
  }
  int drawn_pixels() const { return 800 * 600 - testenv::count_colour(assets().back_buffer, 0, 0, 799, 599, BACKGROUND); }

  BITMAP *saved_buffer_, *saved_b_, *saved_r_, *saved_s_, *saved_pt_, *saved_tim_[10];
};

TEST_F(PlayDrawing, CellsAtTheirScreenPositions) {
  Grid g = make_grid();
  cell(g, 0, 0) = HOLE;
  cell(g, 14, 14) = PEG;
  cell(g, 2, 5) = SELECTED_PEG;
  show(g);
  EXPECT_EQ(testenv::rgb_at(assets().back_buffer, 230, 130), 0x0000c0);
  EXPECT_EQ(testenv::rgb_at(assets().back_buffer, 510, 410), 0xc00000);
  EXPECT_EQ(testenv::rgb_at(assets().back_buffer, 529, 429), 0xc00000);
  EXPECT_EQ(testenv::rgb_at(assets().back_buffer, 330, 170), 0x00c000);
  EXPECT_EQ(testenv::rgb_at(assets().back_buffer, 349, 189), 0x00c000);
  EXPECT_EQ(drawn_pixels(), 3 * 20 * 20);  // nothing else
}

TEST_F(PlayDrawing, OffBoardGridDrawsNothing) {
  show(make_grid());
  EXPECT_EQ(drawn_pixels(), 0);
}

struct ClockCase {
  int secs, mins;
  const char *shows;  // H:MM:SS as drawn; '-' where nothing may be drawn
};

TEST_F(PlayDrawing, ClockDigitsAndPlaces) {
  const ClockCase cases[] = {
      {0, 0, "0:00:00"},       {5, 0, "0:00:05"},       {59, 0, "0:00:59"},     {60, 1, "0:01:00"},
      {3599, 59, "0:59:59"},   {3600, 60, "1:00:00"},   {5999, 99, "1:39:59"},  {3570, 60, "0:59:30"},
      {610, 10, "0:10:10"},    {35999, 599, "9:59:59"}, {36000, 600, "-:00:00"}, {36061, 601, "-:01:01"},
      {35999, 600, "9:59:59"},  // minutes counter ahead of the seconds: not shown
  };
  // Position of each character of "H:MM:SS" relative to the seconds' units digit.
  const int dx[] = {-106, -87, -78, -53, -33, -25, 0};
  for (const int px : {725, 300}) {
    const int py = px == 725 ? 80 : 400;
    for (const ClockCase &c : cases) {
      SCOPED_TRACE(std::string(c.shows) + " at x " + std::to_string(px));
      clear_to_color(assets().back_buffer, colour(BACKGROUND));
      x = c.secs;
      y = c.mins;
      const bool limit = c.shows[0] == '-';
      EXPECT_EQ(print_time(px, py), limit);
      int sprites = 0;
      for (int i = 0; i < 7; ++i) {
        const char ch = c.shows[i];
        const int want = ch == ':' ? 0xfffff0 : ch == '-' ? BACKGROUND : digit_rgb(ch - '0');
        EXPECT_EQ(testenv::rgb_at(assets().back_buffer, px + dx[i] + 5, py + 10), want) << "character " << i;
        if (ch != '-') ++sprites;
      }
      // Digits are 18 wide and separators 8: nothing drawn beyond them.
      EXPECT_EQ(drawn_pixels(), (sprites - 2) * 18 * 20 + 2 * 8 * 20);
    }
  }
}

// Ten hours of play, counted from a reset at any moment of the timer's
// minute, reach the limit on their last second and not before.
TEST_F(PlayDrawing, TenHourLimitFallsAfterTenHoursOfPlay) {
  for (const int before : {0, 30, 59}) {
    SCOPED_TRACE("reset " + std::to_string(before) + " s into the run");
    x = 0;
    y = 0;
    for (int i = 0; i < before; ++i) inc_xx();
    y = 0;
    x = 0;
    for (int i = 0; i < 10 * 3600 - 1; ++i) {
      inc_xx();
      if (i % 60 == 59) {
        ASSERT_FALSE(print_time(725, 80)) << "after " << i + 1 << " s";
      }
    }
    EXPECT_FALSE(print_time(725, 80));
    inc_xx();
    EXPECT_TRUE(print_time(725, 80));
  }
}

}  // namespace
