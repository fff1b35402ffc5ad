// The hint's quality on the strategy boards: the pegs the line it shows
// leaves after 0.1 s, 1 s and 5 s of thinking (as the play screen asks it:
// its thinker made with the game's table size and the board's best line
// from its opening), against the best the solver finds in 60 s of one core
// (with no work limit and its default table, as the solver tool searches).
// Positions: each board's opening, and 12 positions in the middle of games,
// 4 each after 5, 10 and 20 jumps drawn at random by a seeded generator.
//
//   hoplar_hint_quality REFERENCE [B]    measures the hint against the
//                                        reference file (on board B alone);
//                                        prints the table, exit status 1
//                                        when a goal is missed
//   hoplar_hint_quality --reference S    searches every position for S
//                                        seconds of CPU and prints the
//                                        reference file (bench/hint_reference.txt,
//                                        made once: about an hour at 60 s)
//
// Goals: from the opening, the best line known at once; in the middle of
// games, after 1 s, the reference's pegs or one more on 90 % of the
// positions of each board; the first answer within 100 ms everywhere.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/catalogue.h"
#include "kits/files.h"
#include "screens/play/board.h"
#include "screens/play/hint_thinker.h"
#include "screens/play/play_hint.h"
#include "screens/play/rules.h"
#include "screens/play/solver.h"
#include "tests/support/game_env.h"
#include "tests/support/random_play.h"

namespace {

constexpr int JUMPS_BEFORE[] = {5, 10, 20};
constexpr int POSITIONS_PER_DEPTH = 4;
constexpr double LOOKS[] = {0.1, 1.0, 5.0};  // seconds of thinking when the hint is looked at
constexpr int LOOK_COUNT = 3;
constexpr int GOAL_LOOK = 1;  // the look the goal is about: 1 s
constexpr double GOAL_SHARE = 0.9;
constexpr double FIRST_ANSWER_GOAL_MS = 100;

struct Position {
  int board;
  int jumps;  // 0: the opening
  unsigned seed;
  Grid grid;
};

Grid layout_of(int board) {
  Grid g = make_grid();
  load_layout((testenv::game_dir() + "/" + boards[board].layout).c_str(), g);
  return g;
}

// The board's opening, then its positions in the middle of games: each the
// first of the seeds from its own on whose game `jumps` jumps drawn at
// random leave the game going on, and a line to its end.
std::vector<Position> positions_of(int board) {
  const Grid opening = layout_of(board);
  std::vector<Position> out{{board, 0, 0, opening}};
  for (int jumps : JUMPS_BEFORE)
    for (int k = 0; k < POSITIONS_PER_DEPTH; ++k) {
      for (unsigned seed = 100000u * board + 1000u * jumps + 100u * k;; ++seed) {
        Grid g = opening;
        const int made = static_cast<int>(testenv::play_random_jumps(g, jumps, seed).size());
        if (made < jumps || every_jump(g, GRID_SIDE).empty()) continue;
        // Not a position no line can end from (pegs side by side left
        // with nowhere to jump): the hint has nothing to show there.
        Solver dead_end(opening, Level::Strategy, std::size_t(1) << 20);
        dead_end.set_work_limit(200000);
        dead_end.ask(g);
        if (dead_end.solve().verdict == Verdict::NoWay) continue;
        out.push_back({board, jumps, seed, g});
        break;
      }
    }
  return out;
}

std::string key_of(const Position &p) {
  return std::to_string(p.board) + " " + std::to_string(p.jumps) + " " + std::to_string(p.seed);
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int make_reference(double seconds) {
  std::printf("# The best the solver finds in %.0f s of one core from each position of\n"
              "# bench/hint_quality.cpp (no work limit, its default table): board, jumps\n"
              "# before, seed, pegs its line leaves, whether proven the best, seconds taken.\n",
              seconds);
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board)
    for (const Position &p : positions_of(board)) {
      Solver solver(layout_of(board), Level::Strategy);
      solver.set_work_limit(0);
      solver.ask(p.grid);
      const double start = cpu_seconds();
      SolverAnswer a = solver.step(1 << 14);
      while (a.verdict == Verdict::Thinking && cpu_seconds() - start < seconds) a = solver.step(1 << 14);
      const bool proven = a.verdict == Verdict::Jump && a.proven;
      std::printf("%s %d %d %.1f\n", key_of(p).c_str(), a.line.empty() ? -1 : a.pegs_at_end, proven ? 1 : 0,
                  cpu_seconds() - start);
      std::fflush(stdout);
    }
  return 0;
}

struct Reference {
  int pegs = -1;
  bool proven = false;
};

std::map<std::string, Reference> read_reference(const char *file) {
  std::map<std::string, Reference> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int board = 0, jumps = 0, pegs = 0, proven = 0;
    unsigned seed = 0;
    if (words >> board >> jumps >> seed >> pegs >> proven)
      out[std::to_string(board) + " " + std::to_string(jumps) + " " + std::to_string(seed)] = {pegs, proven != 0};
  }
  return out;
}

struct HintRun {
  double first_ms = -1;            // when the first answer came
  int pegs[LOOK_COUNT] = {-1, -1, -1};  // the answer's pegs at each look (-1: none yet)
  bool proven[LOOK_COUNT] = {};
  std::size_t solver_bytes = 0;
};

