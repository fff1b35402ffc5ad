// The results screen: greeting, the game's time and, on strategy boards, the
// pegs left. The click is handled after the frame is shown and the pause.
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
