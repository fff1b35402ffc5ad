#include "screens/play/board.h"

#include "ground/catalogue.h"
#include "ground/clock.h"
#include "kits/filecheck.h"
#include "ground/globals.h"

int size = GRID_SIDE;
int xx = 230;
int yy = 130;
BITMAP *inputimg = nullptr;

Grid make_grid() { return Grid(static_cast<size_t>(size) * size, OFF_BOARD); }

void decode_layout(BITMAP *pic, Grid &grid) {
  const int depth = bitmap_color_depth(pic);
  for (int px = 0; px < size; ++px)
    for (int py = 0; py < size; ++py) {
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
  inputimg = load_bitmap(path, nullptr);
  if (!inputimg) return false;
  decode_layout(inputimg, grid);
  destroy_bitmap(inputimg);
  inputimg = nullptr;
  return true;
}

Move apply_click(Grid &grid, Selection &sel, int row, int col) { return play_click(grid, size, sel, row, col); }

namespace {

// The game's time, from one reading of the seconds counter: the seconds since
// the board started and the whole minutes in them, so the two always agree.
void copy_clock() {
  ssec = x.load();
  smin = ssec / SECONDS_PER_MINUTE;
}

int puzzle_result(const Grid &grid) {
  if (!game_over(grid, size, Level::Puzzle)) return 0;
  copy_clock();
  return 1;
}

// A grid without pegs has none side by side either: it takes the clock and
// the pegs left like an ending, but the game goes on (game_over says no).
int strategy_result(const Grid &grid) {
  if (!pegs_apart(grid, size)) return 0;
  copy_clock();
  prem = count_pegs(grid, size);
  return prem;
}

}  // namespace

int chkresult(const Grid &grid) { return is_strategy(selected) ? strategy_result(grid) : puzzle_result(grid); }
