// The play screen's places: the board's cells, the buttons and the web link,
// the clock and the picture above it. The screen acts and draws by them, and
// the checks of the real game click them (tests/tools/screen_points.cpp).
#pragma once

#include "assets/resources.h"
#include "screenkit/hotspot.h"
#include "screens/play/rules.h"

// The board: the top-left corner of the cell in row 0, column 0, and the
// pixels between neighbouring cells across and down.
inline constexpr int BOARD_X = 230, BOARD_Y = 130;
inline constexpr int CELL_PITCH = 20;
// Every cell of the grid, on the board or not.
inline constexpr HotSpot BOARD_AREA{BOARD_X, BOARD_Y, BOARD_X + CELL_PITCH * GRID_SIDE - 1,
                                    BOARD_Y + CELL_PITCH * GRID_SIDE - 1};

enum class PlayAction { None, WebLink, Board, Menu, Exit, Restart, Undo, Hint, Pause };

using PlayPlace = Place<PlayAction>;

// The places in reading order, for Tab and Shift+Tab: the web link, the
// board, then the buttons from left to right; last the pause button beside
// the clock, the mouse's way to pause (the keyboard's is P), which Tab does
// not visit. No two overlap.
inline constexpr PlayPlace PLAY_PLACES[] = {
    {WEB_LINK_AREA, PlayAction::WebLink},
    {BOARD_AREA, PlayAction::Board},
    {HotSpot{58, 530, 178, 562}, PlayAction::Menu, 0, &Sprites::menu_button},
    {HotSpot{218, 530, 317, 562}, PlayAction::Undo, 0, &Sprites::undo_button},
    {HotSpot{358, 530, 478, 562}, PlayAction::Exit, 0, &Sprites::exit_button},
    {HotSpot{501, 530, 600, 562}, PlayAction::Hint, 0, &Sprites::hint_button},
    {HotSpot{624, 530, 744, 562}, PlayAction::Restart, 0, &Sprites::restart_button},
    {HotSpot{583, 81, 609, 107}, PlayAction::Pause},
};
inline constexpr int PLAY_PLACE_COUNT = sizeof PLAY_PLACES / sizeof PLAY_PLACES[0];
// The places Tab and the arrows go round: all but the pause button.
inline constexpr int PLAY_FOCUS_PLACE_COUNT = PLAY_PLACE_COUNT - 1;
inline constexpr int PLAY_PAUSE_PLACE = PLAY_PLACE_COUNT - 1;

// While the game is paused, a card hides the whole grid of the board.
inline constexpr HotSpot PAUSE_CARD{BOARD_AREA.left - 12, BOARD_AREA.top - 12, BOARD_AREA.right + 12,
                                    BOARD_AREA.bottom + 12};
inline constexpr int PAUSE_TITLE_SIZE = 34, PAUSE_TEXT_SIZE = 19;
// The board's place in that order, where the focus starts.
inline constexpr int PLAY_BOARD_PLACE = 1;


// The plaque over the clock, and the clock's seconds' units digit.
inline constexpr int PLAY_PICTURE_X = 660, PLAY_PICTURE_Y = 55;
inline constexpr int CLOCK_X = 725, CLOCK_Y = 80;

// The line of news under the board (thinking, no winning jump left, the pegs
// the best line leaves): centred on the parchment below the board, its top
// at MESSAGE_Y, in the parchment between the board and the buttons.
inline constexpr int MESSAGE_CENTRE_X = 488, MESSAGE_Y = 470;
inline constexpr int MESSAGE_FONT_SIZE = 22;

// The clock's sprites H:MM:SS, as x offsets from the seconds' units digit.
enum ClockSlot { CLOCK_HOURS, CLOCK_SEP_HM, CLOCK_MIN_TENS, CLOCK_MIN_UNITS, CLOCK_SEP_MS, CLOCK_SEC_TENS, CLOCK_SEC_UNITS,
                 CLOCK_SLOTS };
inline constexpr int CLOCK_OFFSETS[CLOCK_SLOTS] = {-106, -87, -78, -53, -33, -25, 0};
