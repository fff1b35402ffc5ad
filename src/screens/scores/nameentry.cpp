// The name entry: up to ten upper-case letters, digits and spaces, ended with
// Enter. First a blinking caret (Esc leaves), then typing, key by key.
#include "screens/scores/scores.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/seam.h"

char name[80];

namespace {

constexpr int TEXT_X = 300, TEXT_Y = 315, CARET_Y = 340;
constexpr int NAME_FONT_SIZE = 25;
constexpr int MAX_TYPED = 10;
constexpr int BACKSPACE = 8;

// Caret advance per class of character; 0 for a character the entry ignores.
int advance_of(signed char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 20;
  if (c >= '0' && c <= '9') return 17;
  if (c == ' ') return 10;
  return 0;
}

// Background, pad and prompt: what every frame of the entry starts with.
void draw_pad() {
  draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(buffer, img2, 200, 300);
  alfont_textprintf_aa_ex(buffer, myfont, 275, 275, makecol(255, 34, 255), -1, "Enter Your Name ");
}

// The name font, loaded afresh for every entry; the one of the last entry is
// freed first. Without it the name is drawn in the main font.
void load_name_font() {
  alfont_destroy_font(myfont2);
  myfont2 = alfont_load_font(NAME_FONT_FILE);
  if (myfont2) alfont_set_font_size(myfont2, NAME_FONT_SIZE);
}

}  // namespace

void show2(int caretx, const char *text) {
  draw_pad();
  alfont_textprintf_aa_ex(buffer, myfont2 ? myfont2 : myfont, TEXT_X, TEXT_Y, makecol(0, 0, 0), -1, "%s", text);
  draw_sprite(buffer, cur2, caretx, CARET_Y);
  present(buffer);
}

bool getname() {
  load_name_font();
  int length = 0, typed = 0, caretx = TEXT_X, blink = 1000;
  io().clear_keybuf();

  bool typing = false;
  while (!io().key_down(KEY_ESC)) {
    draw_pad();
    if (io().keypressed()) {
      typing = true;
      break;
    }
    if (blink > 500) {
      draw_sprite(buffer, cur2, TEXT_X, CARET_Y);
      blink -= 50;
    } else if (blink > 0) {
      draw_sprite(buffer, cur3, TEXT_X, CARET_Y);
      blink -= 50;
    } else {
      blink = 1000;
    }
    present(buffer);
    io().pause(16);
  }

  while (typing) {
    const int k = io().readkey();
    if ((k >> 8) == KEY_ENTER || typed >= MAX_TYPED) break;
    signed char c = static_cast<signed char>(k & 0xff);
    if (c == BACKSPACE) {
      if (length == 0) continue;
      caretx -= advance_of(name[length - 1]);
      name[--length] = '\0';
      show2(caretx, name);
    } else if (const int step = advance_of(c)) {
      if (c >= 'a' && c <= 'z') c = static_cast<signed char>(c - 32);
      name[length++] = c;
      name[length] = '\0';
      ++typed;
      caretx += step;
      show2(caretx, name);
    }
  }

  if (io().key_down(KEY_ESC)) {
    wait_key_release(KEY_ESC);
    return false;
  }
  return true;
}
