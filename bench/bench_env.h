// The game as the benchmarks find it: started once per process by main().
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace benchenv {

// Board whose play screen and browser are measured: Full Cross, 33 holes.
constexpr int PLAY_BOARD = 6;
// A 20-line list, as the browser and the score-file benchmarks use it.
void write_full_list(int board);
// Gives the list's file the modification time `stamp` (seconds): to the game,
// another window wrote it.
void touch_list(int board, int stamp);
// 40 characters, as drawn by the text benchmark.
extern const char *const TEXT_40;

// Applied to every benchmark: with HOPLAR_BENCH_ITERATIONS=N in the
// environment each runs exactly N iterations once (for counting instructions
// with callgrind, bench/instructions.sh); otherwise nothing changes.
void fixed_iterations(benchmark::internal::Benchmark *b);

}  // namespace benchenv
