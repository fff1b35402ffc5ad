// The hint's solver (src/screens/play/solver.h): one whole answer per
// iteration, from a fresh solver as a board's first question finds it (its
// table is made and cleared untimed). Counters: positions visited, the pegs
// the answer's line leaves, whether it is proven, the solver's bytes and the
// process's peak resident memory.
//
//   solver/opening/B           board B's opening (0..7 puzzles, 8..12 strategy)
//   solver/full_cross_two_holes/N  Full Cross, its middle hole and the cell N
//                              of its 7 x 7 square (row * 7 + col) empty too
//   solver/full_cross_dead/N   positions of Full Cross no line wins, as a game
//                              can come to them, that the position class
//                              does not rule out
//   solver/full_cross_slow_win the slowest winnable Full Cross position found
//   solver/strategy_after_jumps/B/S  strategy board B after 12 jumps drawn
//                              with seed S
//   solver/step/BUDGET         one step of BUDGET positions, as a frame runs it
//   solver/hint/P/MB           the play screen's hint on position P (hint_positions
//                              below), a solver with a table of MB megabytes
//                              made and asked as the screen does, thinking frame
//                              by frame (think_one_frame): the frames to the
//                              answer, the longest frame's thinking, the
//                              positions and the solver's bytes
//   solver/hint_midgame/B/J/S  the same on puzzle board B after J random jumps
//                              (seed S), with the game's table
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_env.h"
#include "assets/catalogue.h"
#include "screens/play/play_screen.h"
#include "screens/play/rules.h"
#include "screens/play/solver.h"
#include "tests/support/game_env.h"

namespace {

Grid read_layout(int board) {
  Grid g(GRID_SIDE * GRID_SIDE, OFF_BOARD);
  BITMAP *pic = load_bitmap((testenv::game_dir() + "/" + boards[board].layout).c_str(), nullptr);
  if (!pic) return g;
  const int depth = bitmap_color_depth(pic);
  for (int r = 0; r < GRID_SIDE && r < pic->h; ++r)
    for (int c = 0; c < GRID_SIDE && c < pic->w; ++c) {
      const int p = getpixel(pic, c, r);
      g[r * GRID_SIDE + c] = layout_cell(getr_depth(depth, p), getg_depth(depth, p), getb_depth(depth, p));
    }
  destroy_bitmap(pic);
  return g;
}

constexpr int FULL_CROSS = 6;

// Full Cross with holes at cells of its 7 x 7 square, given as row * 7 + col.
Grid full_cross_with_holes(const std::vector<int> &holes) {
  Grid g = read_layout(FULL_CROSS);
  for (int i = 0; i < GRID_SIDE * GRID_SIDE; ++i)
    if (g[i] != OFF_BOARD) g[i] = PEG;
  for (int h : holes) g[(4 + h / 7) * GRID_SIDE + 4 + h % 7] = HOLE;
  return g;
}

constexpr int MIDDLE = 3 * 7 + 3;

double peak_rss_mb() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss / 1024.0;
}

// Answers `position` on `board` once an iteration, from a fresh solver.
void answer(benchmark::State &state, const Grid &board, const Grid &position, Level level) {
  long work = 0;
  SolverAnswer a;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Solver solver(board, level);
    state.ResumeTiming();
    if (!solver.ask(position)) {
      state.SkipWithError("the position is not one of the board");
      return;
    }
    a = solver.solve();
    work = solver.work_done();
    bytes = solver.bytes();
    benchmark::DoNotOptimize(a);
  }
  state.counters["positions"] = static_cast<double>(work);
  state.counters["pegs_at_end"] = a.pegs_at_end;
  state.counters["proven"] = a.proven;
  state.counters["verdict"] = static_cast<int>(a.verdict);
  state.counters["solver_MB"] = bytes / 1048576.0;
  state.counters["peak_rss_MB"] = peak_rss_mb();
}

void opening(benchmark::State &state) {
  const int board = static_cast<int>(state.range(0));
  const Grid g = read_layout(board);
  answer(state, g, g, is_strategy(board) ? Level::Strategy : Level::Puzzle);
}
BENCHMARK(opening)->Name("solver/opening")->DenseRange(0, BOARD_COUNT - 1)->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void full_cross_two_holes(benchmark::State &state) {
  answer(state, read_layout(FULL_CROSS), full_cross_with_holes({MIDDLE, static_cast<int>(state.range(0))}),
         Level::Puzzle);
}
// Beside the middle, and the slowest of the others the class lets through.
BENCHMARK(full_cross_two_holes)->Name("solver/full_cross_two_holes")->Arg(MIDDLE + 1)->Arg(4 * 7 + 3)->Arg(5 * 7 + 3)
    ->Arg(4 * 7 + 6)->Unit(benchmark::kMillisecond)->Apply(benchenv::fixed_iterations);

