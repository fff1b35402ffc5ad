// The main menu: the board names on the background, four buttons below.
#include "screens/menu/menu.h"

#include <optional>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/menu/menu_layout.h"

namespace {

// The browser opened from the menu shows this board, without replay.
constexpr int MENU_BROWSER_BOARD = 1;

int place_of(MenuAction action, int board) {
  for (int place = 0; place < MENU_PLACE_COUNT; ++place)
    if (MENU_PLACES[place].action == action && MENU_PLACES[place].board == board) return place;
  return 0;
}

bool is_button(int place) {
  const MenuAction a = MENU_PLACES[place].action;
  return a != MenuAction::Board && a != MenuAction::WebLink;
}

// Where a key moves the focus from `at`. Up and Down go through the two lists
// in order and on to the buttons; Left and Right cross between the lists at
// the same row (or the strategy list's last) and go along the buttons.
int move_focus(int at, FocusKey k) {
  const MenuPlace &here = MENU_PLACES[at];
  switch (k) {
    case FocusKey::Next:
      return ring_step(at, MENU_PLACE_COUNT, 1);
    case FocusKey::Previous:
      return ring_step(at, MENU_PLACE_COUNT, -1);
    case FocusKey::Up:
      return at <= MENU_FIRST_FOCUS ? at : at - 1;
    case FocusKey::Down:
      return row_step(at, MENU_PLACE_COUNT, 1);
    case FocusKey::Left:
    case FocusKey::Right: {
      const int way = k == FocusKey::Right ? 1 : -1;
      if (is_button(at)) {
        const int to = row_step(at, MENU_PLACE_COUNT, way);
        return is_button(to) ? to : at;
      }
      if (here.action != MenuAction::Board) return at;
      const int strategy_rows = BOARD_COUNT - LAST_PUZZLE_BOARD - 1;
      if (!is_strategy(here.board) && way > 0) {
        const int row = here.board < strategy_rows ? here.board : strategy_rows - 1;
        return place_of(MenuAction::Board, LAST_PUZZLE_BOARD + 1 + row);
      }
      if (is_strategy(here.board) && way < 0)
        return place_of(MenuAction::Board, here.board - LAST_PUZZLE_BOARD - 1);
      return at;
    }
    default:
      return at;
  }
}

// What a click on the place, or a press of the focus on it, does: the
// screen that opens, or nothing when the menu stays.
std::optional<Next> act_on(const MenuPlace &place) {
  switch (place.action) {
    case MenuAction::Board:
      return Next::play(place.board);
    case MenuAction::Instructions:
      return Next::instructions();
    case MenuAction::Credits:
      return Next::credits();
    case MenuAction::HighScores:
      return Next::high_scores(MENU_BROWSER_BOARD, false);
    case MenuAction::Exit:
      return Next::exit(1, true);
    case MenuAction::WebLink:
      open_weblink();
      break;
  }
  return std::nullopt;
}

class MainMenu : public FrameScreen {
 public:
  std::optional<Next> act(const FrameInput &in) override {
    for (const InputEvent &e : in.events)
      if (std::optional<Next> next = on(e)) return next;
    return std::nullopt;
  }

  void draw(BITMAP *target) override {
    draw_sprite(target, item(ITEM_MENU_BG), 0, 0);
    // The board square shows the board whose name has the focus, while the
    // focus shows.
    const MenuPlace &focused = MENU_PLACES[focus_];
    BITMAP *const *previews = assets().board_previews;
    if (focus_shown() && focused.action == MenuAction::Board && previews[focused.board])
      draw_sprite(target, previews[focused.board], MENU_PREVIEW_X, MENU_PREVIEW_Y);
    draw_place_pictures(target, assets().sprites, MENU_PLACES);
    if (focus_shown()) draw_focus_box(target, marked_area(focused));
  }

  // The mark, and the board square while it shows the focused board.
  std::vector<HotSpot> focus_areas() const override {
    const MenuPlace &focused = MENU_PLACES[focus_];
    std::vector<HotSpot> areas{focus_box_reach(marked_area(focused))};
    BITMAP *preview = focused.action == MenuAction::Board ? assets().board_previews[focused.board] : nullptr;
    if (preview)
      areas.push_back(HotSpot{MENU_PREVIEW_X, MENU_PREVIEW_Y, MENU_PREVIEW_X + preview->w - 1, MENU_PREVIEW_Y + preview->h - 1});
    return areas;
  }

 private:
  // One event, in its turn. Esc ends the game as it goes down, or at once
  // when it was held as the menu opened (the Esc that ended the intro).
  std::optional<Next> on(const InputEvent &e) {
    if (e.went_down(KEY_ESC)) return Next::exit(0);
    if (const std::optional<Click> click = clicks_.on(e)) {
      const MenuPlace *place = place_at(MENU_PLACES, click->x, click->y);
      return place ? act_on(*place) : std::nullopt;
    }
    const FocusKey key = take_focus_key(e);
    if (key == FocusKey::Press) return act_on(MENU_PLACES[focus_]);
    if (key == FocusKey::Help) return Next::instructions();
    const int moved = move_focus(focus_, key);
    if (moved != focus_) {
      focus_ = moved;
      mark_focus_moved();
    }
    return std::nullopt;
  }

  ClickTracker clicks_;
  int focus_ = MENU_FIRST_FOCUS;
};

}  // namespace

Next run_main_menu(FrameRun &frames) {
  load_board_previews();
  MainMenu menu;
  return run_frames(menu, frames);
}
