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
//   solver/step/BUDGET         one step of BUDGET positions of the search
//   solver/table_making/B      puzzle board B's table of winnable positions
//                              made, as the build makes it
//   solver/table_answers/B     answers from puzzle board B's table at every
//                              position of 300 random games: the slowest
//   solver/hint/P/T            the play screen's hint on position P
//                              (hint_positions below) as the screen asks it,
//                              on its thinker's thread, with the board's
//                              table of winnable positions (T 1) or searched
//                              (T 0): the time from the key to the answer
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_env.h"
#include "assets/catalogue.h"
#include "kits/files.h"
#include "screens/play/board.h"
#include "screens/play/hint_thinker.h"
#include "screens/play/play_hint.h"
#include "screens/play/rules.h"
#include "screens/play/solver.h"
#include "tests/support/game_env.h"
#include "tests/support/random_play.h"
#include "tools/solver/table_maker.h"

namespace {

// Board `board`'s layout as the game reads it (all off the board if it
// cannot be read).
Grid read_layout(int board) {
  Grid g = make_grid();
  load_layout((testenv::game_dir() + "/" + boards[board].layout).c_str(), g);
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
  testenv::play_random_jumps(g, jumps, seed);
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

// The game's table of winnable positions of puzzle board `board`.
std::string table_file(int board) {
  std::string bytes;
  read_bounded((testenv::game_dir() + "/" + hint_table_path(board)).c_str(), HINT_TABLE_FILE_MAX, bytes);
  return bytes;
}

// Answers from the table of puzzle board B at every position of random games
// (each jump the table's hint half the time, else one at random, so that
// games run deep while still winnable), 300 games: the slowest answer and the
// mean, in microseconds. An answer reads the table at most once for each
// jump of each position of its line, whatever the position.
void table_answers(benchmark::State &state) {
  const int board = static_cast<int>(state.range(0));
  const Grid opening = read_layout(board);
  Solver solver(opening, Level::Puzzle, HINT_TABLE_BYTES);
  const std::string refused = solver.use_winnable_table(table_file(board), opening);
  if (!refused.empty()) {
    state.SkipWithError(refused.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  double slowest_us = 0, total_us = 0;
  long answers = 0, wins = 0;
  for (auto _ : state) {
    std::mt19937 random(77);
    for (int game = 0; game < 300; ++game) {
      Grid g = opening;
      for (;;) {
        const auto start = Clock::now();
        solver.ask(g, nullptr, true);
        const SolverAnswer a = solver.step(1);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        slowest_us = std::max(slowest_us, us);
        total_us += us;
        ++answers;
        wins += a.verdict == Verdict::Jump;
        const std::vector<Jump> all = every_jump(g, GRID_SIDE);
        if (all.empty()) break;
        make_jump(g, GRID_SIDE, a.verdict == Verdict::Jump && random() % 2 ? a.jump : all[random() % all.size()]);
      }
    }
  }
  state.counters["answers"] = static_cast<double>(answers);
  state.counters["winnable"] = static_cast<double>(wins);
  state.counters["slowest_us"] = slowest_us;
  state.counters["mean_us"] = total_us / std::max(1L, answers);
  state.counters["table_positions"] = static_cast<double>(solver.winnable_positions());
  state.counters["solver_MB"] = solver.bytes() / 1048576.0;
}
BENCHMARK(table_answers)->Name("solver/table_answers")->DenseRange(0, LAST_PUZZLE_BOARD)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Making the table of puzzle board B, as the build does.
void table_making(benchmark::State &state) {
  const int board = static_cast<int>(state.range(0));
  const Grid opening = read_layout(board);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = make_winnable_table(opening).size();
  state.counters["file_MB"] = bytes / 1048576.0;
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(table_making)->Name("solver/table_making")->DenseRange(0, LAST_PUZZLE_BOARD)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The positions the hint is measured on as the game asks it: every board's
// opening; Full Cross after its first jump (the slowest opening move for the
// search) and the positions no line wins above (as a game comes to them);
// strategy boards after random jumps.
struct HintPosition {
  std::string name;
  int board;
  Grid position;
};

const std::vector<HintPosition> &hint_positions() {
  static const std::vector<HintPosition> positions = [] {
    std::vector<HintPosition> p;
    for (int b = 0; b < BOARD_COUNT; ++b) p.push_back({"opening of " + std::string(boards[b].name), b, read_layout(b)});
    Grid first_jump = read_layout(FULL_CROSS);
    make_jump(first_jump, GRID_SIDE, Jump{5, 7, 7, 7});
    p.push_back({"Full Cross after its first jump", FULL_CROSS, first_jump});
    for (size_t d = 0; d < dead_positions().size(); ++d)
      p.push_back({"Full Cross, dead " + std::to_string(d), FULL_CROSS, full_cross_with_holes(dead_positions()[d])});
    for (int b : {9, 10, 11, 12})
      for (unsigned seed : {1u, 2u, 3u})
        p.push_back({std::string(boards[b].name) + " after 12 jumps, seed " + std::to_string(seed), b,
                     after_random_jumps(b, 12, seed)});
    return p;
  }();
  return positions;
}

// Their number, known before the game files are there (benchmarks are
// registered before the environment starts).
constexpr int HINT_POSITION_COUNT = BOARD_COUNT + 1 + 4 + 12;

// The hint as the play screen asks it: its thinker made at the first hint
// with the game's search table, a puzzle's table of winnable positions read
// from the game files (`with_table`; else the hint searches; a strategy
// board's best line from its opening is not read: these are the answers off
// it), the question set, then the first answer looked for every millisecond. Counters: the time from
// the key to the answer (the thinker's making and the table's reading
// among it), and of that the table's reading; the pegs the answer's line
// leaves; the process's peak resident memory.
void hint(benchmark::State &state) {
  if (static_cast<int>(hint_positions().size()) != HINT_POSITION_COUNT) {
    state.SkipWithError("HINT_POSITION_COUNT is not the positions' number");
    return;
  }
  const HintPosition &h = hint_positions()[state.range(0)];
  const bool with_table = state.range(1) != 0 && !is_strategy(h.board);
  state.SetLabel(h.name + (with_table ? ", from the table" : is_strategy(h.board) ? "" : ", searched"));
  const Grid opening = read_layout(h.board);
  using Clock = std::chrono::steady_clock;
  double answer_ms = 0, reading_ms = 0;
  SolverAnswer a;
  for (auto _ : state) {
    const auto start = Clock::now();
    HintThinker thinker(opening, is_strategy(h.board) ? Level::Strategy : Level::Puzzle,
                        is_strategy(h.board) ? HINT_STRATEGY_TABLE_BYTES : HINT_TABLE_BYTES);
    if (with_table) {
      const std::string refused = thinker.use_winnable_table(table_file(h.board), opening);
      if (!refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
      }
    }
    reading_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!thinker.ask(h.position, {})) {
      state.SkipWithError("the position is not one of the board");
      return;
    }
    std::optional<HintNews> known;
    while (!(known = thinker.news())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    a = known->answer;
    answer_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  state.counters["answer_ms"] = answer_ms;
  state.counters["reading_ms"] = reading_ms;
  state.counters["pegs_at_end"] = a.pegs_at_end;
  state.counters["verdict"] = static_cast<int>(a.verdict);
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
// Every position as the game asks it; the puzzles' also searched, for the
// comparison.
void hint_arguments(benchmark::internal::Benchmark *b) {
  for (int p = 0; p < HINT_POSITION_COUNT; ++p) b->Args({p, 1});
  for (int p = 0; p < BOARD_COUNT + 1 + 4; ++p)
    if (p >= BOARD_COUNT || !is_strategy(p)) b->Args({p, 0});
}
BENCHMARK(hint)->Name("solver/hint")->Apply(hint_arguments)->Unit(benchmark::kMillisecond)
    ->Apply(benchenv::fixed_iterations);

}  // namespace