// Cells of the 7 x 7 square as (row, col) pairs.
std::vector<int> cells(std::initializer_list<std::pair<int, int>> rc) {
  std::vector<int> out;
  for (const auto &p : rc) out.push_back(p.first * 7 + p.second);
  return out;
}

const std::vector<std::vector<int>> &dead_positions() {
  static const std::vector<std::vector<int>> dead = {
      cells({{1, 2}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {3, 5}, {3, 6}, {4, 0}, {4, 5}, {5, 4}, {6, 4}}),
      cells({{1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 2}, {2, 6}, {3, 0}, {3, 4}, {4, 1}, {4, 3}, {5, 3}, {6, 2}, {6, 4}}),
      cells({{2, 1}, {2, 2}, {2, 3}, {2, 6}, {3, 1}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 5}, {4, 6}, {5, 3}}),
      cells({{0, 3}, {1, 4}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 4}, {3, 6}, {4, 1}, {4, 3}, {4, 6}, {5, 2},
             {5, 3}}),
  };
  return dead;
}

void full_cross_dead(benchmark::State &state) {
  answer(state, read_layout(FULL_CROSS), full_cross_with_holes(dead_positions()[state.range(0)]), Level::Puzzle);
}
BENCHMARK(full_cross_dead)->Name("solver/full_cross_dead")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

void full_cross_slow_win(benchmark::State &state) {
  answer(state, read_layout(FULL_CROSS), full_cross_with_holes(cells({{0, 3}, {1, 2}, {3, 0}, {3, 2}, {4, 6}, {5, 2}})),
         Level::Puzzle);
}
BENCHMARK(full_cross_slow_win)->Name("solver/full_cross_slow_win")->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Apply(benchenv::fixed_iterations);

// Board `board` after `jumps` jumps, each drawn at random among those there.
Grid after_random_jumps(int board, int jumps, unsigned seed) {
  Grid g = read_layout(board);
  std::mt19937 random(seed);
  for (int n = 0; n < jumps; ++n) {
    const std::vector<Jump> all = every_jump(g, GRID_SIDE);
    if (all.empty()) break;
    make_jump(g, GRID_SIDE, all[random() % all.size()]);
  }
  return g;
}

