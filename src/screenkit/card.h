// The game's walnut card: a note laid over a screen (a result that could not
// be saved, a paused board, a word from the game), with a soft shadow, a
// dark edge and a brass rule along its top, and its lines in cream with a
// shadow of their own.
#pragma once

#include <allegro.h>

#include <string>

#include "assets/palette.h"
#include "kits/alfont.h"
#include "screenkit/hotspot.h"


// Draws the card over `area` (both ends inclusive).
void draw_card(BITMAP *target, const HotSpot &area);

// One line of text on a card, its top-left corner at (x, y), in `ink` over
// its shadow.
void draw_card_line(BITMAP *target, ALFONT_FONT *face, const char *text, int x, int y, const Ink &ink);

// A text too long for `width` keeps its end, after "..." (a file's path).
std::string fitted(ALFONT_FONT *face, const std::string &text, int width);

// A word from the game over any screen, for a few seconds: a card above the
// buttons, its first line in cream, the second (a file to open) in amber.
inline constexpr HotSpot NOTICE_CARD{150, 452, 650, 512};
inline constexpr int NOTICE_MS = 5000;
inline constexpr int NOTICE_SIZE = 16, NOTICE_LINE = 22;
void draw_notice(BITMAP *target, const std::string &first, const std::string &second);
