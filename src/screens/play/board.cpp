#include "screens/play/board.h"

#include "ground/catalogue.h"
#include "ground/clock.h"
#include "kits/filecheck.h"
#include "ground/globals.h"

int size = 15;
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
        const int red = getr_depth(depth, c), green = getg_depth(depth, c), blue = getb_depth(depth, c);
        if (red == 255 && green == 0 && blue == 0)
          value = HOLE;
        else if (red == 0 && green == 0 && blue == 0)
          value = PEG;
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

namespace {

struct Jump {
  int drow, dcol;  // from the clicked hole to the selected peg; the jumped peg lies halfway
};

// Rightwards, leftwards, downwards, upwards: tested in this order.
const Jump jumps[] = {{0, -2}, {0, 2}, {-2, 0}, {2, 0}};

}  // namespace

Move apply_click(Grid &grid, Selection &sel, int row, int col) {
  int &v = cell(grid, row, col);
  if (v == PEG) {
    if (sel.flag == 0) {
      v = SELECTED_PEG;
      sel = Selection{1, row, col};
      return Move::Select;
    }
    cell(grid, sel.row, sel.col) = PEG;
    v = SELECTED_PEG;
    sel.row = row;
    sel.col = col;
    return Move::Reselect;
  }
  if (v != HOLE || sel.flag == 0) return Move::None;
  for (const Jump &j : jumps) {
    if (sel.row != row + j.drow || sel.col != col + j.dcol) continue;
    // The selected peg is on the grid, so the cell halfway is too.
    int &over = cell(grid, row + j.drow / 2, col + j.dcol / 2);
    if (over != PEG) continue;
    cell(grid, sel.row, sel.col) = HOLE;
    v = SELECTED_PEG;
    over = HOLE;
    sel.row = row;
    sel.col = col;
    return Move::Jump;
  }
  return Move::None;
}

namespace {

// The game's time, from one reading of the seconds counter: the seconds since
// the board started and the whole minutes in them, so the two always agree.
void copy_clock() {
  ssec = x.load();
  smin = ssec / SECONDS_PER_MINUTE;
}

int puzzle_result(const Grid &grid) {
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col)
      if (cell(grid, row, col) == PEG) return 0;
  copy_clock();
  return 1;
}

bool has_peg(const Grid &grid, int row, int col) { return cell(grid, row, col) > HOLE; }

int strategy_result(const Grid &grid) {
  int count = 0;
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col) {
      if (!has_peg(grid, row, col)) continue;
      if (row != 0 && has_peg(grid, row - 1, col)) return 0;
      if (row != size - 1 && has_peg(grid, row + 1, col)) return 0;
      if (col != 0 && has_peg(grid, row, col - 1)) return 0;
      if (col != size - 1 && has_peg(grid, row, col + 1)) return 0;
      ++count;
    }
  copy_clock();
  prem = count;
  return count;
}

}  // namespace

int chkresult(const Grid &grid) { return is_strategy(selected) ? strategy_result(grid) : puzzle_result(grid); }
