// The places of the high-score screens: the name entry, the results and the
// high-score browser. The screens act and draw by them, and the checks of
// the real game click and read them (tests/tools/screen_points.cpp).
#pragma once

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "screenkit/hotspot.h"

// ---- The name entry

// The writing pad, the prompt above it, the name typed and the caret.
inline constexpr int NAME_PAD_X = 200, NAME_PAD_Y = 300;
inline constexpr int NAME_PROMPT_X = 275, NAME_PROMPT_Y = 275;
inline constexpr int NAME_TEXT_X = 300, NAME_TEXT_Y = 315;
inline constexpr int NAME_CARET_Y = 340;
inline constexpr int NAME_FONT_SIZE = 25;

// ---- The results

enum class ResultsAction { WebLink, Menu, HighScores, Exit };

using ResultsPlace = Place<ResultsAction>;

// In reading order: the web link, then the buttons from left to right; the
// focus starts on the first button. The buttons are part of the panel.
inline constexpr ResultsPlace RESULTS_PLACES[] = {
    {WEB_LINK_AREA, ResultsAction::WebLink},
    {HotSpot{173, 381, 263, 409}, ResultsAction::Menu},
    {HotSpot{356, 381, 505, 409}, ResultsAction::HighScores},
    {HotSpot{586, 381, 651, 409}, ResultsAction::Exit},
};
inline constexpr int RESULTS_PLACE_COUNT = sizeof RESULTS_PLACES / sizeof RESULTS_PLACES[0];
inline constexpr int RESULTS_FIRST_FOCUS = 1;

// The panel, and the lines written on it.
inline constexpr int RESULTS_PANEL_X = 173, RESULTS_PANEL_Y = 158;
inline constexpr int RESULTS_TEXT_X = 200;
inline constexpr int RESULTS_GREETING_Y = 260, RESULTS_TIME_Y = 305, RESULTS_PEGS_Y = 350;

// The note under the buttons when the result could not be saved: its card,
// NOTE_LINE pixels a line of text, and the first line's top-left corner.
inline constexpr int NOTE_LEFT = 173, NOTE_RIGHT = 651, NOTE_TOP = 420, NOTE_LINE = 23, NOTE_SIZE = 16;
inline constexpr int NOTE_TEXT_X = NOTE_LEFT + 14, NOTE_TEXT_Y = NOTE_TOP + 8;

// The card of a note of `lines` lines.
constexpr HotSpot note_card(int lines) { return HotSpot{NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, NOTE_TOP + 14 + NOTE_LINE * lines}; }

// ---- The high-score browser

enum class BrowserAction { WebLink, Menu, Replay, Exit, Board };

using BrowserPlace = Place<BrowserAction>;

// The boards' names down the left, one a step: a star, and the name
// BROWSER_NAME_DX pixels right of it, at the star's height.
inline constexpr int BROWSER_STAR_X = 33, BROWSER_FIRST_NAME_Y = 166, BROWSER_NAME_STEP = 30;
inline constexpr int BROWSER_NAME_DX = 19;
inline constexpr int BROWSER_NAME_SIZE = 18, BROWSER_TEXT_SIZE = 22;

// Board `board`'s name: a click in `area` shows its list, and its star (the
// place's picture) and name are drawn at the even step of the column. The
// areas are as the first game measured them, not even steps: some lie up
// to three pixels below the name drawn.
constexpr BrowserPlace browser_name(int board, HotSpot area) {
  return {area, BrowserAction::Board, board, &Sprites::board_star, BROWSER_STAR_X - area.left,
          BROWSER_FIRST_NAME_Y + BROWSER_NAME_STEP * board - area.top};
}

// The places: first the keyboard's, in reading order (the web link, then
// the buttons from left to right; PLAY AGAIN only when it is shown; the
// focus starts on the first button), then each board's name, which a click
// opens (the keyboard's Up and Down go from board to board).
inline constexpr BrowserPlace BROWSER_PLACES[] = {
    {WEB_LINK_AREA, BrowserAction::WebLink, 0},
    {HotSpot{255, 530, 375, 562}, BrowserAction::Menu, 0, &Sprites::menu_button},
    {HotSpot{420, 530, 540, 562}, BrowserAction::Replay, 0, &Sprites::restart_button},
    {HotSpot{600, 530, 720, 562}, BrowserAction::Exit, 0, &Sprites::exit_button},
    browser_name(0, HotSpot{33, 166, 157, 179}),
    browser_name(1, HotSpot{33, 196, 95, 210}),
    browser_name(2, HotSpot{33, 226, 143, 239}),
    browser_name(3, HotSpot{33, 256, 130, 269}),
    browser_name(4, HotSpot{33, 288, 130, 300}),
    browser_name(5, HotSpot{33, 316, 139, 330}),
    browser_name(6, HotSpot{33, 348, 143, 359}),
    browser_name(7, HotSpot{33, 376, 137, 388}),
    browser_name(8, HotSpot{33, 409, 173, 420}),
    browser_name(9, HotSpot{33, 439, 194, 451}),
    browser_name(10, HotSpot{33, 467, 174, 480}),
    browser_name(11, HotSpot{33, 496, 169, 509}),
    browser_name(12, HotSpot{33, 527, 145, 540}),
};
inline constexpr int BROWSER_FIRST_FOCUS = 1;

// The heading over the list, and its three column titles.
inline constexpr int BROWSER_HEADING_X = 261, BROWSER_HEADING_Y = 100;
inline constexpr int BROWSER_TITLES_Y = 137;
inline constexpr int BROWSER_NAME_TITLE_X = 213, BROWSER_PEGS_TITLE_X = 401, BROWSER_TIME_TITLE_X = 587;

// The list's rows: the player's name, the pegs left, and the time as
// hours, ":minutes" and ":seconds". A full list of 20 rows stays on the
// parchment, clear of its notch at the lower left and of the buttons.
inline constexpr int BROWSER_FIRST_ROW_Y = 162, BROWSER_ROW_STEP = 17, BROWSER_ROW_SIZE = 19;
inline constexpr int BROWSER_PLAYER_X = 214, BROWSER_PEGS_X = 450;
inline constexpr int BROWSER_HOURS_X = 585, BROWSER_MINUTES_X = 610, BROWSER_SECONDS_X = 650;

// Each board's heading over its list, by board.
inline constexpr const char *BROWSER_HEADINGS[BOARD_COUNT] = {
    "High Score for Small Cross ", "High Score for Plus",          "High Score for Fire Place",
    "High Score for Arrow",        "High Score for Pyramid",       "High Score for Diamond",
    "High Score for Full Cross",   "High Score for E Symbol",      "High Score for Small Square",
    "High Score for Medium Square", "High Score for Large Square", "High Score for Small Round",
    "High Score for Big Round",
};
