// The play screen: one board, its clock and three buttons.
#include "screens/play/play_screen.h"

#include <allegro.h>

#include <optional>
#include <string>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/draw.h"

namespace {

// The cell cursor starts on the grid's centre cell.
constexpr int CURSOR_START = GRID_SIDE / 2;
// The mark around the cursor's cell: a ring just outside a peg.
constexpr int CURSOR_RING_RADIUS = CELL_PITCH / 2 + 1;

BITMAP *button_picture(PlayAction action) {
  const Sprites &sprites = assets().sprites;
  switch (action) {
    case PlayAction::Exit: return sprites.exit_button;
    case PlayAction::Menu: return sprites.menu_button;
    case PlayAction::Restart: return sprites.restart_button;
    default: return nullptr;
  }
}

// The play screen's keyboard: a cell cursor on the board, or one of the
// other places.
struct PlayFocus {
  int place = PLAY_BOARD_PLACE;
  int row = CURSOR_START, col = CURSOR_START;

  PlayAction action() const { return PLAY_PLACES[place].action; }

  // Tab and Shift+Tab go round the places; on the board the arrows move
  // the cursor, on the buttons they go along the row, Up back to the board.
  void move(const Grid &grid, FocusKey k) {
    if (k == FocusKey::Next || k == FocusKey::Previous) {
      place = ring_step(place, PLAY_PLACE_COUNT, k == FocusKey::Next ? 1 : -1);
      return;
    }
    const PlayAction here = action();
    if (here == PlayAction::Board) {
      switch (k) {
        case FocusKey::Up: step_on_board(grid, GRID_SIDE, row, col, -1, 0); break;
        case FocusKey::Down: step_on_board(grid, GRID_SIDE, row, col, 1, 0); break;
        case FocusKey::Left: step_on_board(grid, GRID_SIDE, row, col, 0, -1); break;
        case FocusKey::Right: step_on_board(grid, GRID_SIDE, row, col, 0, 1); break;
        default: break;
      }
    } else if (here == PlayAction::WebLink) {
      if (k == FocusKey::Down) place = PLAY_BOARD_PLACE;
    } else if (k == FocusKey::Up) {
      place = PLAY_BOARD_PLACE;
    } else if (k == FocusKey::Left || k == FocusKey::Right) {
      const int to = row_step(place, PLAY_PLACE_COUNT, k == FocusKey::Right ? 1 : -1);
      if (to > PLAY_BOARD_PLACE) place = to;
    }
  }

  // What a press does: a click on the cursor's cell, or on the place.
  PlayHit hit() const { return action() == PlayAction::Board ? PlayHit{PlayAction::Board, row, col} : PlayHit{action()}; }

  void draw(BITMAP *target) const {
    if (action() == PlayAction::Board)
      draw_focus_ring(target, BOARD_X + CELL_PITCH * col + CELL_PITCH / 2, BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2,
                      CURSOR_RING_RADIUS);
    else
      draw_focus_box(target, PLAY_PLACES[place].area);
  }

  bool operator!=(const PlayFocus &o) const { return place != o.place || row != o.row || col != o.col; }
};

class PlayScreen : public FrameScreen {
 public:
  PlayScreen(int board, const Grid &grid) : board_(board), grid_(grid) {}

  std::optional<Next> act(const FrameInput &in) override {
    if (in.escape) return Next::main_menu();
    if (in.click) {
      if (std::optional<Next> next = act_on(play_hit(in.click->x, in.click->y))) return next;
    }
    if (in.key == FocusKey::Press) {
      if (std::optional<Next> next = act_on(focus_.hit())) return next;
    }
    const PlayFocus before = focus_;
    focus_.move(grid_, in.key);
    if (focus_ != before) mark_changed();

    seconds_ = clock_seconds();
    // A board left on for longer than the clock can show is given up.
    if (clock_hours(seconds_) > CLOCK_MAX_HOURS) return Next::main_menu();
    if (seconds_ != shown_seconds_) mark_changed();
    return std::nullopt;
  }

  void draw(BITMAP *target) override {
    draw_sprite(target, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(target, item(ITEM_PLAY_PICTURE), PLAY_PICTURE_X, PLAY_PICTURE_Y);
    for (const PlayButton &button : PLAY_BUTTONS) draw_sprite(target, button_picture(button.action), button.x, button.y);
    draw_board(target, grid_);
    draw_clock(target, seconds_, CLOCK_X, CLOCK_Y);
    shown_seconds_ = seconds_;
    if (focus_shown()) focus_.draw(target);
  }

 private:
  // What a click on `hit` (or a key's press) does: the screen that opens,
  // or nothing when the board goes on.
  std::optional<Next> act_on(const PlayHit &hit) {
    switch (hit.action) {
      case PlayAction::Board:
        if (apply_click(grid_, selection_, hit.row, hit.col) != Move::None) mark_changed();
        if (std::optional<FinishedGame> game = finished_game(grid_, board_, clock_seconds())) {
          reset_clock();
          return Next::ranking(*game);
        }
        break;
      case PlayAction::Exit:
        return Next::exit(1);
      case PlayAction::Menu:
        return Next::main_menu();
      case PlayAction::Restart:
        return Next::play(board_);
      case PlayAction::WebLink:
        open_weblink();
        break;
      case PlayAction::None:
        break;
    }
    return std::nullopt;
  }

  int board_;
  Grid grid_;
  Selection selection_;
  PlayFocus focus_;
  int seconds_ = 0;
  int shown_seconds_ = -1;
};

}  // namespace

PlayHit play_hit(int px, int py) {
  for (const PlayPlace &place : PLAY_PLACES) {
    if (!place.area.contains(px, py)) continue;
    if (place.action == PlayAction::Board)
      return PlayHit{PlayAction::Board, (py - BOARD_Y) / CELL_PITCH, (px - BOARD_X) / CELL_PITCH};
    return PlayHit{place.action};
  }
  return PlayHit{};
}

Next run_play(int board) { return run_play_layout(board, boards[board].layout); }

Next run_play_layout(int board, const char *layout) {
  Grid grid = make_grid();
  if (!load_layout(layout, grid)) {
    // Without its layout the board cannot be played. The message is the
    // same whatever the picture's name.
    allegro_message("Couldn't load %s!", layout);
    return Next::main_menu();
  }
  reset_clock();
  PlayScreen play(board, grid);
  return run_frames(play);
}
