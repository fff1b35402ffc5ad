// The main menu: board names on the background, four buttons below.
#include "kits/weblink.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/hotspot.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "ground/seam.h"

namespace {

// A button's picture.
BITMAP *button_picture(MenuAction action) {
  switch (action) {
    case MenuAction::Instructions:
      return ins;
    case MenuAction::Credits:
      return cred;
    case MenuAction::HighScores:
      return high;
    case MenuAction::Exit:
      return exitb;
    case MenuAction::Board:
    case MenuAction::WebLink:
      break;
  }
  return nullptr;
}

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
      for (const MenuSpot &spot : MENU_SPOTS) {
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

    for (const MenuButton &button : MENU_BUTTONS)
      draw_sprite(buffer, button_picture(button.action), button.x, button.y);
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);
  }
}
