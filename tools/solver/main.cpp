// hoplar_solver [--strategy] <layout.bmp>: plays a layout to its end by the
// game's own rules (src/screens/play/rules.h) with the game's solver
// (src/screens/play/solver.h), the one behind the hint. A puzzle layout is
// played down to its last peg; with --strategy, a strategy layout until no
// two pegs are orthogonal neighbours, by the line with the fewest pegs the
// solver reaches (see solver.h for what that means).
// Prints the jumps, one a line as "r1 c1 r2 c2" (the peg's row and column,
// then the landing hole's), 0-based in the 15 x 15 grid.
// Exit status: 0 an ending found, 1 none, 2 the file cannot be read (or the
// command line is wrong).
//
// hoplar_solver --winnable-table <layout.bmp> <table>: writes the table of
// every winnable position a game of the puzzle layout can come to (see
// table_maker.h and solver.h), which the game's hint reads. Exit status 0 written, 2 not.
//
// hoplar_solver --best-line <layout.bmp> <line> [SECONDS]: searches a
// strategy layout's opening for its best line, with no work limit, until the
// line is proven the best or SECONDS of processor time (default 600) are
// spent, and writes it as the game's hint reads it (opening_line.h), with
// the positions the search visited in its comment. The best so far, and the
// time taken, go to standard error. Exit status 0 written, 1 no ending found, 2 not
// written.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "screens/play/opening_line.h"
#include "screens/play/rules.h"
#include "screens/play/solver.h"
#include "tools/solver/table_maker.h"

namespace {

constexpr int SIDE = GRID_SIDE;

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

// Writes `bytes` to `path` by way of a temporary beside it, so that a build
// stopped halfway leaves no table that looks whole.
bool write_file(const std::string &path, const std::string &bytes) {
  const std::string temporary = path + ".part";
  FILE *f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

int write_winnable_table(const char *layout, const char *table) {
  Grid opening;
  if (!read_layout(layout, opening)) {
    std::fprintf(stderr, "cannot read %s\n", layout);
    return 2;
  }
  const std::string bytes = make_winnable_table(opening);
  if (bytes.empty()) {
    std::fprintf(stderr, "%s takes no table of winnable positions\n", layout);
    return 2;
  }
  if (!write_file(table, bytes)) {
    std::fprintf(stderr, "cannot write %s: %s\n", table, std::strerror(errno));
    return 2;
  }
  return 0;
}

double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

int write_best_line(const char *layout, const char *file, double seconds) {
  Grid opening;
  if (!read_layout(layout, opening)) {
    std::fprintf(stderr, "cannot read %s\n", layout);
    return 2;
  }
  Solver solver(opening, Level::Strategy);
  solver.set_work_limit(0);
  if (!solver.ask(opening)) {
    std::fprintf(stderr, "%s is not a board the solver takes\n", layout);
    return 2;
  }
  const double start = processor_seconds();
  SolverAnswer a;
  int shown = 0;
  for (a = solver.step(1 << 16); a.verdict == Verdict::Thinking; a = solver.step(1 << 16)) {
    if (!a.line.empty() && a.pegs_at_end != shown) {
      shown = a.pegs_at_end;
      std::fprintf(stderr, "%.1f s, %ld positions: %d pegs\n", processor_seconds() - start, solver.work_done(), shown);
    }
    if (processor_seconds() - start >= seconds) break;
  }
  const double took = processor_seconds() - start;
  if (a.line.empty()) {
    std::fprintf(stderr, "no ending found\n");
    return 1;
  }
  OpeningLine line{a.line, a.pegs_at_end, a.verdict == Verdict::Jump && a.proven};
  char note[256];
  const char *name = std::strrchr(layout, '/');
  std::snprintf(note, sizeof note,
                "The best line the solver knows from the opening of %s, leaving %d pegs%s.\n"
                "Found by hoplar_solver --best-line, %ld positions visited.",
                name ? name + 1 : layout, line.pegs, line.proven ? ", proven the best" : "", solver.work_done());
  if (!write_file(file, format_opening_line(line, note))) {
    std::fprintf(stderr, "cannot write %s: %s\n", file, std::strerror(errno));
    return 2;
  }
  std::fprintf(stderr, "%d pegs, %s, %.1f s, %ld positions\n", line.pegs, line.proven ? "proven" : "not proven", took,
               solver.work_done());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const bool best_line = (argc == 4 || argc == 5) && std::strcmp(argv[1], "--best-line") == 0;
  const bool table = argc == 4 && std::strcmp(argv[1], "--winnable-table") == 0;
  const bool strategy = argc == 3 && std::strcmp(argv[1], "--strategy") == 0;
  if (!best_line && !table && argc != 2 + strategy) {
    std::fprintf(stderr,
                 "usage: %s [--strategy] <layout.bmp>\n       %s --winnable-table <layout.bmp> <table>\n"
                 "       %s --best-line <layout.bmp> <line> [SECONDS]\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot start Allegro\n");
    return 2;
  }
  set_color_depth(32);
  if (table) return write_winnable_table(argv[2], argv[3]);
  if (best_line) return write_best_line(argv[2], argv[3], argc == 5 ? std::atof(argv[4]) : 600.0);
  const char *file = argv[argc - 1];
  Grid start;
  if (!read_layout(file, start)) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 2;
  }
  const Level level = strategy ? Level::Strategy : Level::Puzzle;
  Solver solver(start, level);
  const SolverAnswer answer = solver.ask(start, nullptr) ? solver.solve() : SolverAnswer{Verdict::NoWay, {}, {}, 0, false};
  // A layout the game does not call over needs a jump (one unselected peg
  // on a puzzle is not a won game: nothing was played).
  const bool ended = answer.verdict == Verdict::Jump || (answer.verdict == Verdict::Over && game_over(start, SIDE, level));
  if (!ended) {
    std::fprintf(stderr, strategy ? "no ending with no two pegs side by side\n" : "no solution down to one peg\n");
    return 1;
  }
  for (const Jump &j : answer.line) std::printf("%d %d %d %d\n", j.from_row, j.from_col, j.to_row, j.to_col);
  return 0;
}
