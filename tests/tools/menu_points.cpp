// Prints the main menu's places (screens/menu/menu_layout.h) as shell arrays
// for the checks of the real game (tests/xvfb/lib.sh reads them):
//   MENU_BOARD_X=(...) MENU_BOARD_Y=(...)  a point in each board name's area, by board
//   MENU_<BUTTON>=(X Y)                     a point in the button's (or web link's) area
//   MENU_<BUTTON>_BUTTON=(X Y)              where the button's picture is drawn
//   MENU_PREVIEW=(X Y)                      where a board's picture for the board square is drawn
// The points are the middles of the areas.
#include <cstdio>
#include <vector>

#include "screens/menu/menu_layout.h"

namespace {

struct ActionName {
  MenuAction action;
  const char *name;
};
const ActionName action_names[] = {
    {MenuAction::Instructions, "INSTRUCTIONS"}, {MenuAction::Credits, "CREDITS"}, {MenuAction::HighScores, "HIGH"},
    {MenuAction::Exit, "EXIT"},                 {MenuAction::WebLink, "WEB"},
};

const char *name_of(MenuAction action) {
  for (const ActionName &a : action_names)
    if (a.action == action) return a.name;
  return nullptr;
}

int unnamed() {
  std::fprintf(stderr, "menu_points: an area of the menu has no name here\n");
  return 1;
}

int middle(int low, int high) { return (low + high) / 2; }

}  // namespace

int main() {
  std::vector<const HotSpot *> boards;
  for (const MenuPlace &place : MENU_PLACES) {
    if (place.action != MenuAction::Board) continue;
    if (place.board >= static_cast<int>(boards.size())) boards.resize(place.board + 1, nullptr);
    boards[place.board] = &place.area;
  }
  for (const char axis : {'X', 'Y'}) {
    std::printf("MENU_BOARD_%c=(", axis);
    for (size_t board = 0; board < boards.size(); ++board) {
      const HotSpot *a = boards[board];
      if (!a) {
        std::fprintf(stderr, "menu_points: board %zu has no area on the menu\n", board);
        return 1;
      }
      std::printf("%s%d", board ? " " : "", axis == 'X' ? middle(a->left, a->right) : middle(a->top, a->bottom));
    }
    std::printf(")\n");
  }
  for (const MenuPlace &place : MENU_PLACES) {
    if (place.action == MenuAction::Board) continue;
    const char *name = name_of(place.action);
    if (!name) return unnamed();
    std::printf("MENU_%s=(%d %d)\n", name, middle(place.area.left, place.area.right),
                middle(place.area.top, place.area.bottom));
  }
  for (const MenuButton &button : MENU_BUTTONS) {
    const char *name = name_of(button.action);
    if (!name) return unnamed();
    std::printf("MENU_%s_BUTTON=(%d %d)\n", name, button.x, button.y);
  }
  std::printf("MENU_PREVIEW=(%d %d)\n", MENU_PREVIEW_X, MENU_PREVIEW_Y);
  return 0;
}
