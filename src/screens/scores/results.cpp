// The results screen: greeting, the game's time and, on strategy boards, the
// pegs left. The click is handled after the frame is shown and the pause.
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
