// The main menu: board names on the background, four buttons below.
#include "kits/weblink.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/hotspot.h"
#include "screens/menu/menu.h"
#include "ground/seam.h"

namespace {

enum class MenuAction { Board, Instructions, Credits, HighScores, Exit, WebLink };

struct MenuSpot {
  HotSpot area;
  MenuAction action;
  int board;  // for MenuAction::Board
};

// Tested in this order; the rectangles do not overlap.
const MenuSpot menu_spots[] = {
    {HotSpot::after(114, 132, 220, 149), MenuAction::Board, 0},
    {HotSpot::after(114, 155, 172, 177), MenuAction::Board, 1},
    {HotSpot::after(114, 183, 209, 201), MenuAction::Board, 2},
    {HotSpot::after(114, 213, 183, 232), MenuAction::Board, 3},
    {HotSpot::after(114, 242, 201, 262), MenuAction::Board, 4},
    {HotSpot::after(114, 278, 204, 294), MenuAction::Board, 5},
    {HotSpot::after(114, 311, 211, 328), MenuAction::Board, 6},
    {HotSpot::after(114, 338, 206, 358), MenuAction::Board, 7},
    {HotSpot::after(456, 133, 580, 150), MenuAction::Board, 8},
    {HotSpot::after(456, 156, 592, 174), MenuAction::Board, 9},
    {HotSpot::after(456, 183, 576, 200), MenuAction::Board, 10},
    {HotSpot::after(456, 210, 574, 229), MenuAction::Board, 11},
    {HotSpot::after(456, 236, 557, 255), MenuAction::Board, 12},
    {HotSpot::after(229, 529, 350, 562), MenuAction::Instructions, 0},
    {HotSpot::after(419, 529, 540, 562), MenuAction::Credits, 0},
    {HotSpot::after(47, 529, 164, 562), MenuAction::HighScores, 0},
    {HotSpot::after(599, 529, 720, 562), MenuAction::Exit, 0},
    {HotSpot::after(37, 16, 153, 35), MenuAction::WebLink, 0},
};

// The buttons, in drawing order.
const Placed menu_buttons[] = {
    {&exitb, 600, 530},
    {&ins, 230, 530},
    {&high, 50, 530},
    {&cred, 420, 530},
};

// The browser opened from the menu shows this board, without replay.
constexpr int MENU_BROWSER_BOARD = 1;

}  // namespace

Next intro1() {
  for (;;) {
    if (io().key_down(KEY_ESC)) return Next::exit(0);
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    draw_sprite(buffer, item(ITEM_MENU_BG), 0, 0);

    if (io().mouse_b() & 1) {
      wait_mouse_release();
      for (const MenuSpot &spot : menu_spots) {
        if (!spot.area.contains(mx, my)) continue;
        switch (spot.action) {
          case MenuAction::Board:
            selected = spot.board;
            return Next::play(selected);
          case MenuAction::Instructions:
            return Next::info(1);
          case MenuAction::Credits:
            return Next::info(2);
          case MenuAction::HighScores:
            return Next::browser(MENU_BROWSER_BOARD, 0);
          case MenuAction::Exit:
            return Next::exit(1, true);
          case MenuAction::WebLink:
            open_weblink();
            break;
        }
      }
    }

    draw_all(buffer, menu_buttons);
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);
  }
}
