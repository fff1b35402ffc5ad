// The main menu's real loop, driven by a scripted player.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "kits/weblink.h"
#include "assets/catalogue.h"
#include "assets/resources.h"
#include "display/present.h"
#include "app/dispatch.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/play_screen.h"
#include "screenkit/next.h"
#include "tests/support/score_folder.h"
#include "tests/support/game_env.h"
#include "tests/support/place_points.h"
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
  return run_main_menu(testenv::frames());
}

// What a click on `place` opens.
Next opens(const MenuPlace &place) {
  switch (place.action) {
    case MenuAction::Board: return Next::play(place.board);
    case MenuAction::Instructions: return Next::instructions();
    case MenuAction::Credits: return Next::credits();
    case MenuAction::HighScores: return Next::high_scores(1, false);
    case MenuAction::Exit: return Next::exit(1, true);
    case MenuAction::WebLink: break;
  }
  return Next::exit(0);  // the web link opens no screen
}

// Every place of the menu acts on its whole area, both ends of each range
// included, and not a pixel past it (where no other place is).
TEST_F(MenuTest, EveryPlaceActsOnItsWholeAreaAndNotAPixelPast) {
  const Next nothing = Next::exit(0);
  for (const MenuPlace &place : MENU_PLACES) {
    if (place.action == MenuAction::WebLink) continue;  // it opens a browser: its own test below
    const testenv::EdgePoints edges = testenv::edge_points(place.area);
    for (const testenv::Point &p : edges.inside)
      EXPECT_EQ(click_then_esc(p.x, p.y), opens(place)) << "inside at " << p.x << "," << p.y;
    for (const testenv::Point &p : edges.outside) {
      const MenuPlace *other = place_at(MENU_PLACES, p.x, p.y);
      EXPECT_EQ(click_then_esc(p.x, p.y), other ? opens(*other) : nothing) << "outside at " << p.x << "," << p.y;
    }
  }
}

TEST_F(MenuTest, EveryBoardNameOpensItsBoard) {
  for (int board = 0; board < BOARD_COUNT; ++board) {
    const HotSpot name = testenv::area_of(MENU_PLACES, MenuAction::Board, board);
    EXPECT_EQ(click_then_esc(testenv::middle_x(name), testenv::middle_y(name)), Next::play(board)) << "board " << board;
  }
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
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  for (const MenuPlace &place : MENU_PLACES)
    if (place.picture)
      EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.*place.picture, place.picture_x(), place.picture_y()))
          << static_cast<int>(place.action);
}

// A point in Plus's name.
const HotSpot PLUS = testenv::area_of(MENU_PLACES, MenuAction::Board, 1);
const int PLUS_X = testenv::middle_x(PLUS), PLUS_Y = testenv::middle_y(PLUS);

TEST_F(MenuTest, ClickActsWhereTheButtonWentDown) {
  {
    ScriptedSeam player;
    player.press(PLUS_X, PLUS_Y).release_at(300, 300).idle().key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(1));
  }
  {
    ScriptedSeam player;
    player.press(300, 300).release_at(PLUS_X, PLUS_Y).idle().key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  }
}

TEST_F(MenuTest, EscDownAtStartEndsWithZeroAndDrawsNothing) {
  const int grey = makecol(17, 34, 51);
  clear_to_color(screen, grey);
  forget_shown_frame(testenv::display());  // drawn on behind the copy's back
  clear_to_color(assets().back_buffer, grey);
  ScriptedSeam player;
  player.key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  EXPECT_EQ(testenv::count_colour(screen, 0, 0, 799, 599, 0x112233), 800 * 600);
  EXPECT_EQ(testenv::count_colour(assets().back_buffer, 0, 0, 799, 599, 0x112233), 800 * 600);
}

TEST_F(MenuTest, FrameShowsBackgroundButtonsAndCursor) {
  ScriptedSeam player;
  player.move(400, 420).idle().key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  for (const MenuPlace &place : MENU_PLACES)
    if (place.picture)
      EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.*place.picture, place.picture_x(), place.picture_y()))
          << static_cast<int>(place.action);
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
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0)) << "a press on nothing opens nothing, held or let go";
  EXPECT_TRUE(testenv::sprite_at(during, assets().sprites.pointer, 600, 200)) << "the pointer followed the drag";
  EXPECT_FALSE(testenv::sprite_at(during, assets().sprites.pointer, 300, 300));
  destroy_bitmap(during);
}

// A press held on a board's name opens it at the frame after the press, once:
// the menu opened next with the button still down over the same name takes
// no press from it, and a new press there opens the board again.
TEST_F(MenuTest, AHeldPressOpensOnceAtItsReleaseAndIsNoPressOnTheNextScreen) {
  ScriptedSeam player;
  player.move(700, 20).idle().press(PLUS_X, PLUS_Y).idle(4).release().idle();
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(1));
  EXPECT_EQ(player.step(), 7) << "acted when the button came up (step 7), not while it was held";
  // Pressed on Plus, held while Return opens the board with the focus
  // (Small Cross), and let go on the next menu: that menu opens nothing.
  ScriptedSeam again;
  again.idle().press(PLUS_X, PLUS_Y).type(KEY_ENTER, 13).idle(2);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(0));
  again.release().idle(2).key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0)) << "the button let go on Plus in the next menu opened nothing";
}

TEST_F(MenuTest, WebLinkStartsTheBrowserOncePerClickAndTheMenuGoesOn) {
  testenv::BrowserStub browser;
  ScriptedSeam player;
  const HotSpot link = testenv::area_of(MENU_PLACES, MenuAction::WebLink);
  player.click(link.left, link.top).idle(2).click(link.right, link.bottom).idle(3).click(PLUS_X, PLUS_Y);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(1));  // the next click after the links works as usual
  const std::string once = web_address() + "\n";
  EXPECT_EQ(browser.calls(2), once + once);
  EXPECT_GE(player.pauses(), 5);  // the menu kept drawing frames between the clicks
}

TEST_F(MenuTest, DispatcherFreesPartOfTheSetOnlyWhenAsked) {
  EXPECT_EQ(run_screens(testenv::frames(), Next::exit(0), testenv::SCORES), 0);
  EXPECT_NE(assets().back_buffer, nullptr);
  BITMAP *digit0 = assets().sprites.clock_digits[0];
  EXPECT_EQ(run_screens(testenv::frames(), Next::exit(1, true), testenv::SCORES), 1);
  for (BITMAP *freed : {assets().sprites.hole, assets().sprites.peg, assets().sprites.selected_peg, assets().sprites.pointer, assets().back_buffer, assets().sprites.exit_button, assets().sprites.menu_button}) EXPECT_EQ(freed, nullptr);
  for (BITMAP *kept : {assets().sprites.restart_button, assets().sprites.name_pad, assets().sprites.caret_lit, assets().sprites.caret_dim, assets().sprites.board_star, assets().sprites.instructions_picture, assets().sprites.instructions_button, assets().sprites.high_scores_button, assets().sprites.credits_button, assets().sprites.clock_colon, digit0}) EXPECT_NE(kept, nullptr);
}

}  // namespace
