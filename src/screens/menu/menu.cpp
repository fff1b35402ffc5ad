// The main menu: board names on the background, four buttons below.
#include <cstdio>

#include "kits/algif.h"
#include "kits/weblink.h"
#include "ground/catalogue.h"
#include "ground/focus.h"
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

constexpr int PLACES = sizeof MENU_READING_ORDER / sizeof MENU_READING_ORDER[0];

bool same_place(const MenuSpot &spot, const MenuPlace &place) {
  return spot.action == place.action && (place.action != MenuAction::Board || spot.board == place.board);
}

// The spot a place of the reading order stands for.
const MenuSpot &spot_of(int place) {
  for (const MenuSpot &spot : MENU_SPOTS)
    if (same_place(spot, MENU_READING_ORDER[place])) return spot;
  return MENU_SPOTS[0];
}

int place_of(const MenuPlace &wanted) {
  for (int place = 0; place < PLACES; ++place)
    if (MENU_READING_ORDER[place].action == wanted.action && MENU_READING_ORDER[place].board == wanted.board)
      return place;
  return 0;
}

// Each board's picture for the board square, loaded the first time the menu
// opens and kept for the whole run; a board without one keeps the square as
// the background has it.
BITMAP *previews[BOARD_COUNT];
bool previews_loaded = false;

void load_previews() {
  if (previews_loaded) return;
  previews_loaded = true;
  for (int board = 0; board < BOARD_COUNT; ++board) {
    char file[64];
    std::snprintf(file, sizeof file, MENU_PREVIEW_FILE, board);
    previews[board] = load_gif(file, nullptr);
  }
}

// The board square shows the board whose name has the focus, while the
// focus shows.
void draw_preview(const MenuPlace &focused) {
  if (!focus_shown() || focused.action != MenuAction::Board || !previews[focused.board]) return;
  draw_sprite(buffer, previews[focused.board], MENU_PREVIEW_X, MENU_PREVIEW_Y);
}

// The rectangle the focus mark rings: a board's name with its peg.
HotSpot marked_area(const MenuSpot &spot) {
  HotSpot area = spot.area;
  if (spot.action == MenuAction::Board) area.left -= MENU_BULLET_REACH;
  return area;
}

bool is_button(int place) {
  const MenuAction a = MENU_READING_ORDER[place].action;
  return a != MenuAction::Board && a != MenuAction::WebLink;
}

// Where a key moves the focus from `at`. Up and Down go through the two lists
// in order and on to the buttons; Left and Right cross between the lists at
// the same row (or the strategy list's last) and go along the buttons.
int move_focus(int at, FocusKey k) {
  const MenuPlace &here = MENU_READING_ORDER[at];
  const int first_arrow_place = place_of(MENU_FIRST_FOCUS);
  switch (k) {
    case FocusKey::Next:
      return ring_step(at, PLACES, 1);
    case FocusKey::Previous:
      return ring_step(at, PLACES, -1);
    case FocusKey::Up:
      return at <= first_arrow_place ? at : at - 1;
    case FocusKey::Down:
      return row_step(at, PLACES, 1);
    case FocusKey::Left:
    case FocusKey::Right: {
      const int way = k == FocusKey::Right ? 1 : -1;
      if (is_button(at)) {
        const int to = row_step(at, PLACES, way);
        return is_button(to) ? to : at;
      }
      if (here.action != MenuAction::Board) return at;
      const int strategy_rows = BOARD_COUNT - LAST_PUZZLE_BOARD - 1;
      if (!is_strategy(here.board) && way > 0) {
        const int row = here.board < strategy_rows ? here.board : strategy_rows - 1;
        return place_of({MenuAction::Board, LAST_PUZZLE_BOARD + 1 + row});
      }
      if (is_strategy(here.board) && way < 0) return place_of({MenuAction::Board, here.board - LAST_PUZZLE_BOARD - 1});
      return at;
    }
    default:
      return at;
  }
}

// What a click on `spot`, or a press of the focus on it, does: true when the
// menu is left for `next`.
bool act(const MenuSpot &spot, Next &next) {
  switch (spot.action) {
    case MenuAction::Board:
      selected = spot.board;
      next = Next::play(selected);
      return true;
    case MenuAction::Instructions:
      next = Next::info(1);
      return true;
    case MenuAction::Credits:
      next = Next::info(2);
      return true;
    case MenuAction::HighScores:
      next = Next::browser(MENU_BROWSER_BOARD, 0);
      return true;
    case MenuAction::Exit:
      next = Next::exit(1, true);
      return true;
    case MenuAction::WebLink:
      open_weblink();
      break;
  }
  return false;
}

}  // namespace

Next intro1() {
  load_previews();
  FocusKeys keys;
  int focus = place_of(MENU_FIRST_FOCUS);
  Next next = Next::menu();
  for (;;) {
    if (io().key_down(KEY_ESC)) return Next::exit(0);
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    const FocusKey k = keys.frame(mx, my);
    draw_sprite(buffer, item(ITEM_MENU_BG), 0, 0);

    if (io().mouse_b() & 1) {
      wait_mouse_release();
      for (const MenuSpot &spot : MENU_SPOTS)
        if (spot.area.contains(mx, my) && act(spot, next)) return next;
    }
    if (k == FocusKey::Press && act(spot_of(focus), next)) return next;
    if (k == FocusKey::Help) return Next::info(1);
    focus = move_focus(focus, k);

    draw_preview(MENU_READING_ORDER[focus]);
    for (const MenuButton &button : MENU_BUTTONS)
      draw_sprite(buffer, button_picture(button.action), button.x, button.y);
    if (focus_shown()) draw_focus_box(buffer, marked_area(spot_of(focus)));
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);
  }
}
