// The main menu's real loop, driven by a scripted player.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "kits/weblink.h"
#include "assets/resources.h"
#include "display/present.h"
#include "app/dispatch.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/play_screen.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"

namespace {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { testenv::start_game(); }
};

// A click at (px, py), then Esc: the menu either acted on the click or, when
// the point is outside every hot spot, went on until the Esc.
Next click_then_esc(int px, int py) {
  ScriptedSeam player;
  player.click(px, py).idle().key_down(KEY_ESC, true);
  return run_main_menu();
}

struct ClickCase {
  int x, y;
  Next expected;
};

TEST_F(MenuTest, HotSpotBoundsActInTableOrder) {
  const Next nothing = Next::exit(0);
  const ClickCase cases[] = {
      {115, 133, Next::play(0)},  {220, 149, Next::play(0)},   {114, 140, nothing},
      {221, 140, nothing},        {150, 132, nothing},         {150, 150, nothing},
      {115, 156, Next::play(1)},  {172, 177, Next::play(1)},   {173, 170, nothing},
      {457, 134, Next::play(8)},  {580, 150, Next::play(8)},   {456, 140, nothing},
      {592, 174, Next::play(9)},  {557, 255, Next::play(12)},  {558, 250, nothing},
      {48, 530, Next::high_scores(1, false)}, {164, 562, Next::high_scores(1, false)}, {47, 540, nothing},
      {165, 540, nothing},        {230, 530, Next::instructions()},   {350, 562, Next::instructions()},
      {229, 540, nothing},        {420, 530, Next::credits()},   {540, 562, Next::credits()},
      {600, 530, Next::exit(1, true)}, {720, 562, Next::exit(1, true)}, {721, 562, nothing},
      {600, 529, nothing},        {600, 563, nothing},
  };
  for (const ClickCase &c : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << c.x << "," << c.y);
    EXPECT_EQ(click_then_esc(c.x, c.y), c.expected);
  }
}

TEST_F(MenuTest, EveryBoardNameOpensItsBoard) {
  // A point inside each board name's rectangle, in catalogue order.
  const int px[13] = {150, 140, 150, 140, 150, 150, 150, 150, 500, 500, 500, 500, 500};
  const int py[13] = {141, 166, 192, 223, 252, 286, 320, 348, 142, 165, 192, 220, 246};
  for (int board = 0; board < 13; ++board)
    EXPECT_EQ(click_then_esc(px[board], py[board]), Next::play(board)) << "board " << board;
}

// Each button is one row of the menu's places: its picture drawn at its
// place, wholly inside its area, so a click anywhere on it does what the
// button says.
TEST_F(MenuTest, EveryButtonIsDrawnInsideItsClickArea) {
  int buttons = 0;
  for (const MenuPlace &place : MENU_PLACES) {
    if (place.action == MenuAction::Board || place.action == MenuAction::WebLink) {
      EXPECT_EQ(place.picture, nullptr) << "the background shows it";
      continue;
    }
    ++buttons;
    ASSERT_NE(place.picture, nullptr) << static_cast<int>(place.action);
    BITMAP *pic = assets().sprites.*place.picture;
    EXPECT_TRUE(place.area.contains(place.picture_x(), place.picture_y()) &&
                place.area.contains(place.picture_x() + pic->w - 1, place.picture_y() + pic->h - 1))
        << static_cast<int>(place.action);
  }
  EXPECT_EQ(buttons, 4) << "high scores, instructions, credits, exit";
  ScriptedSeam player;
  player.move(700, 20).idle().key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(), Next::exit(0));
  for (const MenuPlace &place : MENU_PLACES)
    if (place.picture)
      EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.*place.picture, place.picture_x(), place.picture_y()))
          << static_cast<int>(place.action);
}

TEST_F(MenuTest, ClickActsWhereTheButtonWentDown) {
  {
    ScriptedSeam player;
    player.press(140, 166).release_at(300, 300).idle().key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(), Next::play(1));
  }
  {
    ScriptedSeam player;
    player.press(300, 300).release_at(140, 166).idle().key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(), Next::exit(0));
  }
}

TEST_F(MenuTest, EscDownAtStartEndsWithZeroAndDrawsNothing) {
  const int grey = makecol(17, 34, 51);
  clear_to_color(screen, grey);
  forget_shown_frame(testenv::display());  // drawn on behind the copy's back
  clear_to_color(assets().back_buffer, grey);
  ScriptedSeam player;
  player.key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(), Next::exit(0));
  EXPECT_EQ(testenv::count_colour(screen, 0, 0, 799, 599, 0x112233), 800 * 600);
  EXPECT_EQ(testenv::count_colour(assets().back_buffer, 0, 0, 799, 599, 0x112233), 800 * 600);
}

