// The places of the instructions and credits screens: the web link and the
// MENU button, and where their pictures and text go. The screens act and
// draw by them, and the checks of the real game click them.
#pragma once

#include "assets/data_items.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "screenkit/hotspot.h"

enum class InfoAction { WebLink, Menu };

using InfoPlace = Place<InfoAction>;

// In reading order: the web link, then the MENU button, where the focus
// starts.
inline constexpr InfoPlace INFO_PLACES[] = {
    {WEB_LINK_AREA, InfoAction::WebLink},
    {HotSpot{550, 530, 670, 562}, InfoAction::Menu, 0, &Sprites::menu_button},
};
inline constexpr int INFO_PLACE_COUNT = sizeof INFO_PLACES / sizeof INFO_PLACES[0];
inline constexpr int INFO_FIRST_FOCUS = 1;


// The instructions: the board picture under the text, and the text.
inline constexpr int INSTRUCTIONS_PICTURE_X = 150, INSTRUCTIONS_PICTURE_Y = 420;
inline constexpr int INSTRUCTIONS_TEXT_X = 150, INSTRUCTIONS_TEXT_SIZE = 17;

struct TextLine {
  int y;
  Ink ink;
  const char *text;
};

// The instructions, drawn in this order.
inline constexpr TextLine INSTRUCTIONS_TEXT[] = {
    {100, BROWN_INK, "This is a free downloadable PC game. Hoplar game has derived"},
    {130, BROWN_INK, "its concept from Peg Solitaire, a board game involving"},
    {160, BROWN_INK, "movement of pegs on board with holes called Brainvita."},
    {210, BROWN_INK, "There are two levels of play:"},
    {240, RUST_INK, "Puzzle Level (remove all the pegs but one)"},
    {270, BROWN_INK, "Strategy Level (remove as many pegs as possible)"},
    {320, BROWN_INK, "Strategy: To remove a peg click a peg and click the empty"},
    {350, BROWN_INK, "space nearby in the same row. "},
    {379, BROWN_INK, "Or drag the peg there.  Undo: Backspace or Ctrl+Z.  Redo: Ctrl+Y.  Hint: H."},
};

// A picture of the datafile at its place.
struct PlacedItem {
  DataItem item;
  int x, y;
};

// The credits' pictures, drawn in this order.
inline constexpr PlacedItem CREDITS_PICTURES[] = {
    {ITEM_CREDITS_A, 390, 50},
    {ITEM_CREDITS_B, 64, 100},
    {ITEM_CREDITS_C, 470, 380},
};