void strategy_after_jumps(benchmark::State &state) {
  const int board = static_cast<int>(state.range(0));
  answer(state, read_layout(board), after_random_jumps(board, 12, static_cast<unsigned>(state.range(1))),
         Level::Strategy);
}
BENCHMARK(strategy_after_jumps)->Name("solver/strategy_after_jumps")->ArgsProduct({{10, 12}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)->Apply(benchenv::fixed_iterations);

// One frame's step in the slowest search found: its time is what a frame
// spends thinking.
void step(benchmark::State &state) {
  const Grid board = read_layout(FULL_CROSS);
  Solver solver(board, Level::Puzzle);
  const Grid position = full_cross_with_holes(cells({{0, 3}, {1, 2}, {3, 0}, {3, 2}, {4, 6}, {5, 2}}));
  solver.ask(position);
  for (auto _ : state) {
    const SolverAnswer a = solver.step(state.range(0));
    if (a.verdict != Verdict::Thinking) {
      state.PauseTiming();
      solver.ask(position);
      state.ResumeTiming();
    }
  }
  state.counters["positions_per_s"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(step)->Name("solver/step")->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

// The positions the hint is measured on: every board's opening; Full Cross
// after its first jump (the slowest opening move); the Full Cross positions
// above; strategy boards after random jumps. Slow ones last.
struct HintPosition {
  std::string name;
  Grid board, position;
  Level level;
};

const std::vector<HintPosition> &hint_positions() {
  static const std::vector<HintPosition> positions = [] {
    std::vector<HintPosition> p;
    for (int b = 0; b < BOARD_COUNT; ++b) {
      const Grid g = read_layout(b);
      p.push_back({"opening of " + std::string(boards[b].name), g, g, is_strategy(b) ? Level::Strategy : Level::Puzzle});
    }
    const Grid cross = read_layout(FULL_CROSS);
    Grid first_jump = cross;
    make_jump(first_jump, GRID_SIDE, Jump{5, 7, 7, 7});
    p.push_back({"Full Cross after its first jump", cross, first_jump, Level::Puzzle});
    for (int cell : {MIDDLE + 1, 4 * 7 + 3, 5 * 7 + 3, 4 * 7 + 6})
      p.push_back({"Full Cross, two holes, " + std::to_string(cell), cross, full_cross_with_holes({MIDDLE, cell}),
                   Level::Puzzle});
    for (size_t d = 0; d < dead_positions().size(); ++d)
      p.push_back({"Full Cross, dead " + std::to_string(d), cross, full_cross_with_holes(dead_positions()[d]),
                   Level::Puzzle});
    for (int b : {10, 12})
      for (unsigned seed : {1u, 2u, 3u})
        p.push_back({std::string(boards[b].name) + " after 12 jumps, seed " + std::to_string(seed), read_layout(b),
                     after_random_jumps(b, 12, seed), Level::Strategy});
    p.push_back({"Full Cross, the slowest win found", cross,
                 full_cross_with_holes(cells({{0, 3}, {1, 2}, {3, 0}, {3, 2}, {4, 6}, {5, 2}})), Level::Puzzle});
    return p;
  }();
  return positions;
}

// Their number, known before the game files are there (benchmarks are
// registered before the environment starts).
constexpr int HINT_POSITION_COUNT = BOARD_COUNT + 1 + 4 + 4 + 6 + 1;

void run_hint(benchmark::State &state, const HintPosition &h, std::size_t table) {
  state.SetLabel(h.name);
  long frames = 0, work = 0;
  double longest_frame_ms = 0;
  std::size_t bytes = 0;
  SolverAnswer a;
  for (auto _ : state) {
    // Made when the first hint is asked: its making is the first frame's.
    auto start = std::chrono::steady_clock::now();
    Solver solver(h.board, h.level, table);
    if (!solver.ask(h.position)) {
      state.SkipWithError("the position is not one of the board");
      return;
    }
    frames = 0;
    longest_frame_ms = 0;
    do {
      if (frames > 0) start = std::chrono::steady_clock::now();
      a = think_one_frame(solver);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      longest_frame_ms = std::max(longest_frame_ms, ms);
      ++frames;
    } while (a.verdict == Verdict::Thinking);
    work = solver.work_done();
    bytes = solver.bytes();
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["longest_frame_ms"] = longest_frame_ms;
  state.counters["positions"] = static_cast<double>(work);
  state.counters["pegs_at_end"] = a.pegs_at_end;
  state.counters["verdict"] = static_cast<int>(a.verdict);
  state.counters["solver_MB"] = bytes / 1048576.0;
  state.counters["peak_rss_MB"] = peak_rss_mb();
}

void hint(benchmark::State &state) {
  if (static_cast<int>(hint_positions().size()) != HINT_POSITION_COUNT) {
    state.SkipWithError("HINT_POSITION_COUNT is not the positions' number");
    return;
  }
  run_hint(state, hint_positions()[state.range(0)], static_cast<std::size_t>(state.range(1)) << 20);
}
// Every position with the game's table; the Full Cross ones with the
// default table too, for the comparison. The slowest win (the last) once.
void hint_arguments(benchmark::internal::Benchmark *b) {
  const int count = HINT_POSITION_COUNT;
  const int game_mb = static_cast<int>(HINT_TABLE_BYTES >> 20), default_mb = static_cast<int>(Solver::DEFAULT_TABLE_BYTES >> 20);
  for (int p = 0; p < count - 1; ++p) b->Args({p, game_mb});
  for (int p = BOARD_COUNT; p < BOARD_COUNT + 9; ++p) b->Args({p, default_mb});
}
BENCHMARK(hint)->Name("solver/hint")->Apply(hint_arguments)->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);
void hint_slowest(benchmark::State &state) { hint(state); }
BENCHMARK(hint_slowest)->Name("solver/hint_slowest")->Args({HINT_POSITION_COUNT - 1, int(HINT_TABLE_BYTES >> 20)})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// A puzzle board in the middle of a game: after J jumps drawn at random with
// seed S (the position may be one no line wins), with the game's table.
void hint_midgame(benchmark::State &state) {
  const int board = static_cast<int>(state.range(0)), jumps = static_cast<int>(state.range(1));
  const unsigned seed = static_cast<unsigned>(state.range(2));
  const HintPosition h{std::string(boards[board].name) + " after " + std::to_string(jumps) + " random jumps, seed " +
                           std::to_string(seed),
                       read_layout(board), after_random_jumps(board, jumps, seed), Level::Puzzle};
  run_hint(state, h, HINT_TABLE_BYTES);
}
BENCHMARK(hint_midgame)->Name("solver/hint_midgame")
    ->ArgsProduct({benchmark::CreateDenseRange(0, LAST_PUZZLE_BOARD, 1), {3, 6}, {1, 2, 3}})->Unit(benchmark::kMillisecond)->Apply(benchenv::fixed_iterations);

}  // namespace
