// Prints every screen's places, the inks the checks look for and the boards'
// layout files, from the game's own tables (the screens' layouts, the
// palette, the board catalogue), as shell assignments for the checks of the
// real game (tests/xvfb/lib.sh reads them), so that the checks click and look
// where the game acts and draws:
//   NAME=(X Y)        a point: the middle of a place's area, or where a
//                     picture's top-left corner is drawn (NAME_BUTTON)
//   NAME=(A B C ...)  a list of numbers (or of files)
//   NAME=RRGGBB       an ink
//   NAME='text'       a text
#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/title.h"
#include "assets/catalogue.h"
#include "screenkit/hotspot.h"
#include "assets/palette.h"
#include "screenkit/card.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/play_layout.h"
#include "screens/presentation/info_layout.h"
#include "screens/scores/scorefile.h"
#include "screens/scores/scores_layout.h"

namespace {

int middle(int low, int high) { return (low + high) / 2; }

void point(const char *name, int px, int py) { std::printf("%s=(%d %d)\n", name, px, py); }
void middle_of(const char *name, const HotSpot &area) {
  point(name, middle(area.left, area.right), middle(area.top, area.bottom));
}
void numbers(const char *name, std::initializer_list<int> values) {
  std::printf("%s=(", name);
  const char *gap = "";
  for (int v : values) std::printf("%s%d", gap, v), gap = " ";
  std::printf(")\n");
}

// The middle of each board's name in a screen's places, by board:
// NAME_X=(x of board 0, ...) and NAME_Y=(...).
template <class Places, class Action>
void board_middles(const std::string &name, const Places &places, Action board_name) {
  std::string xs, ys;
  for (int board = 0; board < BOARD_COUNT; ++board)
    for (const auto &place : places)
      if (place.action == board_name && place.board == board) {
        xs += (board ? " " : "") + std::to_string(middle(place.area.left, place.area.right));
        ys += (board ? " " : "") + std::to_string(middle(place.area.top, place.area.bottom));
      }
  std::printf("%s_X=(%s)\n%s_Y=(%s)\n", name.c_str(), xs.c_str(), name.c_str(), ys.c_str());
}

const char *menu_name(MenuAction action) {
  switch (action) {
    case MenuAction::Instructions: return "MENU_INSTRUCTIONS";
    case MenuAction::Credits: return "MENU_CREDITS";
    case MenuAction::HighScores: return "MENU_HIGH";
    case MenuAction::Exit: return "MENU_EXIT";
    case MenuAction::WebLink: return "MENU_WEB";
    case MenuAction::Board: break;
  }
  return nullptr;
}

void menu_points() {
  board_middles("MENU_BOARD", MENU_PLACES, MenuAction::Board);
  // What the focus mark rings round each board's name: left top right bottom, board by board.
  std::printf("MENU_MARK=(");
  for (int board = 0; board < BOARD_COUNT; ++board)
    for (const MenuPlace &place : MENU_PLACES)
      if (place.action == MenuAction::Board && place.board == board) {
        const HotSpot a = marked_area(place);
        std::printf("%s%d %d %d %d", board ? " " : "", a.left, a.top, a.right, a.bottom);
      }
  std::printf(")\n");
  for (const MenuPlace &place : MENU_PLACES)
    if (const char *name = menu_name(place.action)) middle_of(name, place.area);
  for (const MenuPlace &place : MENU_PLACES)
    if (place.picture) point((std::string(menu_name(place.action)) + "_BUTTON").c_str(), place.picture_x(), place.picture_y());
  point("MENU_PREVIEW", MENU_PREVIEW_X, MENU_PREVIEW_Y);
}

// Each button of the play screen: the middle of its area (NAME) and where
// its picture is drawn (NAME_BUTTON).
void play_button(const char *name, const PlayPlace &place) {
  middle_of(name, place.area);
  point((std::string(name) + "_BUTTON").c_str(), place.picture_x(), place.picture_y());
}

void play_points() {
  for (const PlayPlace &place : PLAY_PLACES) {
    switch (place.action) {
      case PlayAction::Menu: play_button("PLAY_MENU", place); break;
      case PlayAction::Exit: play_button("PLAY_EXIT", place); break;
      case PlayAction::Restart: play_button("PLAY_RESTART", place); break;
      case PlayAction::Undo: play_button("PLAY_UNDO", place); break;
      case PlayAction::Hint: play_button("PLAY_HINT", place); break;
      case PlayAction::Pause: middle_of("PLAY_PAUSE", place.area); break;
      default: break;
    }
  }
  numbers("BOARD_CELLS", {BOARD_X, BOARD_Y, CELL_PITCH});
  numbers("BOARD_AREA", {BOARD_AREA.left, BOARD_AREA.top, BOARD_AREA.right, BOARD_AREA.bottom});
  // The clock's digits H, M, M, S, S: the x of each, then their y.
  numbers("CLOCK_DIGITS_X", {CLOCK_X + CLOCK_OFFSETS[CLOCK_HOURS], CLOCK_X + CLOCK_OFFSETS[CLOCK_MIN_TENS],
                             CLOCK_X + CLOCK_OFFSETS[CLOCK_MIN_UNITS], CLOCK_X + CLOCK_OFFSETS[CLOCK_SEC_TENS],
                             CLOCK_X + CLOCK_OFFSETS[CLOCK_SEC_UNITS]});
  std::printf("CLOCK_DIGITS_Y=%d\n", CLOCK_Y);
  // The card that hides the board while the game is paused, and its wood.
  numbers("PAUSE_CARD", {PAUSE_CARD.left, PAUSE_CARD.top, PAUSE_CARD.right, PAUSE_CARD.bottom});
  std::printf("CARD_WALNUT=%06x\n", CARD_WALNUT.rgb());
}

// The inks the checks look for.
void inks() {
  std::printf("MAROON_INK=%06x\nPLAYER_RED_INK=%06x\nCARD_CREAM=%06x\n", MAROON_INK.rgb(), PLAYER_RED_INK.rgb(),
              CARD_CREAM.rgb());
}

// Each board's layout file, in the game's folder, board by board.
void layouts() {
  std::printf("BOARD_LAYOUTS=(");
  for (int board = 0; board < BOARD_COUNT; ++board) std::printf("%s%s", board ? " " : "", boards[board].layout);
  std::printf(")\n");
}

void info_points() {
  for (const InfoPlace &place : INFO_PLACES)
    if (place.action == InfoAction::Menu) middle_of("INFO_MENU", place.area);
  for (const InfoPlace &place : INFO_PLACES)
    if (place.action == InfoAction::Menu) point("INFO_MENU_BUTTON", place.picture_x(), place.picture_y());
  point("INSTRUCTIONS_PICTURE", INSTRUCTIONS_PICTURE_X, INSTRUCTIONS_PICTURE_Y);
  for (const PlacedItem &picture : CREDITS_PICTURES)
    if (picture.item == ITEM_CREDITS_A) point("CREDITS_FIRST_PICTURE", picture.x, picture.y);
}

void scores_points() {
  for (const ResultsPlace &place : RESULTS_PLACES) {
    switch (place.action) {
      case ResultsAction::Menu: middle_of("RESULTS_MENU", place.area); break;
      case ResultsAction::HighScores: middle_of("RESULTS_HIGH", place.area); break;
      case ResultsAction::Exit: middle_of("RESULTS_EXIT", place.area); break;
      case ResultsAction::WebLink: break;
    }
  }
  point("RESULTS_PANEL", RESULTS_PANEL_X, RESULTS_PANEL_Y);
  numbers("RESULTS_LINES_Y", {RESULTS_GREETING_Y, RESULTS_TIME_Y, RESULTS_PEGS_Y});
  std::printf("RESULTS_TEXT_X=%d\n", RESULTS_TEXT_X);
  // The note's card under the buttons: a box on the card's wood in its first
  // line (any note), and one below a two-line card (a note of three lines).
  const HotSpot one = note_card(1), two = note_card(2), three = note_card(3);
  numbers("RESULTS_NOTE_FIRST_LINE", {one.left + 7, one.top + 4, one.right - 7, one.bottom - 5});
  numbers("RESULTS_NOTE_THIRD_LINE", {three.left + 7, two.bottom + 8, three.right - 7, three.bottom - 3});
  point("NAME_PAD", NAME_PAD_X, NAME_PAD_Y);

  board_middles("BROWSER_NAME", BROWSER_PLACES, BrowserAction::Board);
  for (const BrowserPlace &place : BROWSER_PLACES) {
    switch (place.action) {
      case BrowserAction::Menu: middle_of("BROWSER_MENU", place.area); break;
      case BrowserAction::Exit: middle_of("BROWSER_EXIT", place.area); break;
      case BrowserAction::Replay: middle_of("BROWSER_REPLAY", place.area); break;
      case BrowserAction::Board: case BrowserAction::WebLink: break;
    }
  }
  for (const BrowserPlace &place : BROWSER_PLACES) {
    const int x = place.picture_x(), y = place.picture_y();
    if (place.action == BrowserAction::Menu) point("BROWSER_MENU_BUTTON", x, y);
    if (place.action == BrowserAction::Exit) point("BROWSER_EXIT_BUTTON", x, y);
    if (place.action == BrowserAction::Replay) point("BROWSER_REPLAY_BUTTON", x, y);
    if (place.action == BrowserAction::Board && place.board == 0) point("BROWSER_FIRST_STAR", x, y);
  }
  // The rows: the first one's y, the step, and the x range of the players' names.
  numbers("BROWSER_ROWS", {BROWSER_FIRST_ROW_Y, BROWSER_ROW_STEP, BROWSER_PLAYER_X, BROWSER_PEGS_X - 50});
  std::printf("BROWSER_MAX_ROWS=%d\n", SCORE_LIST_LENGTH);
}

}  // namespace

int main() {
  menu_points();
  play_points();
  info_points();
  scores_points();
  inks();
  layouts();
  middle_of("WEB", WEB_LINK_AREA);
  std::printf("WINDOW_TITLE='%s'\n", WINDOW_TITLE);
  return 0;
}
