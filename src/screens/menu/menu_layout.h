// The main menu's places: what each click area does and where the buttons
// are drawn. The menu acts on them, the generator writes the board names and
// the web link into these areas of the menu's background, and the checks of
// the real game click inside them (tests/tools/menu_points.cpp).
#pragma once

#include "ground/hotspot.h"

enum class MenuAction { Board, Instructions, Credits, HighScores, Exit, WebLink };

struct MenuSpot {
  HotSpot area;
  MenuAction action;
  int board;  // for MenuAction::Board
};

// Tested in this order; the rectangles do not overlap.
inline constexpr MenuSpot MENU_SPOTS[] = {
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

// A place of the menu the keyboard's focus can be on: the spot of
// MENU_SPOTS with this action (and board).
struct MenuPlace {
  MenuAction action;
  int board;
};

// The menu in reading order, for Tab and Shift+Tab: the web link, the list
// of puzzles, the list of strategy boards, then the row of buttons from left
// to right. Up and Down walk the same order but never onto the web link.
inline constexpr MenuPlace MENU_READING_ORDER[] = {
    {MenuAction::WebLink, 0},      {MenuAction::Board, 0},        {MenuAction::Board, 1},
    {MenuAction::Board, 2},        {MenuAction::Board, 3},        {MenuAction::Board, 4},
    {MenuAction::Board, 5},        {MenuAction::Board, 6},        {MenuAction::Board, 7},
    {MenuAction::Board, 8},        {MenuAction::Board, 9},        {MenuAction::Board, 10},
    {MenuAction::Board, 11},       {MenuAction::Board, 12},       {MenuAction::HighScores, 0},
    {MenuAction::Instructions, 0}, {MenuAction::Credits, 0},      {MenuAction::Exit, 0},
};

// The peg drawn before each board name lies within this many pixels left of
// the name's area: the focus mark rings both.
inline constexpr int MENU_BULLET_REACH = 22;

// Where the focus is when the menu opens: Small Cross.
inline constexpr MenuPlace MENU_FIRST_FOCUS{MenuAction::Board, 0};

// The board picture at the lower right of the menu: the square its cells
// fill. The generator draws a board in play there, and each board's own
// picture for that square (MENU_PREVIEW_FILE with the board's index); the
// menu shows the picture of the board whose name has the keyboard's focus.
inline constexpr int MENU_PREVIEW_X = 472, MENU_PREVIEW_Y = 300, MENU_PREVIEW_SIDE = 168;
#define MENU_PREVIEW_FILE "images/preview%d.gif"

// A button's picture, drawn with its top-left corner at (x, y).
struct MenuButton {
  MenuAction action;
  int x, y;
};

// The buttons, in drawing order.
inline constexpr MenuButton MENU_BUTTONS[] = {
    {MenuAction::Exit, 600, 530},
    {MenuAction::Instructions, 230, 530},
    {MenuAction::HighScores, 50, 530},
    {MenuAction::Credits, 420, 530},
};
