// The board and the clock as drawn into a picture, with plain coloured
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
// real ones back afterwards. The board and the clock are drawn into a
// picture of the test's own.
class PlayDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_allegro();
    Sprites &sprites = assets().sprites;
    saved_ = sprites;
    target_ = create_bitmap(800, 600);
    clear_to_color(target_, colour(BACKGROUND));
    sprites.hole = solid(20, HOLE_RGB);
    sprites.peg = solid(20, PEG_RGB);
    sprites.selected_peg = solid(20, SELECTED_RGB);
    sprites.clock_colon = solid(8, COLON_RGB);
    for (int d = 0; d < 10; ++d) sprites.clock_digits[d] = solid(18, digit_rgb(d));
  }
  void TearDown() override {
    Sprites &sprites = assets().sprites;
    for (BITMAP *bmp : {target_, sprites.hole, sprites.peg, sprites.selected_peg, sprites.clock_colon})
      destroy_bitmap(bmp);
    for (BITMAP *digit : sprites.clock_digits) destroy_bitmap(digit);
    sprites = saved_;
    reset_clock();
  }

  static constexpr int HOLE_RGB = 0x0000c0, PEG_RGB = 0xc00000, SELECTED_RGB = 0x00c000, COLON_RGB = 0xfffff0;
  static int colour(int rgb) { return makecol((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }
  static int digit_rgb(int d) { return 0x101000 + d * 0x100011; }
  static BITMAP *solid(int w, int rgb) {
    BITMAP *bmp = create_bitmap(w, 20);
    clear_to_color(bmp, colour(rgb));
    return bmp;
  }
  int drawn_pixels() const { return 800 * 600 - testenv::count_colour(target_, 0, 0, 799, 599, BACKGROUND); }

  // Sets the clock's counters as the timer leaves them: `minutes` in the
  // minutes counter (which may run ahead of the seconds after a reset met a
  // tick), `seconds` in the seconds counter.
  static void set_clock(int seconds, int minutes) {
    set_clock_seconds(minutes * 60);
    follow_clock_minutes();
    set_clock_seconds(seconds);
  }

  Sprites saved_;
  BITMAP *target_ = nullptr;
};

TEST_F(PlayDrawing, CellsAtTheirScreenPositions) {
  Grid g = make_grid();
  cell(g, 0, 0) = HOLE;
  cell(g, 14, 14) = PEG;
  cell(g, 2, 5) = SELECTED_PEG;
  draw_board(target_, g);
  EXPECT_EQ(testenv::rgb_at(target_, 230, 130), HOLE_RGB);
  EXPECT_EQ(testenv::rgb_at(target_, 510, 410), PEG_RGB);
  EXPECT_EQ(testenv::rgb_at(target_, 529, 429), PEG_RGB);
  EXPECT_EQ(testenv::rgb_at(target_, 330, 170), SELECTED_RGB);
  EXPECT_EQ(testenv::rgb_at(target_, 349, 189), SELECTED_RGB);
  EXPECT_EQ(drawn_pixels(), 3 * 20 * 20);  // nothing else
}

TEST_F(PlayDrawing, OffBoardGridDrawsNothing) {
  draw_board(target_, make_grid());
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
      clear_to_color(target_, colour(BACKGROUND));
      set_clock(c.secs, c.mins);
      const bool limit = c.shows[0] == '-';
      EXPECT_EQ(clock_hours(clock_seconds()) > CLOCK_MAX_HOURS, limit);
      draw_clock(target_, clock_seconds(), px, py);
      int sprites = 0;
      for (int i = 0; i < 7; ++i) {
        const char ch = c.shows[i];
        const int want = ch == ':' ? COLON_RGB : ch == '-' ? BACKGROUND : digit_rgb(ch - '0');
        EXPECT_EQ(testenv::rgb_at(target_, px + dx[i] + 5, py + 10), want) << "character " << i;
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
    reset_clock();
    for (int i = 0; i < before; ++i) tick_clock_second();
    reset_clock();
    for (int i = 0; i < 10 * 3600 - 1; ++i) {
      tick_clock_second();
      if (i % 60 == 59) {
        ASSERT_LE(clock_hours(clock_seconds()), CLOCK_MAX_HOURS) << "after " << i + 1 << " s";
      }
    }
    EXPECT_EQ(clock_hours(clock_seconds()), CLOCK_MAX_HOURS);
    tick_clock_second();
    EXPECT_GT(clock_hours(clock_seconds()), CLOCK_MAX_HOURS);
  }
}

}  // namespace
