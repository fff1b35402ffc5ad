// The results screen: greeting, the game's time and, on strategy boards, the
// pegs left. The click is handled after the frame is shown and the pause.
#include <string>
#include <vector>

#include "kits/weblink.h"
#include "screens/scores/scores.h"
#include "ground/catalogue.h"
#include "ground/focus.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/hotspot.h"
#include "screens/scores/screens.h"
#include "ground/seam.h"

int highn;

namespace {

const HotSpot exit_spot{586, 381, 651, 409};
const HotSpot scores_spot{356, 381, 505, 409};
const HotSpot menu_spot{173, 381, 263, 409};
const HotSpot web_spot{17, 17, 170, 30};

// The note under the buttons, on the paper: a walnut card like the panel's
// frame with a brass rule along its top, cream text with a soft shadow, the
// file in amber. A path too long for the card keeps its end.
constexpr int NOTE_LEFT = 173, NOTE_RIGHT = 651, NOTE_TOP = 420, NOTE_LINE = 23, NOTE_SIZE = 16;

std::string fitted(const std::string &text, int width) {
  if (alfont_text_length(myfont, text.c_str()) <= width) return text;
  for (size_t cut = 1; cut < text.size(); ++cut) {
    const std::string t = "..." + text.substr(cut);
    if (alfont_text_length(myfont, t.c_str()) <= width) return t;
  }
  return text;
}

void draw_note(const std::vector<std::string> &lines, bool waiting) {
  if (lines.empty() && !waiting) return;
  const int size = alfont_get_font_size(myfont);
  alfont_set_font_size(myfont, NOTE_SIZE);
  const int rows = waiting ? 1 : static_cast<int>(lines.size());
  const int bottom = NOTE_TOP + 14 + NOTE_LINE * rows;
  drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
  set_trans_blender(0, 0, 0, 90);
  rectfill(buffer, NOTE_LEFT + 3, NOTE_TOP + 4, NOTE_RIGHT + 3, bottom + 4, makecol(40, 30, 20));
  solid_mode();
  rectfill(buffer, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, bottom, makecol(58, 36, 20));
  rect(buffer, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, bottom, makecol(36, 22, 12));
  hline(buffer, NOTE_LEFT + 1, NOTE_TOP + 1, NOTE_RIGHT - 1, makecol(201, 160, 84));
  hline(buffer, NOTE_LEFT + 1, NOTE_TOP + 2, NOTE_RIGHT - 1, makecol(122, 88, 46));
  const int cream = makecol(246, 232, 200), amber = makecol(240, 190, 90), shadow = makecol(20, 10, 4);
  auto line = [&](int row, const std::string &text, int ink) {
    const int tx = NOTE_LEFT + 14, ty = NOTE_TOP + 8 + NOTE_LINE * row;
    const std::string shown = fitted(text, NOTE_RIGHT - NOTE_LEFT - 28);
    alfont_textout_aa_ex(buffer, myfont, shown.c_str(), tx + 1, ty + 1, shadow, -1);
    alfont_textout_aa_ex(buffer, myfont, shown.c_str(), tx, ty, ink, -1);
  };
  if (waiting) {
    line(0, "Saving your result: the high-score list is busy...", cream);
  } else {
    for (size_t i = 0; i < lines.size(); ++i) line(static_cast<int>(i), lines[i], i == 1 ? amber : cream);
  }
  alfont_set_font_size(myfont, size);
}

Next results_frames(int board);

// The keyboard's places in reading order: the web link, then the buttons
// from left to right; the focus starts on the first button.
const HotSpot *const reading_order[] = {&web_spot, &menu_spot, &scores_spot, &exit_spot};
constexpr int PLACES = sizeof reading_order / sizeof reading_order[0];
constexpr int FIRST_FOCUS = 1;

// What a click at (mx, my) does: true when the screen is left for `next`.
bool act(int mx, int my, int board, Next &next) {
  if (exit_spot.contains(mx, my)) {
    next = Next::exit(1, true);
    return true;
  }
  if (scores_spot.contains(mx, my)) {
    highn = 1;
    next = Next::browser(board, highn);
    return true;
  }
  if (menu_spot.contains(mx, my)) {
    next = Next::menu();
    return true;
  }
  if (web_spot.contains(mx, my)) open_weblink();
  return false;
}

}  // namespace

Next show_success(int board) {
  const Next next = results_frames(board);
  end_saving();
  return next;
}

namespace {

Next results_frames(int board) {
  const int hours = smin / 60;
  const int minutes = smin % 60;
  const int seconds = ssec % 60;
  const int ink = makecol(100, 10, 20);
  FocusKeys keys;
  int focus = FIRST_FOCUS;
  Next next = Next::menu();

  while (!io().key_down(KEY_ESC)) {
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    const FocusKey k = keys.frame(mx, my);
    const HotSpot &focused = *reading_order[focus];
    if (k == FocusKey::Press && act(focused.left, focused.top, board, next)) return next;
    focus = button_row_step(focus, PLACES, k);
    draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(buffer, item(ITEM_RESULTS_PANEL), 173, 158);
    alfont_textprintf_aa_ex(buffer, myfont, 200, 260, ink, -1, "Hi  %s\n", name);
    alfont_textprintf_aa_ex(buffer, myfont, 200, 305, ink, -1, "Your Time: %d : %d : %d", hours, minutes, seconds);
    if (is_strategy(selected)) alfont_textprintf_aa_ex(buffer, myfont, 200, 350, ink, -1, "Pegs Remained: %d", prem);
    const Saving state = saving_step();  // a list that was busy: one more try a frame
    draw_note(saving_message(), state == Saving::Waiting);
    if (focus_shown()) draw_focus_box(buffer, *reading_order[focus]);
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);

    if (!(io().mouse_b() & 1)) continue;
    wait_mouse_release();
    if (act(mx, my, board, next)) return next;
  }
  wait_key_release(KEY_ESC);
  return Next::menu();
}

}  // namespace
