// The play screen's focus moves and its undo, redo and hint keys.
#include "screens/play/play_keyboard.h"

#include "screens/play/rules.h"

void PlayFocus::move(const Grid &grid, FocusKey k) {
  if (k == FocusKey::Next || k == FocusKey::Previous) {
    // Tab and Shift+Tab step one place forward or back among the first PLAY_FOCUS_PLACE_COUNT
    // places, which leaves out the pause button.
    place = ring_step(place, PLAY_FOCUS_PLACE_COUNT, k == FocusKey::Next ? 1 : -1);
    return;
  }
  const PlayAction here = action();
  if (here == PlayAction::Board) {
    switch (k) {
      // On the board, each arrow moves the cursor by one row or one column through step_on_board,
      // which is given the grid.
      case FocusKey::Up: step_on_board(grid, GRID_SIDE, row, col, -1, 0); break;
      case FocusKey::Down: step_on_board(grid, GRID_SIDE, row, col, 1, 0); break;
      case FocusKey::Left: step_on_board(grid, GRID_SIDE, row, col, 0, -1); break;
      case FocusKey::Right: step_on_board(grid, GRID_SIDE, row, col, 0, 1); break;
      default: break;
    }
  } else if (here == PlayAction::WebLink) {
    // From the web link, only Down acts, and it goes to the board.
    if (k == FocusKey::Down) place = PLAY_BOARD_PLACE;
  } else if (k == FocusKey::Up) {
    // From any button, Up goes back to the board.
    place = PLAY_BOARD_PLACE;
  } else if (k == FocusKey::Left || k == FocusKey::Right) {
    const int to = row_step(place, PLAY_FOCUS_PLACE_COUNT, k == FocusKey::Right ? 1 : -1);
    // The test keeps Left and Right among the buttons. From the first button (place 2), Left can
    // reach neither the board (1) nor the web link (0).
    if (to > PLAY_BOARD_PLACE) place = to;
  }
}

void PlayFocus::draw(BITMAP *target) const {
  if (action() == PlayAction::Board)
    draw_focus_ring(target, BOARD_X + CELL_PITCH * col + CELL_PITCH / 2, BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2,
                    CURSOR_RING_RADIUS);
  else
    draw_focus_box(target, PLAY_PLACES[place].area);
}

HotSpot PlayFocus::area() const {
  if (action() == PlayAction::Board)
    return focus_ring_reach(BOARD_X + CELL_PITCH * col + CELL_PITCH / 2, BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2,
                            CURSOR_RING_RADIUS);
  return focus_box_reach(PLAY_PLACES[place].area);
}

bool undo_key(const InputEvent &e) {
  if (!e.pressing()) return false;
  if (e.scancode == KEY_BACKSPACE) return true;
  // Ctrl+Z counts only without Shift, because Ctrl+Shift+Z is redo.
  return e.scancode == KEY_Z && (e.mods & MOD_CTRL) && !(e.mods & MOD_SHIFT);
}

bool redo_key(const InputEvent &e) {
  if (!e.pressing() || !(e.mods & MOD_CTRL)) return false;
  // Both redo keys need Ctrl; Z also needs Shift, so it is not taken for undo.
  return e.scancode == KEY_Y || (e.scancode == KEY_Z && (e.mods & MOD_SHIFT));
}

bool hint_key(const InputEvent &e) { return e.pressing(KEY_H); }
