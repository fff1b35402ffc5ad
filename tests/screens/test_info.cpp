// The instructions and credits screens' real loop, driven by a scripted player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kits/weblink.h"

#include "assets/resources.h"
#include "display/present.h"
#include "screens/menu/menu.h"
#include "screens/presentation/info.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"

namespace {

constexpr int BROWN = 0x291600;    // makecol(41, 22, 0)
constexpr int RED_INK = 0x290700;  // makecol(41, 7, 0)

struct Line {
  int y;
  int ink;
  const char *text;
};
const Line lines[] = {
    {100, BROWN, "This is a free downloadable PC game. Hoplar game has derived"},
    {130, BROWN, "its concept from Peg Solitaire, a board game involving"},
    {160, BROWN, "movement of pegs on board with holes called Brainvita."},
    {210, BROWN, "There are two levels of play:"},
    {240, RED_INK, "Puzzle Level (remove all the pegs but one)"},
    {270, BROWN, "Strategy Level (remove as many pegs as possible)"},
    {320, BROWN, "Strategy: To remove a peg click a peg and click the empty"},
    {350, BROWN, "space nearby in the same row. "},
};
constexpr int ROW_H = 20;  // a line of text at size 17, with its descenders

// The screens run with a recording xdg-open first on PATH, so the web link
// opens no browser and each call leaves a line.
class InfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    untouched_ = makecol(0x12, 0x34, 0x56);
    clear_to_color(screen, untouched_);
    forget_shown_frame(testenv::display());  // drawn on behind the copy's back
  }

  int untouched_ = 0;
  testenv::BrowserStub browser_;
};

// Leftmost and rightmost column in which the row band holds the ink.
std::pair<int, int> ink_columns(BITMAP *bmp, int y, int ink) {
  int left = -1, right = -1;
  for (int x = 0; x < 800; ++x)
    if (testenv::count_colour(bmp, x, y, x, y + ROW_H - 1, ink) > 0) {
      if (left < 0) left = x;
      right = x;
    }
  return {left, right};
}

// The two pages, by the call that shows each.
struct Page {
  const char *name;
  Next (*run)();
};
const Page pages[] = {{"instructions", run_instructions}, {"credits", run_credits}};

TEST_F(InfoTest, InstructionsDrawTheirEightLinesAtSize17AndTheirPicture) {
  for (const Line &l : lines)
    ASSERT_EQ(testenv::count_colour(item(ITEM_COMMON_BG), 0, l.y, 799, l.y + ROW_H - 1, l.ink), 0)
        << "the background already holds the ink of row " << l.y;
  ScriptedSeam player;
  player.move(700, 450).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_instructions(), Next::main_menu());
  EXPECT_EQ(player.pauses(), 2) << "left when Esc came up";
  EXPECT_EQ(player.pause_ms(), (std::vector<int>{16, 16}));

  alfont_set_font_size(assets().main_font, 17);  // the size the lines are measured at
  for (const Line &l : lines) {
    SCOPED_TRACE(std::string("line \"") + l.text + "\"");
    const int other = l.ink == BROWN ? RED_INK : BROWN;
    EXPECT_GT(testenv::count_colour(screen, 0, l.y, 799, l.y + ROW_H - 1, l.ink), 20);
    EXPECT_EQ(testenv::count_colour(screen, 0, l.y, 799, l.y + ROW_H - 1, other), 0);
    // The line starts at x 150 and is as wide as its text at size 17.
    const auto cols = ink_columns(screen, l.y, l.ink);
    EXPECT_NEAR(cols.first, 150, 3);
    EXPECT_NEAR(cols.second, 150 + alfont_text_length(assets().main_font, l.text), 12);
  }
  alfont_set_font_size(assets().main_font, MAIN_FONT_SIZE);
  // Nothing between the third and the fourth line.
  EXPECT_EQ(testenv::count_colour(screen, 0, 185, 799, 205, BROWN), 0);
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.instructions_picture, 150, 420));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.menu_button, 550, 530));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.pointer, 700, 450));
}

