// Backgrounds and the datafile's larger pictures.
#pragma once

#include <string>
#include <vector>

#include "screenkit/hotspot.h"
#include "tools/gen/art.h"
#include "tools/gen/text.h"

namespace gen {

// The web address shown by the web link on every background.
extern const char *const WEB_LINK_TEXT;

// A board name and the main menu's click area for it.
struct NameSpot {
  const char *name;
  HotSpot area;
};

Img common_background(const Fonts &f);  // ITEM_COMMON_BG
// ITEM_MENU_BG: the names written into their areas, the web link into its own.
// `bare_board`, when given, gets the board picture's square without its cells.
Img menu_background(const Fonts &f, const std::vector<NameSpot> &names, const HotSpot &web_link_area,
                    Img *bare_board = nullptr);
// A board's picture for the menu's board square: `bare_board` with the
// layout's cells (15 rows of 15, ' ' off the board) as large as fit, centred.
Img menu_board_preview(const Img &bare_board, const std::vector<std::string> &rows);
Img results_panel(const Fonts &f);         // ITEM_RESULTS_PANEL, 479 x 252
Img time_plaque(const Fonts &f);           // ITEM_PLAY_PICTURE
Img credits_title(const Fonts &f);         // ITEM_CREDITS_A
Img credits_people(const Fonts &f);        // ITEM_CREDITS_B
Img credits_fonts(const Fonts &f);         // ITEM_CREDITS_C
Img instructions_picture(const Fonts &f);  // instrn1.gif
Img spare_picture();                       // ITEM_SPARE

}  // namespace gen
