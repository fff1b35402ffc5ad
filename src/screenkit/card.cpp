// The walnut card laid over a screen.
#include "screenkit/card.h"

#include "assets/resources.h"

// The shadow is laid first, translucent at 90 of 255 and offset 3 right and 4 down, so once the
// walnut covers the area only a strip along the bottom and right edges stays visible.
void draw_card(BITMAP *target, const HotSpot &area) {
  drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
  set_trans_blender(0, 0, 0, 90);
  rectfill(target, area.left + 3, area.top + 4, area.right + 3, area.bottom + 4, CARD_SHADOW.colour());
  // Solid mode must come back before the walnut fill, or the card itself would be blended into the
  // screen.
  solid_mode();
  rectfill(target, area.left, area.top, area.right, area.bottom, CARD_WALNUT.colour());
  rect(target, area.left, area.top, area.right, area.bottom, CARD_EDGE.colour());
  hline(target, area.left + 1, area.top + 1, area.right - 1, CARD_BRASS.colour());
  hline(target, area.left + 1, area.top + 2, area.right - 1, CARD_BRASS_SHADE.colour());
}

void draw_card_line(BITMAP *target, ALFONT_FONT *face, const char *text, int x, int y, const Ink &ink) {
  alfont_textout_aa_ex(target, face, text, x + 1, y + 1, CARD_TEXT_SHADOW.colour(), -1);
  alfont_textout_aa_ex(target, face, text, x, y, ink.colour(), -1);
}

// The tail is shortened one byte at a time from the front until it fits, so the shortest try is
// "..." plus the last byte. If even that is too wide, the whole text comes back unchanged and
// overflows.
std::string fitted(ALFONT_FONT *face, const std::string &text, int width) {
  if (alfont_text_length(face, text.c_str()) <= width) return text;
  for (size_t cut = 1; cut < text.size(); ++cut) {
    const std::string t = "..." + text.substr(cut);
    if (alfont_text_length(face, t.c_str()) <= width) return t;
  }
  return text;
}

void draw_notice(BITMAP *target, const std::string &first, const std::string &second) {
  ALFONT_FONT *face = assets().main_font;
  // The face is shared, so its size is saved here and restored at the end.
  const int size = alfont_get_font_size(face);
  alfont_set_font_size(face, NOTICE_SIZE);
  draw_card(target, NOTICE_CARD);
  const int x = NOTICE_CARD.left + 14, width = NOTICE_CARD.right - NOTICE_CARD.left - 28;
  draw_card_line(target, face, fitted(face, first, width).c_str(), x, NOTICE_CARD.top + 8, CARD_CREAM);
  draw_card_line(target, face, fitted(face, second, width).c_str(), x, NOTICE_CARD.top + 8 + NOTICE_LINE, CARD_AMBER);
  alfont_set_font_size(face, size);
}