TEST_F(InfoTest, CreditsShowTheirPicturesWithoutChangingTheFontSize) {
  alfont_set_font_size(assets().main_font, MAIN_FONT_SIZE);
  ScriptedSeam player;
  player.move(5, 590).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_credits(), Next::main_menu());
  EXPECT_TRUE(testenv::sprite_at(screen, item(ITEM_CREDITS_A), 390, 50));
  EXPECT_TRUE(testenv::sprite_at(screen, item(ITEM_CREDITS_B), 64, 100));
  EXPECT_TRUE(testenv::sprite_at(screen, item(ITEM_CREDITS_C), 470, 380));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.menu_button, 550, 530));
  EXPECT_FALSE(testenv::sprite_at(screen, assets().sprites.instructions_picture, 150, 420));
  EXPECT_EQ(testenv::count_colour(screen, 0, 100, 799, 100 + ROW_H - 1, BROWN), 0) << "the instructions' text";
  EXPECT_EQ(alfont_get_font_size(assets().main_font), MAIN_FONT_SIZE);
}

// The MENU button acts when the button comes up, where the press was made;
// the frame of the press shows the page with the pointer there.
TEST_F(InfoTest, MenuButtonReturnsAtItsReleaseFromWhereThePressBegan) {
  struct Click {
    int px, py, rx, ry;
    bool returns;
  };
  const Click clicks[] = {
      {550, 530, 550, 530, true},  {670, 562, 670, 562, true},  {610, 545, 300, 300, true},
      {549, 545, 549, 545, false}, {671, 545, 671, 545, false}, {610, 529, 610, 529, false},
      {610, 563, 610, 563, false}, {300, 300, 610, 545, false}, {17, 17, 17, 17, false},
      {170, 30, 170, 30, false},
  };
  for (const Page &page : pages)
    for (const Click &c : clicks) {
      SCOPED_TRACE(::testing::Message() << page.name << ", press at " << c.px << "," << c.py << ", release at "
                                        << c.rx << "," << c.ry);
      clear_to_color(screen, untouched_);
      forget_shown_frame(testenv::display());  // drawn on behind the copy's back
      bool shown_at_press = false;
      ScriptedSeam player;
      player.press(c.px, c.py).then([&](ScriptedSeam::State &st) {
        // The frame of the press, shown.
        shown_at_press = testenv::sprite_at(screen, assets().sprites.pointer, c.px, c.py);
        st.mb &= ~1;
        st.mx = c.rx;
        st.my = c.ry;
      });
      player.key_down(KEY_ESC, true).key_down(KEY_ESC, false);
      EXPECT_EQ(page.run(), Next::main_menu());
      EXPECT_TRUE(shown_at_press) << "the frame of the press was not shown with the pointer there";
      if (c.returns)
        EXPECT_EQ(player.step(), 1) << "returned at the release";
      else
        EXPECT_EQ(player.step(), 3) << "returned when Esc came up";
    }
}

TEST_F(InfoTest, WebLinkOpensTheSiteFromItsCornersAndTheScreenGoesOn) {
  for (const Page &page : pages) {
    SCOPED_TRACE(page.name);
    browser_.clear();
    ScriptedSeam player;
    // Just outside the link first, then its two corners.
    player.click(16, 20).idle().click(171, 20).idle().click(100, 31).idle().click(100, 16).idle();
    player.click(17, 17).idle().click(170, 30).idle().key_down(KEY_ESC, true).key_down(KEY_ESC, false);
    EXPECT_EQ(page.run(), Next::main_menu());
    EXPECT_EQ(player.pauses(), 19) << "a frame for every step before Esc came up";
    const std::string once = web_address() + "\n";
    EXPECT_EQ(browser_.calls(2), once + once);
  }
}

// Esc opens the menu when it comes up, so the menu shown next, which Esc
// ends, never sees it, and ends at the next press.
TEST_F(InfoTest, EscOpensTheMenuAtItsReleaseAndTheMenuDoesNotTakeItAgain) {
  for (const Page &page : pages) {
    SCOPED_TRACE(page.name);
    ScriptedSeam player;
    player.move(400, 400).idle(2).key_down(KEY_ESC, true).idle(3).key_down(KEY_ESC, false);
    player.key_down(KEY_ESC, true).idle();  // step 8: a new press
    EXPECT_EQ(page.run(), Next::main_menu());
    EXPECT_EQ(player.pauses(), 7) << "frames while Esc was held";
    EXPECT_EQ(player.step(), 7) << "left when Esc came up";
    EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.pointer, 400, 400));
    EXPECT_EQ(run_main_menu(), Next::exit(0));
    EXPECT_EQ(player.step(), 8) << "the menu ended before the new press";
  }
}

}  // namespace
