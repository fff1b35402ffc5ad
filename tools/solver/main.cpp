// hoplar_solver [--strategy] <layout.bmp>: finds jumps that end a board by
// the game's own rules (src/screens/play/rules.h), played as clicks the way a
// player plays them. A puzzle layout is played down to its last peg; with
// --strategy, a strategy layout until no two pegs are orthogonal neighbours
// (the first such ending the search meets, not the one with fewest pegs).
// Prints the jumps, one a line as "r1 c1 r2 c2" (the peg's row and column,
// then the landing hole's), 0-based in the 15 x 15 grid.
// Exit status: 0 an ending found, 1 none, 2 the file cannot be read (or the
// command line is wrong).
#include <allegro.h>

#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "screens/play/rules.h"

namespace {

constexpr int SIDE = GRID_SIDE;
using Pegs = std::bitset<SIDE * SIDE>;  // bit r * SIDE + c set: a peg there

Pegs pegs_of(const Grid &g) {
  Pegs p;
  for (int i = 0; i < SIDE * SIDE; ++i) p[i] = holds_peg(g[i]);
  return p;
}

// Depth first, jumps in every_jump's order. Which pegs are left decides what
// can still happen (any peg may be picked next), so a set of pegs that led
// nowhere once is not searched again.
struct Search {
  Level level;
  std::unordered_set<Pegs> dead;
  std::vector<Jump> path;

  bool from(const Grid &grid, const Selection &sel) {
    if (game_over(grid, SIDE, level)) return true;
    if (!dead.insert(pegs_of(grid)).second) return false;
    for (const Jump &j : every_jump(grid, SIDE)) {
      Grid next = grid;
      Selection s = sel;
      // A click on the peg (it may be selected already), then on the hole.
      play_click(next, SIDE, s, j.from_row, j.from_col);
      if (play_click(next, SIDE, s, j.to_row, j.to_col) != Move::Jump) continue;
      path.push_back(j);
      if (from(next, s)) return true;
      path.pop_back();
    }
    return false;
  }
};

// The layout's grid by the game's colour rule; pixels the picture does not
// have are off the board.
bool read_layout(const char *file, Grid &grid) {
  BITMAP *bmp = load_bitmap(file, nullptr);
  if (!bmp) return false;
  grid.assign(SIDE * SIDE, OFF_BOARD);
  const int depth = bitmap_color_depth(bmp);
  for (int r = 0; r < SIDE && r < bmp->h; ++r)
    for (int c = 0; c < SIDE && c < bmp->w; ++c) {
      const int p = getpixel(bmp, c, r);
      grid[r * SIDE + c] = layout_cell(getr_depth(depth, p), getg_depth(depth, p), getb_depth(depth, p));
    }
  destroy_bitmap(bmp);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  const bool strategy = argc == 3 && std::strcmp(argv[1], "--strategy") == 0;
  if (argc != 2 + strategy) {
    std::fprintf(stderr, "usage: %s [--strategy] <layout.bmp>\n", argv[0]);
    return 2;
  }
  const char *file = argv[argc - 1];
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot start Allegro\n");
    return 2;
  }
  set_color_depth(32);
  Grid start;
  if (!read_layout(file, start)) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 2;
  }
  Search s{strategy ? Level::Strategy : Level::Puzzle, {}, {}};
  if (count_pegs(start, SIDE) == 0 || !s.from(start, Selection{})) {
    std::fprintf(stderr, strategy ? "no ending with no two pegs side by side\n" : "no solution down to one peg\n");
    return 1;
  }
  for (const Jump &j : s.path) std::printf("%d %d %d %d\n", j.from_row, j.from_col, j.to_row, j.to_col);
  return 0;
}
