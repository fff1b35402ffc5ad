/*
 * Defines the 13 boards as 15 x 15 character grids and saves each one as a small BMP through
 * Allegro. Cross puzzles are written as 7 x 7 rows and placed by on_cross, which checks their
 * cells against the English cross; square and round boards come from shaped, which fills a shape
 * around the centre with pegs and then punches the listed holes. all_layouts returns the boards in
 * catalogue order, and write_layouts encodes every cell as one pixel colour.
 */
#include "tools/gen/layouts.h"

#include <allegro.h>

#include <stdexcept>

namespace gen {
namespace {

// Both the number of rows and the number of columns in every grid.
constexpr int N = 15;

// A puzzle on the 33-hole English cross, given as 7 rows of 7 in the
// board's own coordinates (' ' is outside the cross, '.' hole, 'o' peg),
// centred in the 15 x 15 grid.
std::vector<std::string> on_cross(const std::vector<std::string> &seven) {
  std::vector<std::string> g(N, std::string(N, ' '));
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c) {
      // A cross cell lies in the middle three rows or the middle three columns, 33 cells in all.
      bool on = (r >= 2 && r <= 4) || (c >= 2 && c <= 4);
      char ch = seven[r][c];
      // A space inside the cross, or any other character outside it, makes the puzzle malformed.
      if (on != (ch != ' ')) throw std::logic_error("puzzle layout does not follow the cross");
      // Offset 4 moves the 7 x 7 centre (3, 3) onto the grid centre (7, 7).
      g[r + 4][c + 4] = ch;
    }
  return g;
}

// A strategy board: the cells for which `inside(dr, dc)` holds around the
// centre (7, 7), filled with pegs except the listed holes.
template <class F>
std::vector<std::string> shaped(F inside, const std::vector<std::pair<int, int>> &holes) {
  std::vector<std::string> g(N, std::string(N, ' '));
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c)
      if (inside(r - 7, c - 7)) g[r][c] = 'o';
  // Holes are set after the pegs so they override them, and their offsets must stay within -7..7.
  for (auto &h : holes) g[7 + h.first][7 + h.second] = '.';
  return g;
}

std::vector<std::string> square(int half, const std::vector<std::pair<int, int>> &holes) {
  // half 2 gives a 5 x 5 board, 3 gives 7 x 7 and 4 gives 9 x 9.
  return shaped([half](int dr, int dc) { return dr >= -half && dr <= half && dc >= -half && dc <= half; }, holes);
}

std::vector<std::string> round(float radius, const std::vector<std::pair<int, int>> &holes) {
  // The fractional radius decides edge cells: 3.2 squared is 10.24, so (3, 1) at 10 is on the
  // board and (3, 2) at 13 is off.
  return shaped([radius](int dr, int dc) { return dr * dr + dc * dc <= radius * radius; }, holes);
}

}  // namespace

// A layout's position in this list is its board number, so the order must stay fixed.
std::vector<Layout> all_layouts() {
  return {
      {"asmallcross.bmp", on_cross({"  ...  ",
                                    "  .o.  ",
                                    "..ooo..",
                                    "...o...",
                                    "...o...",
                                    "  ...  ",
                                    "  ...  "})},
      {"aplus.bmp", on_cross({"  ...  ",
                              "  .o.  ",
                              "...o...",
                              ".ooooo.",
                              "...o...",
                              "  .o.  ",
                              "  ...  "})},
      {"afireplace.bmp", on_cross({"  ooo  ",
                                   "  ooo  ",
                                   ".ooooo.",
                                   ".oo.oo.",
                                   "...o...",
                                   "  ...  ",
                                   "  ...  "})},
      {"aarrow.bmp", on_cross({"  .o.  ",
                               "  ooo  ",
                               ".ooooo.",
                               "...o...",
                               "...o...",
                               "  o.o  ",
                               "  ooo  "})},
      {"apyramid.bmp", on_cross({"  ...  ",
                                 "  .o.  ",
                                 "..ooo..",
                                 ".ooooo.",
                                 "ooooooo",
                                 "  ...  ",
                                 "  ...  "})},
      {"adiamond.bmp", on_cross({"  .o.  ",
                                 "  ooo  ",
                                 ".ooooo.",
                                 "ooo.ooo",
                                 ".ooooo.",
                                 "  ooo  ",
                                 "  .o.  "})},
      {"afullcross.bmp", on_cross({"  ooo  ",
                                   "  ooo  ",
                                   "ooooooo",
                                   "ooo.ooo",
                                   "ooooooo",
                                   "  ooo  ",
                                   "  ooo  "})},
      {"e.bmp", on_cross({"  ooo  ",
                          "  o..  ",
                          ".oo....",
                          ".ooooo.",
                          ".oo....",
                          "  o..  ",
                          "  ooo  "})},
      {"smallsquare.bmp", square(2, {{0, 0}})},
      {"mediumsquare.bmp", square(3, {{0, 0}})},
      {"largesquare.bmp", square(4, {{0, 0}, {-2, -2}, {2, 2}})},
      {"smallround.bmp", round(3.2f, {{0, 0}})},
      {"biground.bmp", round(5.3f, {{0, 0}, {-3, 0}, {3, 0}})},
  };
}

void write_layouts(const std::string &images_dir) {
  for (const Layout &l : all_layouts()) {
    // One pixel per cell in a 24-bit bitmap.
    BITMAP *bmp = create_bitmap_ex(24, N, N);
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c) {
        char ch = l.rows[r][c];
        // Red marks a hole and black a peg; any other character, including ' ', becomes white.
        int col = ch == '.' ? makecol24(255, 0, 0) : ch == 'o' ? makecol24(0, 0, 0) : makecol24(255, 255, 255);
        putpixel(bmp, c, r, col);
      }
    std::string path = images_dir + "/" + l.file;
    int rc = save_bitmap(path.c_str(), bmp, nullptr);
    // The bitmap is destroyed before the result is checked, so a failed save does not leave it
    // allocated.
    destroy_bitmap(bmp);
    if (rc != 0) throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace gen
