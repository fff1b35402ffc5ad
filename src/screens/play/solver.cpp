// The solver's search (solver.h): a question asked, then answered at once or searched a step at a time.
#include "screens/play/solver.h"

#include <algorithm>
#include <utility>

#include "screens/play/solver_engine.h"

static_assert(Solver::MAX_CELLS == SolverGeometry::MOST_CELLS, "a position is a set of bits of the board's cells");

namespace {

constexpr int ORDERS = 8;          // orders of the jumps the tries take in turn
constexpr long FIRST_TRY = 50000;  // positions of the search's first try

}  // namespace

Solver::Engine::Engine(const Grid &grid, Level lv, std::size_t table_bytes)
    : level(lv), board(grid), images(board), search_bytes(table_bytes) {
  work_limit = level == Level::Strategy ? STRATEGY_WORK_LIMIT : 0;
  if (!board.usable) return;
  // A position costs more on a larger board (more jumps, more bytes to
  // turn): the strategy limit shrinks with it.
  if (level == Level::Strategy) work_limit = std::min(STRATEGY_WORK_LIMIT, STRATEGY_WORK_PER_CELL / board.cells);
  // The orders of the search's later tries: jumps of equal promise
  // shuffled, each try its own way.
  const std::vector<double> &promises = board.promise;
  for (int t = 0; t < ORDERS; ++t) {
    std::vector<int> tried(board.jumps.size());
    for (int j = 0; j < static_cast<int>(tried.size()); ++j) tried[j] = j;
    std::uint64_t seed = 0x2545F4914F6CDD1Dull * (t + 1);
    for (std::size_t begin = 0, end; t > 0 && begin < tried.size(); begin = end) {
      for (end = begin + 1; end < tried.size() && promises[end] == promises[begin];) ++end;
      for (std::size_t k = end - 1; k > begin; --k) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        std::swap(tried[k], tried[begin + seed % (k - begin + 1)]);
      }
    }
    orders.push_back(tried);
  }
}

// Visits `pegs`, reached by `path`: either its value is known at once (an
// ending, no jump, or a lower bound that the best line already meets) and
// returned, or a frame is pushed for its jumps and -1 returned.
int Solver::Engine::visit(CellSet pegs) {
  ++work;
  const int n = count_cells(pegs);
  if (level == Level::Puzzle && n == 1) return found(1);
  if (floor >= best) return floor;
  const CellSet key = canonical(pegs);
  if (level == Level::Puzzle && n <= endgame_pegs + 1) {
    if (is_endgame(key)) {
      const std::size_t back_to = path.size();
      endgame_line(pegs, path);
      found(1);
      path.resize(back_to);
      return 1;
    }
    if (n <= endgame_pegs) return NO_ENDING;
  }
  const int known = recalled(key);
  if (known >= best) return known;
  if (known_count > 0) {
    if (const KnownLine *k = known_at(key)) {
      if (k->pegs < best) take_known_line(pegs, path);
      if (k->proven) return k->pegs;
    }
  }
  const int begin = static_cast<int>(moves.size());
  for (int j : orders[order])
    if (board.can_jump(pegs, board.jumps[j])) moves.push_back(j);
  if (level == Level::Strategy) fewest_alone_first(pegs, begin);
  if (static_cast<int>(moves.size()) == begin) {
    const int end = ending_pegs(pegs);
    return end == NO_ENDING ? NO_ENDING : found(end);
  }
  stack.push_back(Frame{pegs, key, begin, begin, NO_ENDING});
  return -1;
}

int Solver::Engine::found(int pegs) {
  if (pegs < best) {
    best = pegs;
    best_line = path;
  }
  return pegs;
}

// Orders the jumps of a position from moves[begin] on by the pegs they
// leave alone, with no peg beside them, fewest first (an ending is pegs
// alone, and a peg left alone early seldom gets company again); jumps
// that leave as many keep the try's order.
void Solver::Engine::fewest_alone_first(CellSet pegs, int begin) {
  const int n = static_cast<int>(moves.size()) - begin;
  if (n < 2) return;
  alone_after.resize(n);
  for (int i = 0; i < n; ++i) {
    const int j = moves[begin + i];
    alone_after[i] =
        board.alone(board.after(pegs, board.jumps[j]), board.around[j]) - board.alone(pegs, board.around[j]);
  }
  for (int i = 1; i < n; ++i)
    for (int k = i; k > 0 && alone_after[k] < alone_after[k - 1]; --k) {
      std::swap(alone_after[k], alone_after[k - 1]);
      std::swap(moves[begin + k], moves[begin + k - 1]);
    }
}

