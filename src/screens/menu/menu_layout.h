// The main menu's places: what each click area does and the buttons drawn
// there. The menu acts and draws by them, the generator writes the board
// names and the web link into these areas of the menu's background, and the
// checks of the real game click inside them (tests/tools/screen_points.cpp).
#pragma once

#include "assets/resources.h"
#include "screenkit/hotspot.h"

enum class MenuAction { Board, Instructions, Credits, HighScores, Exit, WebLink };

using MenuPlace = Place<MenuAction>;

// The menu's places in reading order, for Tab and Shift+Tab: the web link,
// the list of puzzles, the list of strategy boards, then the row of buttons
// from left to right. Up and Down walk the same order but never onto the
// web link. A click acts on the place it falls in; no two overlap.
inline constexpr MenuPlace MENU_PLACES[] = {
    {HotSpot{38, 17, 153, 35}, MenuAction::WebLink, 0},
    {HotSpot{115, 133, 220, 149}, MenuAction::Board, 0},
    {HotSpot{115, 156, 172, 177}, MenuAction::Board, 1},
    {HotSpot{115, 184, 209, 201}, MenuAction::Board, 2},
    {HotSpot{115, 214, 183, 232}, MenuAction::Board, 3},
    {HotSpot{115, 243, 201, 262}, MenuAction::Board, 4},
    {HotSpot{115, 279, 204, 294}, MenuAction::Board, 5},
    {HotSpot{115, 312, 211, 328}, MenuAction::Board, 6},
    {HotSpot{115, 339, 206, 358}, MenuAction::Board, 7},
    {HotSpot{457, 134, 580, 150}, MenuAction::Board, 8},
    {HotSpot{457, 157, 592, 174}, MenuAction::Board, 9},
    {HotSpot{457, 184, 576, 200}, MenuAction::Board, 10},
    {HotSpot{457, 211, 574, 229}, MenuAction::Board, 11},
    {HotSpot{457, 237, 557, 255}, MenuAction::Board, 12},
    // HIGH SCORES takes clicks from two pixels left of its picture.
    {HotSpot{48, 530, 164, 562}, MenuAction::HighScores, 0, &Sprites::high_scores_button, 2},
    {HotSpot{230, 530, 350, 562}, MenuAction::Instructions, 0, &Sprites::instructions_button},
    {HotSpot{420, 530, 540, 562}, MenuAction::Credits, 0, &Sprites::credits_button},
    {HotSpot{600, 530, 720, 562}, MenuAction::Exit, 0, &Sprites::exit_button},
};
inline constexpr int MENU_PLACE_COUNT = sizeof MENU_PLACES / sizeof MENU_PLACES[0];

// Where the focus is when the menu opens: Small Cross.
inline constexpr int MENU_FIRST_FOCUS = 1;

// The peg drawn before each board name lies within this many pixels left of
// the name's area: the focus mark rings both.
inline constexpr int MENU_BULLET_REACH = 22;

// The rectangle the focus mark rings: a board's name with its peg, or the
// place's area.
constexpr HotSpot marked_area(const MenuPlace &place) {
  HotSpot area = place.area;
  if (place.action == MenuAction::Board) area.left -= MENU_BULLET_REACH;
  return area;
}

// The board picture at the lower right of the menu: the square its cells
// fill. The generator draws a board in play there, and each board's own
// picture for that square (BOARD_PREVIEW_FILE with the board's index); the
// menu shows the picture of the board whose name has the keyboard's focus.
inline constexpr int MENU_PREVIEW_X = 472, MENU_PREVIEW_Y = 300, MENU_PREVIEW_SIDE = 168;

