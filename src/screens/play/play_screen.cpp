// The play screen: one board, its clock and three buttons.
#include "screens/play/play_screen.h"

#include "kits/weblink.h"
#include "screens/play/board.h"
#include "screens/play/draw.h"
#include "ground/clock.h"
#include "ground/focus.h"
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

// The keyboard's places in reading order, for Tab and Shift+Tab: the web
// link, the board, then the buttons from left to right.
const PlaySpot play_reading_order[] = {PlaySpot::WebLink, PlaySpot::Board, PlaySpot::Menu, PlaySpot::Exit,
                                       PlaySpot::Restart};
constexpr int PLACES = sizeof play_reading_order / sizeof play_reading_order[0];
constexpr int BOARD_PLACE = 1;

// The cell cursor starts on the grid's centre cell.
constexpr int CURSOR_START = GRID_SIDE / 2;
// The mark around the cursor's cell: a ring just outside a peg.
constexpr int CURSOR_RING_RADIUS = CELL_PITCH / 2 + 1;

const HotSpot &area_of(PlaySpot spot) {
  for (const PlaySpotArea &p : play_spots)
    if (p.spot == spot) return p.area;
  return play_spots[0].area;
}

// The play screen's keyboard: a cell cursor on the board, or one of the
// other places.
struct PlayFocus {
  int place = BOARD_PLACE;
  int row = CURSOR_START, col = CURSOR_START;

  PlaySpot spot() const { return play_reading_order[place]; }

  // Tab and Shift+Tab go round the places; on the board the arrows move
  // the cursor, on the buttons they go along the row, Up back to the board.
  void move(const Grid &grid, FocusKey k) {
    if (k == FocusKey::Next || k == FocusKey::Previous) {
      place = ring_step(place, PLACES, k == FocusKey::Next ? 1 : -1);
      return;
    }
    const PlaySpot here = spot();
    if (here == PlaySpot::Board) {
      switch (k) {
        case FocusKey::Up: step_on_board(grid, size, row, col, -1, 0); break;
        case FocusKey::Down: step_on_board(grid, size, row, col, 1, 0); break;
        case FocusKey::Left: step_on_board(grid, size, row, col, 0, -1); break;
        case FocusKey::Right: step_on_board(grid, size, row, col, 0, 1); break;
        default: break;
      }
    } else if (here == PlaySpot::WebLink) {
      if (k == FocusKey::Down) place = BOARD_PLACE;
    } else if (k == FocusKey::Up) {
      place = BOARD_PLACE;
    } else if (k == FocusKey::Left || k == FocusKey::Right) {
      const int to = row_step(place, PLACES, k == FocusKey::Right ? 1 : -1);
      if (to > BOARD_PLACE) place = to;
    }
  }

  // What a press does: a click on the cursor's cell, or on the place.
  PlayHit hit() const { return spot() == PlaySpot::Board ? PlayHit{PlaySpot::Board, row, col} : PlayHit{spot()}; }

  void draw() const {
    if (spot() == PlaySpot::Board)
      draw_focus_ring(buffer, xx + CELL_PITCH * col + CELL_PITCH / 2, yy + CELL_PITCH * row + CELL_PITCH / 2,
                      CURSOR_RING_RADIUS);
    else
      draw_focus_box(buffer, area_of(spot()));
  }
};

// What a click on `hit` (or a key's press) does: true when the screen is
// left for `next`.
bool act(const PlayHit &hit, Grid &grid, Selection &sel, int board, Next &next) {
  switch (hit.spot) {
    case PlaySpot::Board:
      apply_click(grid, sel, hit.row, hit.col);
      if (chkresult(grid) != 0) {
        reset_clock();
        next = Next::ranking(board);
        return true;
      }
      break;
    case PlaySpot::Exit:
      next = Next::exit(1);
      return true;
    case PlaySpot::Menu:
      next = Next::menu();
      return true;
    case PlaySpot::Restart:
      wait_mouse_release();
      reset_clock();
      next = Next::play(board);
      return true;
    case PlaySpot::WebLink:
      open_weblink();
      break;
    case PlaySpot::None:
      break;
  }
  return false;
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
  FocusKeys keys;
  PlayFocus focus;
  Next next = Next::menu();

  for (;;) {
    if (io().key_down(KEY_ESC)) {
      wait_key_release(KEY_ESC);
      return Next::menu();
    }
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    const FocusKey k = keys.frame(mx, my);
    draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(buffer, item(ITEM_PLAY_PICTURE), PLAY_PICTURE_X, PLAY_PICTURE_Y);
    draw_all(buffer, play_buttons);

    if (io().mouse_b() & 1) {
      wait_mouse_release();
      if (act(play_hit(mx, my), grid, sel, board, next)) return next;
    }
    if (k == FocusKey::Press && act(focus.hit(), grid, sel, board, next)) return next;
    focus.move(grid, k);

    show(grid);
    if (print_time(CLOCK_X, CLOCK_Y)) return Next::menu();
    if (focus_shown()) focus.draw();
    draw_sprite(buffer, cursor, mx, my);
    present(buffer);
    io().pause(16);
  }
}