void Solver::Engine::start(CellSet pegs, const std::vector<int> *known, bool from_opening) {
  work = 0;
  asked = true;
  root_visited = false;
  finished = false;
  order = 0;
  try_share = FIRST_TRY;
  try_ends = 0;
  root = pegs;
  root_pegs = count_cells(pegs);
  stack.clear();
  moves.clear();
  path.clear();
  best = NO_ENDING;
  best_kept = NO_ENDING;
  best_line.clear();
  answer = SolverAnswer{};
  floor = 1;
  const bool one_peg_possible = board.one_peg_classes >> board.position_class(pegs) & 1;
  if (level == Level::Strategy && !one_peg_possible) floor = 2;
  if (known) {
    best_line = *known;
    best = count_cells(pegs) - static_cast<int>(known->size());
    keep_line(pegs, best_line, best, false);
  }
  // A line known from here since an earlier question, if better.
  bool known_best = false;
  if (level == Level::Strategy) {
    std::vector<int> line;
    int end = 0;
    bool proven = false;
    if (known_line(pegs, line, end, proven) && end <= best) {
      best_line = line;
      best = end;
      known_best = proven;
    }
  }
  if (!board.has_jump(pegs)) {
    finish(ending_pegs(pegs) == NO_ENDING ? Verdict::NoWay : Verdict::Over, true);
  } else if (level == Level::Puzzle && !one_peg_possible) {
    finish(Verdict::NoWay, true);
  } else if (level == Level::Puzzle && answer_from_table(pegs, from_opening)) {
    // known at once
  } else if (best <= floor || known_best) {
    finish(Verdict::Jump, true);
  } else {
    make_search_tables();
    if (level == Level::Strategy) start_beam(FIRST_BEAM);
  }
}

// With a table in use: answers a position it holds by a line read off it,
// and one it does not hold, reached from its opening, as lost. False when
// the table cannot tell (the search then answers).
bool Solver::Engine::answer_from_table(CellSet pegs, bool from_opening) {
  if (winnable.count() == 0) return false;
  if (!winnable.holds(static_cast<std::uint64_t>(canonical(pegs)))) {
    if (!from_opening) return false;
    finish(Verdict::NoWay, true);
    return true;
  }
  std::vector<int> line;
  for (CellSet at = pegs; count_cells(at) > 1;) {
    int next = -1;
    for (int j : orders[0]) {
      if (!board.can_jump(at, board.jumps[j])) continue;
      const CellSet b = board.after(at, board.jumps[j]);
      if (count_cells(b) == 1 || winnable.holds(static_cast<std::uint64_t>(canonical(b)))) {
        next = j;
        break;
      }
    }
    if (next < 0) return false;  // the table is not what it says: search instead
    line.push_back(next);
    at = board.after(at, board.jumps[next]);
  }
  best_line = line;
  best = 1;
  finish(Verdict::Jump, true);
  return true;
}

void Solver::Engine::finish(Verdict v, bool proven) {
  finished = true;
  end_beam();
  stack.clear();
  moves.clear();
  path.clear();
  answer = SolverAnswer{};
  if (v == Verdict::Jump && best_line.empty()) v = Verdict::NoWay;  // nothing found to follow
  answer.verdict = v;
  answer.proven = proven;
  if (v == Verdict::Jump) keep_line(root, best_line, best, proven);
  if (v == Verdict::Jump) {
    for (int j : best_line) answer.line.push_back(board.jumps[j].grid_jump);
    answer.jump = answer.line.front();
    answer.pegs_at_end = best;
  }
}

// The best line so far, for an answer still thinking (and kept with the
// lines known, once a step: a search betters its line many times in a
// burst).
void Solver::Engine::show_progress() {
  answer = SolverAnswer{};
  if (best == NO_ENDING) return;
  if (best < best_kept) {
    keep_line(root, best_line, best, false);
    best_kept = best;
  }
  for (int j : best_line) answer.line.push_back(board.jumps[j].grid_jump);
  answer.pegs_at_end = best;
}

SolverAnswer Solver::Engine::step(long budget) {
  if (!asked) return SolverAnswer{Verdict::NoWay, {}, {}, 0, false};
  if (finished) return answer;
  const long stop = work + std::max(1L, budget);
  for (;;) {
    if (!endgames_ready && endgames_wanted) {
      if (work >= stop) break;
      if (grow_endgames()) ++work, ++endgame_work;
      continue;
    }
    if (beaming) {
      if (work >= stop) break;
      if (work_limit > 0 && work - endgame_work >= work_limit) {
        end_beam();
        finish(best == NO_ENDING ? Verdict::GaveUp : Verdict::Jump, false);
        return answer;
      }
      beam_step();
      if (best <= floor) return conclude();
      continue;
    }
    if (!root_visited) {
      if (work >= stop) break;
      root_visited = true;
      if (try_ends == 0) try_ends = work + try_share;
      const int v = visit(root);
      if (v >= 0) return conclude();
      continue;
    }
    Frame &f = stack.back();
    if (f.next == static_cast<int>(moves.size())) {
      const int v = f.value;
      remember(f.key, count_cells(f.pegs), v);
      moves.resize(f.moves_begin);
      stack.pop_back();
      if (stack.empty()) return conclude();
      path.pop_back();
      Frame &parent = stack.back();
      parent.value = std::min(parent.value, v);
      if (best <= floor) return conclude();
      continue;
    }
    if (work >= stop) break;
    if (try_ends > 0 && work >= try_ends) {
      start_again();
      continue;
    }
    if (work_limit > 0 && work - endgame_work >= work_limit) {
      finish(best == NO_ENDING ? Verdict::GaveUp : Verdict::Jump, false);
      return answer;
    }
    const int j = moves[f.next++];
    const CellSet child = board.after(f.pegs, board.jumps[j]);
    path.push_back(j);
    const int v = visit(child);
    if (v < 0) continue;  // a frame of its own
    path.pop_back();
    Frame &top = stack.back();
    top.value = std::min(top.value, v);
    if (best <= floor) return conclude();
  }
  show_progress();
  return answer;
}

