// The results screen: greeting, the game's time and, on strategy boards, the
// pegs left. The click is handled after the frame is shown and the pause.
#include <string>
#include <vector>

#include "kits/weblink.h"
#include "screens/scores/scores.h"
#include "ground/catalogue.h"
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

// The note under the buttons: a dark card on the table, cream text with a
// soft shadow, a brass rule along its top.
constexpr int NOTE_LEFT = 60, NOTE_RIGHT = 740, NOTE_TOP = 428, NOTE_LINE = 24, NOTE_SIZE = 17;

void draw_note(const std::vector<std::string> &lines, bool waiting) {
  if (lines.empty() && !waiting) return;
  const int size = alfont_get_font_size(myfont);
  alfont_set_font_size(myfont, NOTE_SIZE);
  const int rows = waiting ? 1 : static_cast<int>(lines.size());
  const int bottom = NOTE_TOP + 16 + NOTE_LINE * rows;
  drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
  set_trans_blender(0, 0, 0, 190);
  rectfill(buffer, NOTE_LEFT + 4, NOTE_TOP + 5, NOTE_RIGHT + 4, bottom + 5, makecol(0, 0, 0));
  set_trans_blender(0, 0, 0, 215);
  rectfill(buffer, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, bottom, makecol(34, 22, 14));
  solid_mode();
  hline(buffer, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, makecol(201, 160, 84));
  hline(buffer, NOTE_LEFT, NOTE_TOP + 1, NOTE_RIGHT, makecol(130, 96, 44));
  const int cream = makecol(246, 232, 200), amber = makecol(240, 190, 90), shadow = makecol(0, 0, 0);
  auto line = [&](int row, const std::string &text, int ink) {
    const int tx = NOTE_LEFT + 18, ty = NOTE_TOP + 9 + NOTE_LINE * row;
    alfont_textout_aa_ex(buffer, myfont, text.c_str(), tx + 1, ty + 1, shadow, -1);
    alfont_textout_aa_ex(buffer, myfont, text.c_str(), tx, ty, ink, -1);
  };
  if (waiting) {
    line(0, "Saving your result... the high-score list is busy.", cream);
  } else {
    for (size_t i = 0; i < lines.size(); ++i) line(static_cast<int>(i), lines[i], i == 1 ? amber : cream);
  }
  alfont_set_font_size(myfont, size);
}

}  // namespace

Next show_success(int board) {
  const int hours = smin / 60;
  const int minutes = smin % 60;
  const int seconds = ssec % 60;
  const int ink = makecol(100, 10, 20);

  while (!io().key_down(KEY_ESC)) {
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(buffer, item(ITEM_RESULTS_PANEL), 173, 158);
    alfont_textprintf_aa_ex(buffer, myfont, 200, 260, ink, -1, "Hi  %s\n", name);
    alfont_textprintf_aa_ex(buffer, myfont, 200, 305, ink, -1, "Your Time: %d : %d : %d", hours, minutes, seconds);
    if (is_strategy(selected)) alfont_textprintf_aa_ex(buffer, myfont, 200, 350, ink, -1, "Pegs Remained: %d", prem);
    const Saving state = saving_step();  // a list that was busy: one more try a frame
    draw_note(saving_message(), state == Saving::Waiting);
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);

    if (!(io().mouse_b() & 1)) continue;
    wait_mouse_release();
    if (exit_spot.contains(mx, my)) return Next::exit(1, true);
    if (scores_spot.contains(mx, my)) {
      highn = 1;
      return Next::browser(board, highn);
    }
    if (menu_spot.contains(mx, my)) return Next::menu();
    if (web_spot.contains(mx, my)) open_weblink();
  }
  wait_key_release(KEY_ESC);
  return Next::menu();
}