TEST_F(MenuTest, FrameShowsBackgroundButtonsAndCursor) {
  ScriptedSeam player;
  player.move(400, 420).idle().key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(), Next::exit(0));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.exit_button, 600, 530));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.instructions_button, 230, 530));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.high_scores_button, 50, 530));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.credits_button, 420, 530));
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.pointer, 400, 420));
  // Away from buttons and cursor, the menu background shows through.
  BITMAP *bg = item(ITEM_MENU_BG);
  EXPECT_EQ(testenv::diff_pixels(screen, bg, 0, 0, 799, 400), 0);
  // The cursor's transparent surround lets the background through too.
  int mask_px = 0, see_through = 0;
  for (int cy = 0; cy < assets().sprites.pointer->h; ++cy)
    for (int cx = 0; cx < assets().sprites.pointer->w; ++cx)
      if (getpixel(assets().sprites.pointer, cx, cy) == bitmap_mask_color(assets().sprites.pointer)) {
        ++mask_px;
        if (getpixel(screen, 400 + cx, 420 + cy) == getpixel(bg, 400 + cx, 420 + cy)) ++see_through;
      }
  EXPECT_GT(mask_px, 0);
  EXPECT_EQ(see_through, mask_px);
}

// A press acts at once, held or not: the menu does not wait for the button
// to come up, and the pointer follows the mouse while it is held.
TEST_F(MenuTest, ThePointerFollowsTheMouseWhileTheButtonIsHeld) {
  BITMAP *during = create_bitmap(800, 600);
  ScriptedSeam player;
  player.move(300, 300)
      .press(310, 310)  // on nothing
      .then([](ScriptedSeam::State &s) { s.mx = 600; s.my = 200; })  // dragged while held
      .then([&](ScriptedSeam::State &) { blit(screen, during, 0, 0, 0, 0, 800, 600); })
      .release()
      .idle()
      .key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(), Next::exit(0)) << "a press on nothing opens nothing, held or let go";
  EXPECT_TRUE(testenv::sprite_at(during, assets().sprites.pointer, 600, 200)) << "the pointer followed the drag";
  EXPECT_FALSE(testenv::sprite_at(during, assets().sprites.pointer, 300, 300));
  destroy_bitmap(during);
}

// A press held on a board's name opens it at the frame after the press, once:
// the menu opened next with the button still down over the same name takes
// no press from it, and a new press there opens the board again.
TEST_F(MenuTest, AHeldPressOpensOnceAtItsReleaseAndIsNoPressOnTheNextScreen) {
  ScriptedSeam player;
  player.move(700, 20).idle().press(140, 166).idle(4).release().idle();
  EXPECT_EQ(run_main_menu(), Next::play(1));
  EXPECT_EQ(player.step(), 7) << "acted when the button came up (step 7), not while it was held";
  // Pressed on Plus, held while Return opens the board with the focus
  // (Small Cross), and let go on the next menu: that menu opens nothing.
  ScriptedSeam again;
  again.idle().press(140, 166).type(KEY_ENTER, 13).idle(2);
  EXPECT_EQ(run_main_menu(), Next::play(0));
  again.release().idle(2).key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(), Next::exit(0)) << "the button let go on Plus in the next menu opened nothing";
}

TEST_F(MenuTest, WebLinkStartsTheBrowserOncePerClickAndTheMenuGoesOn) {
  testenv::BrowserStub browser;
  ScriptedSeam player;
  player.click(38, 17).idle(2).click(153, 35).idle(3).click(140, 166);
  EXPECT_EQ(run_main_menu(), Next::play(1));  // the next click after the links works as usual
  const std::string once = web_address() + "\n";
  EXPECT_EQ(browser.calls(2), once + once);
  EXPECT_GE(player.pauses(), 5);  // the menu kept drawing frames between the clicks
}

TEST_F(MenuTest, DispatcherFreesPartOfTheSetOnlyWhenAsked) {
  EXPECT_EQ(run_screens(Next::exit(0)), 0);
  EXPECT_NE(assets().back_buffer, nullptr);
  BITMAP *digit0 = assets().sprites.clock_digits[0];
  EXPECT_EQ(run_screens(Next::exit(1, true)), 1);
  for (BITMAP *freed : {assets().sprites.hole, assets().sprites.peg, assets().sprites.selected_peg, assets().sprites.pointer, assets().back_buffer, assets().sprites.exit_button, assets().sprites.menu_button}) EXPECT_EQ(freed, nullptr);
  for (BITMAP *kept : {assets().sprites.restart_button, assets().sprites.name_pad, assets().sprites.caret_lit, assets().sprites.caret_dim, assets().sprites.board_star, assets().sprites.instructions_picture, assets().sprites.instructions_button, assets().sprites.high_scores_button, assets().sprites.credits_button, assets().sprites.clock_colon, digit0}) EXPECT_NE(kept, nullptr);
}

}  // namespace
