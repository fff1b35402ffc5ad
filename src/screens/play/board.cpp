// The board's grid: made from its layout picture, clicked on, and judged over.
#include "screens/play/board.h"

#include "assets/catalogue.h"
#include "kits/filecheck.h"

Grid make_grid() { return Grid(static_cast<size_t>(GRID_SIDE) * GRID_SIDE, OFF_BOARD); }

void decode_layout(BITMAP *pic, Grid &grid) {
  const int depth = bitmap_color_depth(pic);
  for (int px = 0; px < GRID_SIDE; ++px)
    for (int py = 0; py < GRID_SIDE; ++py) {
      int value = OFF_BOARD;
      if (px < pic->w && py < pic->h) {
        const int c = getpixel(pic, px, py);
        value = layout_cell(getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c));
      }
      cell(grid, py, px) = value;
    }
}

bool load_layout(const char *path, Grid &grid) {
  // A damaged picture header can crash the library's reader or make it
  // allocate gigabytes, so the header is checked against the file first.
  if (!layout_file_sound(path)) return false;
  BITMAP *picture = load_bitmap(path, nullptr);
  if (!picture) return false;
  decode_layout(picture, grid);
  destroy_bitmap(picture);
  return true;
}

Move apply_click(Grid &grid, Selection &sel, int row, int col) { return play_click(grid, GRID_SIDE, sel, row, col); }

std::optional<FinishedGame> finished_game(const Grid &grid, int board, int seconds) {
  const Level level = is_strategy(board) ? Level::Strategy : Level::Puzzle;
  if (!game_over(grid, GRID_SIDE, level)) return std::nullopt;
  FinishedGame game;
  game.board = board;
  game.seconds = seconds;
  game.pegs_left = level == Level::Strategy ? count_pegs(grid, GRID_SIDE) : 1;
  return game;
}
