// Starts the game environment (Allegro without display, 32-bit memory
// screen, the generated game files, the resource set and main font), then
// runs the benchmarks given on the command line.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/bench_env.h"
#include "tests/support/score_folder.h"
#include "screens/scores/score_list.h"
#include "assets/catalogue.h"
#include "tests/support/game_env.h"

namespace benchenv {

const char *const TEXT_40 = "HIGH SCORE FOR MEDIUM SQUARE 12:34:56 ok";

void write_full_list(int board) {
  static const char *const players[] = {"ANNA", "BEN", "CLARA", "DAVID", "EVA", "FINN", "GRETA", "HUGO",
                                        "IDA", "JONAS", "KARL", "LENA", "MAX", "NINA", "OTTO", "PAULA",
                                        "QUENTIN", "ROSA", "SAM", "TILDA"};
  ScoreList list;
  for (int i = 0; i < SCORE_LIST_LENGTH; ++i) {
    ScoreEntry e{};
    std::snprintf(e.player, sizeof e.player, "%s", players[i]);
    e.pegs = 1 + i / 5;
    e.time = 3000 + 37 * i;  // up to an hour: every clock field has digits
    list.entries.push_back(e);
  }
  write_score_list(testenv::list_path(board), list);
}

void touch_list(int board, int stamp) {
  const timespec times[2] = {{stamp, 0}, {stamp, 0}};
  utimensat(AT_FDCWD, testenv::list_path(board).c_str(), times, 0);
}

void fixed_iterations(benchmark::internal::Benchmark *b) {
  const char *n = std::getenv("HOPLAR_BENCH_ITERATIONS");
  if (n && std::atoi(n) > 0) b->Iterations(std::atoi(n));
}

}  // namespace benchenv

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    testenv::start_game();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "hoplar_bench: cannot start the game environment: %s\n", e.what());
    return 1;
  }
  benchenv::write_full_list(benchenv::PLAY_BOARD);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
