// The play screen: one board, its clock and three buttons.
#include "screens/play/play_screen.h"

#include "kits/weblink.h"
#include "screens/play/board.h"
#include "screens/play/draw.h"
#include "ground/clock.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/hotspot.h"
#include "ground/seam.h"

namespace {

struct PlaySpotArea {
  HotSpot area;
  PlaySpot spot;
};

// Tested in this order, after the board area.
const PlaySpotArea play_spots[] = {
    {HotSpot::after(357, 529, 478, 562), PlaySpot::Exit},
    {HotSpot::after(57, 529, 178, 562), PlaySpot::Menu},
    {HotSpot::after(623, 529, 744, 562), PlaySpot::Restart},
    {HotSpot::after(16, 16, 170, 30), PlaySpot::WebLink},
};

// The buttons, in drawing order.
const Placed play_buttons[] = {
    {&exitb, 358, 530},
    {&menub, 58, 530},
    {&replay, 624, 530},
};

constexpr int PLAY_PICTURE_X = 660, PLAY_PICTURE_Y = 55;
constexpr int CLOCK_X = 725, CLOCK_Y = 80;

HotSpot board_area() {
  return HotSpot{xx, yy, xx + CELL_PITCH * size - 1, yy + CELL_PITCH * size - 1};
}

}  // namespace

PlayHit play_hit(int mx, int my) {
  if (board_area().contains(mx, my)) return PlayHit{PlaySpot::Board, (my - yy) / CELL_PITCH, (mx - xx) / CELL_PITCH};
  for (const PlaySpotArea &p : play_spots)
    if (p.area.contains(mx, my)) return PlayHit{p.spot};
  return PlayHit{};
}

Next play(const char *layout, int board) {
  selected = board;
  Grid layout_grid = make_grid();
  Grid grid = make_grid();
  if (!load_layout(layout, layout_grid)) {
    // Without its picture the board cannot be played.
    allegro_message("Couldn't load image.pcx!");
    return Next::menu();
  }
  reset_clock();
  grid = layout_grid;
  Selection sel;

  for (;;) {
    if (io().key_down(KEY_ESC)) {
      wait_key_release(KEY_ESC);
      return Next::menu();
    }
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(buffer, item(ITEM_PLAY_PICTURE), PLAY_PICTURE_X, PLAY_PICTURE_Y);
    draw_all(buffer, play_buttons);

    if (io().mouse_b() & 1) {
      wait_mouse_release();
      const PlayHit hit = play_hit(mx, my);
      switch (hit.spot) {
        case PlaySpot::Board:
          apply_click(grid, sel, hit.row, hit.col);
          if (chkresult(grid) != 0) {
            reset_clock();
            return Next::ranking(board);
          }
          break;
        case PlaySpot::Exit:
          return Next::exit(1);
        case PlaySpot::Menu:
          return Next::menu();
        case PlaySpot::Restart:
          wait_mouse_release();
          reset_clock();
          return Next::play(board);
        case PlaySpot::WebLink:
          open_weblink();
          break;
        case PlaySpot::None:
          break;
      }
    }

    show(grid);
    if (print_time(CLOCK_X, CLOCK_Y)) return Next::menu();
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);
  }
}
