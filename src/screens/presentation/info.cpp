// The instructions screen (mode 1) and the credits screen (any other mode).
#include "kits/weblink.h"
#include "ground/focus.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/hotspot.h"
#include "screens/presentation/info.h"
#include "ground/seam.h"

namespace {

constexpr int INSTRUCTIONS = 1;
constexpr int TEXT_SIZE = 17;
constexpr int TEXT_X = 150;

struct TextLine {
  int y;
  int r, g, b;
  const char *text;
};

// The instructions, drawn in this order.
const TextLine instructions[] = {
    {100, 41, 22, 0, "This is a free downloadable PC game. Hoplar game has derived"},
    {130, 41, 22, 0, "its concept from Peg Solitaire, a board game involving"},
    {160, 41, 22, 0, "movement of pegs on board with holes called Brainvita."},
    {210, 41, 22, 0, "There are two levels of play:"},
    {240, 41, 7, 0, "Puzzle Level (remove all the pegs but one)"},
    {270, 41, 22, 0, "Strategy Level (remove as many pegs as possible)"},
    {320, 41, 22, 0, "Strategy: To remove a peg click a peg and click the empty"},
    {350, 41, 22, 0, "space nearby in the same row. "},
};

struct Placed {
  int item;
  int x, y;
};

// The credits' pictures from the datafile, drawn in this order.
const Placed credits[] = {
    {ITEM_CREDITS_A, 390, 50},
    {ITEM_CREDITS_B, 64, 100},
    {ITEM_CREDITS_C, 470, 380},
};

constexpr int PICTURE_X = 150, PICTURE_Y = 420;
constexpr int MENU_X = 550, MENU_Y = 530;
constexpr HotSpot menu_button{550, 530, 670, 562};
constexpr HotSpot web_link{17, 17, 170, 30};
constexpr int FRAME_MS = 16;

// The keyboard's places in reading order: the web link, then the menu
// button, where the focus starts.
const HotSpot *const reading_order[] = {&web_link, &menu_button};
constexpr int PLACES = sizeof reading_order / sizeof reading_order[0];
constexpr int FIRST_FOCUS = 1;

// What a click at (mx, my) does: true when the screen is left (for the menu).
bool act(int mx, int my) {
  if (menu_button.contains(mx, my)) return true;
  if (web_link.contains(mx, my)) open_weblink();
  return false;
}

void draw_instructions() {
  alfont_set_font_size(myfont, TEXT_SIZE);
  draw_sprite(buffer, instrn1, PICTURE_X, PICTURE_Y);
  for (const TextLine &l : instructions)
    alfont_textprintf_aa_ex(buffer, myfont, TEXT_X, l.y, makecol(l.r, l.g, l.b), -1, "%s", l.text);
}

void draw_credits() {
  for (const Placed &p : credits) draw_sprite(buffer, item(p.item), p.x, p.y);
}

}  // namespace

Next show_ins(int mode) {
  FocusKeys keys;
  int focus = FIRST_FOCUS;
  while (!io().key_down(KEY_ESC)) {
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    const FocusKey k = keys.frame(mx, my);
    if (k == FocusKey::Press && act(reading_order[focus]->left, reading_order[focus]->top)) return Next::menu();
    focus = button_row_step(focus, PLACES, k);
    draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
    if (mode == INSTRUCTIONS)
      draw_instructions();
    else
      draw_credits();
    draw_sprite(buffer, menub, MENU_X, MENU_Y);

    if (io().mouse_b() & 1) {
      wait_mouse_release();
      if (act(mx, my)) return Next::menu();
    }

    if (focus_shown()) draw_focus_box(buffer, *reading_order[focus]);
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(FRAME_MS);
  }
  wait_key_release(KEY_ESC);
  return Next::menu();
}