// The hint as the play screen asks it, looked at every millisecond.
HintRun run_hint(const Position &p) {
  using Clock = std::chrono::steady_clock;
  HintRun run;
  const Grid opening = layout_of(p.board);
  HintThinker thinker(opening, Level::Strategy, HINT_STRATEGY_TABLE_BYTES);
  std::string text;
  read_bounded((testenv::game_dir() + "/" + opening_line_path(p.board)).c_str(), OPENING_LINE_FILE_MAX, text);
  const std::string refused = thinker.use_opening_line(text, opening);
  if (!refused.empty()) std::fprintf(stderr, "%s: %s\n", opening_line_path(p.board).c_str(), refused.c_str());
  const Clock::time_point start = Clock::now();
  thinker.ask(p.grid, {});
  for (int look = 0; look < LOOK_COUNT; ++look) {
    for (;;) {
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      const std::optional<HintNews> news = thinker.news();
      if (news && run.first_ms < 0) run.first_ms = s * 1000;
      const bool settled = news && !news->looking;
      if (s >= LOOKS[look] || settled) {
        if (news && news->answer.verdict == Verdict::Jump) {
          run.pegs[look] = news->answer.pegs_at_end;
          run.proven[look] = news->answer.proven;
        }
        if (!settled) break;
        for (int rest = look + 1; rest < LOOK_COUNT; ++rest) run.pegs[rest] = run.pegs[look], run.proven[rest] = run.proven[look];
        look = LOOK_COUNT;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  thinker.stop();
  run.solver_bytes = thinker.bytes();
  return run;
}

double peak_rss_mb() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss / 1024.0;
}

int measure(const char *reference_file, int only_board) {
  const std::map<std::string, Reference> reference = read_reference(reference_file);
  if (reference.empty()) {
    std::fprintf(stderr, "no reference in %s\n", reference_file);
    return 2;
  }
  bool all_met = true;
  std::size_t most_bytes = 0;
  std::printf("board | position | 60-s reference | hint at 0.1 s | 1 s | 5 s | first answer\n");
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board) {
    if (only_board >= 0 && board != only_board) continue;
    int within = 0, middle = 0, extra_total[LOOK_COUNT] = {}, extra_most[LOOK_COUNT] = {};
    double slowest_ms = 0;
    bool opening_met = true;
    for (const Position &p : positions_of(board)) {
      const auto ref = reference.find(key_of(p));
      if (ref == reference.end()) {
        std::fprintf(stderr, "%s: no reference for %s\n", reference_file, key_of(p).c_str());
        return 2;
      }
      const HintRun run = run_hint(p);
      most_bytes = std::max(most_bytes, run.solver_bytes);
      slowest_ms = std::max(slowest_ms, run.first_ms);
      const auto shown = [](int pegs, bool proven) {
        return pegs < 0 ? std::string("none") : std::to_string(pegs) + (proven ? " (best)" : "");
      };
      std::printf("%s | %s | %s | %s | %s | %s | %.0f ms\n", boards[board].name,
                  p.jumps ? ("after " + std::to_string(p.jumps) + " jumps, seed " + std::to_string(p.seed)).c_str()
                          : "opening",
                  shown(ref->second.pegs, ref->second.proven).c_str(), shown(run.pegs[0], run.proven[0]).c_str(),
                  shown(run.pegs[1], run.proven[1]).c_str(), shown(run.pegs[2], run.proven[2]).c_str(), run.first_ms);
      if (p.jumps == 0) {
        // The best line known from the opening, at once.
        opening_met = run.first_ms <= FIRST_ANSWER_GOAL_MS && run.pegs[0] >= 0 && run.pegs[0] <= ref->second.pegs;
        continue;
      }
      ++middle;
      for (int look = 0; look < LOOK_COUNT; ++look) {
        const int extra = run.pegs[look] < 0 ? 99 : run.pegs[look] - ref->second.pegs;
        extra_total[look] += std::max(0, extra);
        extra_most[look] = std::max(extra_most[look], extra);
      }
      within += run.pegs[GOAL_LOOK] >= 0 && run.pegs[GOAL_LOOK] <= ref->second.pegs + 1;
    }
    const bool met = opening_met && within >= GOAL_SHARE * middle && slowest_ms <= FIRST_ANSWER_GOAL_MS;
    all_met = all_met && met;
    std::printf("%s: opening %s; within one peg of the reference after 1 s: %d of %d; extra pegs mean/max at "
                "0.1 s %.1f/%d, 1 s %.1f/%d, 5 s %.1f/%d; slowest first answer %.0f ms: %s\n",
                boards[board].name, opening_met ? "at once" : "MISSED", within, middle,
                double(extra_total[0]) / middle, extra_most[0], double(extra_total[1]) / middle, extra_most[1],
                double(extra_total[2]) / middle, extra_most[2], slowest_ms, met ? "pass" : "MISS");
    std::fflush(stdout);
  }
  std::printf("hint's solver: %.1f MB at the most; peak resident memory of this program %.1f MB\n",
              most_bytes / 1048576.0, peak_rss_mb());
  return all_met ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  testenv::start_allegro();
  if (argc == 3 && std::strcmp(argv[1], "--reference") == 0) return make_reference(std::atof(argv[2]));
  if (argc == 2 || argc == 3) return measure(argv[1], argc == 3 ? std::atoi(argv[2]) : -1);
  std::fprintf(stderr, "usage: %s REFERENCE [BOARD] | --reference SECONDS\n", argv[0]);
  return 2;
}
