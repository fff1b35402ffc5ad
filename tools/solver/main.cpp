// hoplar_solver <layout.bmp>: proves a puzzle layout solvable down to one peg.
// Prints the solution, one jump per line as "r1 c1 r2 c2" (the peg's row and
// column, then the landing hole's), 0-based in the 15 x 15 grid.
// Exit status: 0 solvable, 1 not solvable, 2 the file cannot be read.
#include <allegro.h>

#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

constexpr int N = 15;
using Board = std::bitset<N * N>;  // bit r*N+c set = peg

struct Move {
  int r1, c1, r2, c2;
};

struct Solver {
  std::bitset<N * N> hole_cell;  // cells on the board (hole or peg)
  std::unordered_set<Board> dead;
  std::vector<Move> path;

  bool on(int r, int c) const { return r >= 0 && r < N && c >= 0 && c < N && hole_cell[r * N + c]; }

  bool solve(Board b, int pegs) {
    if (pegs == 1) return true;
    if (dead.count(b)) return false;
    static const int dr[4] = {0, 0, 1, -1}, dc[4] = {1, -1, 0, 0};
    for (int r = 0; r < N; ++r)
      for (int c = 0; c < N; ++c) {
        if (!b[r * N + c]) continue;
        for (int d = 0; d < 4; ++d) {
          int mr = r + dr[d], mc = c + dc[d], tr = r + 2 * dr[d], tc = c + 2 * dc[d];
          if (!on(tr, tc) || !b[mr * N + mc] || b[tr * N + tc]) continue;
          Board n = b;
          n.reset(r * N + c);
          n.reset(mr * N + mc);
          n.set(tr * N + tc);
          path.push_back({r, c, tr, tc});
          if (solve(n, pegs - 1)) return true;
          path.pop_back();
        }
      }
    dead.insert(b);
    return false;
  }
};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <layout.bmp>\n", argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot start Allegro\n");
    return 2;
  }
  set_color_depth(32);
  BITMAP *bmp = load_bitmap(argv[1], nullptr);
  if (!bmp) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  Solver s;
  Board start;
  int pegs = 0;
  const int depth = bitmap_color_depth(bmp);
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (c >= bmp->w || r >= bmp->h) continue;  // outside the picture: off the board
      int p = getpixel(bmp, c, r);
      int R = getr_depth(depth, p), G = getg_depth(depth, p), B = getb_depth(depth, p);
      if (R == 255 && G == 0 && B == 0) {
        s.hole_cell.set(r * N + c);
      } else if (R == 0 && G == 0 && B == 0) {
        s.hole_cell.set(r * N + c);
        start.set(r * N + c);
        ++pegs;
      }
    }
  destroy_bitmap(bmp);
  if (pegs == 0 || !s.solve(start, pegs)) {
    std::fprintf(stderr, "no solution down to one peg\n");
    return 1;
  }
  for (const Move &m : s.path) std::printf("%d %d %d %d\n", m.r1, m.c1, m.r2, m.c2);
  return 0;
}
