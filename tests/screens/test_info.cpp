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

#include "assets/palette.h"
#include "assets/resources.h"
#include "display/present.h"
#include "screens/menu/menu.h"
#include "screens/presentation/info.h"
#include "screens/presentation/info_layout.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/place_points.h"
#include "tests/support/script_seam.h"

namespace {

// The MENU button's row of the screens' places, where the focus starts.
const InfoPlace &MENU_BUTTON = INFO_PLACES[INFO_FIRST_FOCUS];

// The instructions' two inks, as 0xRRGGBB.
constexpr int BROWN = BROWN_INK.rgb();
constexpr int RUST = RUST_INK.rgb();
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
  Next (*open)(FrameRun &frames);
  Next run() const { return open(testenv::frames()); }
};
const Page pages[] = {{"instructions", run_instructions}, {"credits", run_credits}};

TEST_F(InfoTest, InstructionsDrawTheirLinesAtSize17AndTheirPicture) {
  for (const TextLine &l : INSTRUCTIONS_TEXT)
    ASSERT_EQ(testenv::count_colour(item(ITEM_COMMON_BG), 0, l.y, 799, l.y + ROW_H - 1, l.ink.rgb()), 0)
        << "the background already holds the ink of row " << l.y;
  ScriptedSeam player;
  player.move(700, 450).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_instructions(testenv::frames()), Next::main_menu());
  EXPECT_EQ(player.pauses(), 2) << "left when Esc came up";
  EXPECT_EQ(player.pause_ms(), (std::vector<int>{16, 16}));

  alfont_set_font_size(assets().main_font, INSTRUCTIONS_TEXT_SIZE);  // the size the lines are measured at
  for (const TextLine &l : INSTRUCTIONS_TEXT) {
    SCOPED_TRACE(std::string("line \"") + l.text + "\"");
    const int ink = l.ink.rgb(), other = ink == BROWN ? RUST : BROWN;
    EXPECT_GT(testenv::count_colour(screen, 0, l.y, 799, l.y + ROW_H - 1, ink), 20);
    EXPECT_EQ(testenv::count_colour(screen, 0, l.y, 799, l.y + ROW_H - 1, other), 0);
    // The line starts at its x and is as wide as its text at size 17.
    const auto cols = ink_columns(screen, l.y, ink);
    EXPECT_NEAR(cols.first, INSTRUCTIONS_TEXT_X, 3);
    EXPECT_NEAR(cols.second, INSTRUCTIONS_TEXT_X + alfont_text_length(assets().main_font, l.text), 12);
  }
  alfont_set_font_size(assets().main_font, MAIN_FONT_SIZE);
  // Nothing between the third and the fourth line.
  EXPECT_EQ(testenv::count_colour(screen, 0, 185, 799, 205, BROWN), 0);
  EXPECT_TRUE(
      testenv::sprite_at(screen, assets().sprites.instructions_picture, INSTRUCTIONS_PICTURE_X, INSTRUCTIONS_PICTURE_Y));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.menu_button, MENU_BUTTON.picture_x(), MENU_BUTTON.picture_y()));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.pointer, 700, 450));
}

TEST_F(InfoTest, CreditsShowTheirPicturesWithoutChangingTheFontSize) {
  alfont_set_font_size(assets().main_font, MAIN_FONT_SIZE);
  ScriptedSeam player;
  player.move(5, 590).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_credits(testenv::frames()), Next::main_menu());
  for (const PlacedItem &picture : CREDITS_PICTURES)
    EXPECT_TRUE(testenv::sprite_at(screen, item(picture.item), picture.x, picture.y)) << picture.item;
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.menu_button, MENU_BUTTON.picture_x(), MENU_BUTTON.picture_y()));
  EXPECT_FALSE(
      testenv::sprite_at(screen, assets().sprites.instructions_picture, INSTRUCTIONS_PICTURE_X, INSTRUCTIONS_PICTURE_Y));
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
  const HotSpot &a = MENU_BUTTON.area, &link = WEB_LINK_AREA;
  const int mx = testenv::middle_x(a), my = testenv::middle_y(a);
  const Click clicks[] = {
      {a.left, a.top, a.left, a.top, true},          {a.right, a.bottom, a.right, a.bottom, true},
      {mx, my, 300, 300, true},                      {a.left - 1, my, a.left - 1, my, false},
      {a.right + 1, my, a.right + 1, my, false},     {mx, a.top - 1, mx, a.top - 1, false},
      {mx, a.bottom + 1, mx, a.bottom + 1, false},   {300, 300, mx, my, false},
      {link.left, link.top, link.left, link.top, false}, {link.right, link.bottom, link.right, link.bottom, false},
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
    const testenv::EdgePoints edges = testenv::edge_points(WEB_LINK_AREA);
    for (const testenv::Point &p : edges.outside) player.click(p.x, p.y).idle();
    player.click(WEB_LINK_AREA.left, WEB_LINK_AREA.top).idle().click(WEB_LINK_AREA.right, WEB_LINK_AREA.bottom).idle();
    player.key_down(KEY_ESC, true).key_down(KEY_ESC, false);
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
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
    EXPECT_EQ(player.step(), 8) << "the menu ended before the new press";
  }
}

}  // namespace