void Solver::Engine::start_again() {
  endgames_wanted = true;
  stack.clear();
  moves.clear();
  path.clear();
  order = (order + 1) % ORDERS;
  try_share *= 2;
  try_ends = 0;  // counted from the try's first position
  root_visited = false;
  if (level == Level::Strategy) start_beam(std::min(WIDEST_BEAM, beam_width * 4));
}

// The search has ended: the root's value is known, or the best line can
// have no fewer pegs. The answer is the best line found either way (the
// value the search ends on is only a bound, which that line meets).
SolverAnswer Solver::Engine::conclude() {
  finish(best == NO_ENDING ? Verdict::NoWay : Verdict::Jump, true);
  return answer;
}

Solver::Solver(const Grid &board, Level level, std::size_t table_bytes)
    : engine_(std::make_unique<Engine>(board, level, table_bytes)) {}
Solver::~Solver() = default;

bool Solver::usable() const { return engine_->board.usable; }

bool Solver::ask(const Grid &grid, const std::vector<Jump> *known_line, bool from_opening) {
  Engine &e = *engine_;
  e.asked = false;
  CellSet pegs = 0;
  if (!e.board.read(grid, pegs)) return false;
  // A known line counts only if it is one from here to an ending.
  std::vector<int> known;
  const bool known_ok = known_line && e.line_of(pegs, *known_line, known);
  e.start(pegs, known_ok ? &known : nullptr, from_opening);
  return true;
}

bool Solver::remember_line(const Grid &from, const std::vector<Jump> &line, bool proven) {
  Engine &e = *engine_;
  CellSet pegs = 0;
  std::vector<int> jumps;
  if (e.level != Level::Strategy || !e.board.read(from, pegs) || !e.line_of(pegs, line, jumps)) return false;
  e.keep_line(pegs, jumps, count_cells(pegs) - static_cast<int>(jumps.size()), proven);
  return true;
}

SolverAnswer Solver::step(long budget) { return engine_->step(budget); }

SolverAnswer Solver::solve() {
  SolverAnswer a = step(1 << 20);
  while (a.verdict == Verdict::Thinking) a = step(1 << 20);
  return a;
}

long Solver::work_done() const { return engine_->work; }

void Solver::set_work_limit(long positions) { engine_->work_limit = std::max(0L, positions); }

long Solver::work_limit() const { return engine_->work_limit; }

int Solver::symmetries() const { return engine_->board.symmetry_count; }

bool Solver::same_up_to_symmetry(const Grid &a, const Grid &b) const {
  CellSet pa = 0, pb = 0;
  if (!engine_->board.read(a, pa) || !engine_->board.read(b, pb)) return false;
  return engine_->canonical(pa) == engine_->canonical(pb);
}

bool Solver::class_allows_one_peg(const Grid &grid) const {
  CellSet pegs = 0;
  if (!engine_->board.read(grid, pegs)) return false;
  return engine_->board.one_peg_classes >> engine_->board.position_class(pegs) & 1;
}

std::size_t Solver::bytes() const {
  const Engine &e = *engine_;
  std::size_t orders = 0;
  for (const std::vector<int> &order : e.orders) orders += order.capacity() * sizeof(int);
  return sizeof e + e.board.bytes() + e.images.bytes() + orders + e.table.capacity() * sizeof(DecidedEntry) +
         e.stack.capacity() * sizeof(Engine::Frame) + (e.moves.capacity() + e.path.capacity()) * sizeof(int) +
         (e.endgames.capacity() + e.frontier.capacity() + e.next_frontier.capacity()) * sizeof(CellSet) +
         e.winnable.bytes() + e.lines_known.capacity() * sizeof(KnownLine) + e.beam_nodes.capacity() * sizeof(CellSet) +
         e.beam_next.capacity() * sizeof(Engine::BeamCandidate) +
         e.beam_links.size() * e.beam_width * sizeof(Engine::BeamLink);
}

std::string Solver::use_winnable_table(std::string table, const Grid &opening) {
  Engine &e = *engine_;
  CellSet pegs = 0;
  if (!e.board.read(opening, pegs)) {
    e.winnable.clear();
    return "the opening is not one of this board";
  }
  if (e.level != Level::Puzzle) {
    e.winnable.clear();
    return "this board takes no table of winnable positions";
  }
  return e.winnable.read(std::move(table), e.board, static_cast<std::uint64_t>(pegs));
}

bool Solver::has_winnable_table() const { return engine_->winnable.count() > 0; }

std::size_t Solver::winnable_positions() const { return engine_->winnable.count(); }
