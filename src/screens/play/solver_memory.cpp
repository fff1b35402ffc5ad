// What the solver's search remembers: positions decided, a puzzle's endgames, lines known on a strategy board.
#include <algorithm>

#include "screens/play/solver_engine.h"

namespace {

constexpr int BUCKET = 4;  // entries a position may take, side by side

// Slots of the lines known (24 bytes each, 1.5 MB), filled to three
// quarters at most: about 49,000 positions, some 600 lines of a game's
// length.
constexpr std::size_t KNOWN_SLOTS = std::size_t(1) << 16;

}  // namespace

// The search's tables, made when a question first needs the search (a
// solver whose every question its table of winnable positions answers
// never makes them). A puzzle's endgames take up to a tenth of the bytes,
// the table the rest. (On Full Cross the default makes every winnable
// position of up to 8 pegs, 53731 of them, in about 160000 positions'
// work: more levels cost more than they save.)
void Solver::Engine::make_search_tables() {
  if (!table.empty()) return;
  std::size_t table_bytes = search_bytes;
  if (level == Level::Puzzle) {
    std::size_t slots = 2;
    while (slots * 2 * sizeof(CellSet) * 10 <= table_bytes) slots *= 2;
    while (slots < std::size_t(4) * board.cells) slots *= 2;  // room for every single peg
    endgames.assign(slots, 0);
    endgame_cap = slots / 2;
    table_bytes -= std::min(table_bytes, slots * sizeof(CellSet));
  }
  std::size_t buckets = 1;
  while ((buckets * 2) * BUCKET * sizeof(DecidedEntry) <= table_bytes) buckets *= 2;
  table.assign(buckets * BUCKET, DecidedEntry{});
  bucket_mask = buckets - 1;

  if (level == Level::Puzzle) {
    for (int i = 0; i < board.cells; ++i)
      if (add_endgame(canonical(cell_bit(i)))) frontier.push_back(canonical(cell_bit(i)));
    endgame_pegs = 1;
  } else {
    endgames_ready = true;
  }
}

// ---- the endgames

std::size_t Solver::Engine::endgame_slot(CellSet key) const {
  std::size_t i = mix(key) & (endgames.size() - 1);
  while (endgames[i] != 0 && endgames[i] != key) i = (i + 1) & (endgames.size() - 1);
  return i;
}
bool Solver::Engine::is_endgame(CellSet key) const { return endgames.size() > 1 && endgames[endgame_slot(key)] == key; }
// False if it was there already.
bool Solver::Engine::add_endgame(CellSet key) {
  const std::size_t i = endgame_slot(key);
  if (endgames[i] == key) return false;
  endgames[i] = key;
  ++endgame_count;
  return true;
}

// One position of the next level, taken back by one jump from the last
// level's; false when the endgames are complete.
bool Solver::Engine::grow_endgames() {
  if (frontier_at == frontier.size()) {
    if (level_cut || next_frontier.empty() || endgame_count + next_frontier.size() * 4 > endgame_cap) {
      // The next level would not fit (it grows about fourfold).
      if (!next_frontier.empty() && !level_cut) ++endgame_pegs;
      finish_endgames();
      return false;
    }
    ++endgame_pegs;
    frontier.swap(next_frontier);
    next_frontier.clear();
    frontier_at = 0;
    jump_at = 0;
  }
  const CellSet pegs = frontier[frontier_at];
  for (; jump_at < board.jumps.size(); ++jump_at) {
    const CellJump &j = board.jumps[jump_at];
    if ((pegs & j.to) && !(pegs & j.from) && !(pegs & j.over)) {
      const CellSet back = canonical((pegs & ~j.to) | j.from | j.over);
      if (endgame_count >= endgame_cap)
        level_cut = true;
      else if (add_endgame(back))
        next_frontier.push_back(back);
      ++jump_at;
      return true;
    }
  }
  ++frontier_at;
  jump_at = 0;
  return true;
}

void Solver::Engine::finish_endgames() {
  endgames_ready = true;
  std::vector<CellSet>().swap(frontier);
  std::vector<CellSet>().swap(next_frontier);
}

// The line from an endgame position down to one peg, read off the endgames.
// (Every endgame position has a jump to one of the level below; should
// none be found, the line stops short rather than the search hanging.)
void Solver::Engine::endgame_line(CellSet pegs, std::vector<int> &line) const {
  for (bool stepped = true; stepped && count_cells(pegs) > 1;) {
    stepped = false;
    for (int j = 0; j < static_cast<int>(board.jumps.size()) && !stepped; ++j) {
      if (!board.can_jump(pegs, board.jumps[j])) continue;
      const CellSet next = board.after(pegs, board.jumps[j]);
      if (count_cells(next) == 1 || is_endgame(canonical(next))) {
        line.push_back(j);
        pegs = next;
        stepped = true;
      }
    }
  }
}

// ---- the table of decided positions

DecidedEntry *Solver::Engine::bucket_of(CellSet key) { return &table[(mix(key) & bucket_mask) * BUCKET]; }

int Solver::Engine::recalled(CellSet key) {
  DecidedEntry *e = bucket_of(key);
  for (int i = 0; i < BUCKET; ++i)
    if (e[i].pegs && e[i].low == static_cast<std::uint64_t>(key) && e[i].high == static_cast<std::uint64_t>(key >> 64))
      return e[i].lower_bound;
  return 0;
}

// A slot is taken first if free, then if it holds more pegs than the
// question's position (a game only loses pegs: it will not come back
// there soon), then the one with fewest pegs (the least work to redo).
void Solver::Engine::remember(CellSet key, int pegs, int lower_bound) {
  DecidedEntry *e = bucket_of(key), *slot = nullptr;
  const std::uint64_t low = static_cast<std::uint64_t>(key), high = static_cast<std::uint64_t>(key >> 64);
  for (int i = 0; i < BUCKET; ++i)
    if (e[i].pegs && e[i].low == low && e[i].high == high) {
      e[i].lower_bound = std::max(e[i].lower_bound, lower_bound);
      return;
    }
  for (int i = 0; i < BUCKET && !slot; ++i)
    if (!e[i].pegs) slot = &e[i];
  for (int i = 0; i < BUCKET && !slot; ++i)
    if (e[i].pegs > root_pegs) slot = &e[i];
  if (!slot) {
    slot = &e[0];
    for (int i = 1; i < BUCKET; ++i)
      if (e[i].pegs < slot->pegs) slot = &e[i];
  }
  *slot = DecidedEntry{low, high, pegs, lower_bound};
}

// ---- the lines known (strategy boards)

// `line` as the jumps it is, from `pegs`: false unless each is a jump in
// its turn and the last leaves an ending.
bool Solver::Engine::line_of(CellSet pegs, const std::vector<Jump> &line, std::vector<int> &out) const {
  out.clear();
  if (line.empty()) return false;
  for (const Jump &want : line) {
    int found_jump = -1;
    for (int j = 0; j < static_cast<int>(board.jumps.size()) && found_jump < 0; ++j) {
      const Jump &g = board.jumps[j].grid_jump;
      if (g.from_row == want.from_row && g.from_col == want.from_col && g.to_row == want.to_row &&
          g.to_col == want.to_col && board.can_jump(pegs, board.jumps[j]))
        found_jump = j;
    }
    if (found_jump < 0) return false;
    out.push_back(found_jump);
    pegs = board.after(pegs, board.jumps[found_jump]);
  }
  return !board.has_jump(pegs) && ending_pegs(pegs) != NO_ENDING;
}

KnownLine *Solver::Engine::known_slot(CellSet key) {
  const std::uint64_t low = static_cast<std::uint64_t>(key), high = static_cast<std::uint64_t>(key >> 64);
  std::size_t i = mix(key) & (KNOWN_SLOTS - 1);
  while (lines_known[i].pegs && (lines_known[i].low != low || lines_known[i].high != high))
    i = (i + 1) & (KNOWN_SLOTS - 1);
  return &lines_known[i];
}
const KnownLine *Solver::Engine::known_at(CellSet key) {
  if (lines_known.empty()) return nullptr;
  const KnownLine *k = known_slot(key);
  return k->pegs ? k : nullptr;
}

// Keeps `line` (jumps from `pegs` to an ending of `end_pegs` pegs) for
// each position on it where it is better than the line known there (or as
// good and now known to be the best: then so is its rest from every
// position on it, or the whole would not be).
void Solver::Engine::keep_line(CellSet pegs, const std::vector<int> &line, int end_pegs, bool proven) {
  if (level != Level::Strategy) return;
  if (lines_known.empty()) lines_known.assign(KNOWN_SLOTS, KnownLine{});
  if (known_count + line.size() > KNOWN_SLOTS / 4 * 3) make_room(count_cells(pegs));
  const int jump_count = static_cast<int>(board.jumps.size());
  for (int j : line) {
    int s = 0;
    const CellSet key = canonical(pegs, s);
    KnownLine *k = known_slot(key);
    const bool better = !k->pegs || end_pegs < k->pegs || (end_pegs == k->pegs && proven && !k->proven);
    if (better) {
      if (!k->pegs) ++known_count;
      *k = KnownLine{static_cast<std::uint64_t>(key), static_cast<std::uint64_t>(key >> 64),
                     static_cast<std::int16_t>(end_pegs),
                     static_cast<std::int16_t>(board.jump_images[std::size_t(s) * jump_count + j]), proven};
    }
    pegs = board.after(pegs, board.jumps[j]);
  }
}

// Room for more lines when the slots are filling: the lines known from
// positions of more than `pegs` pegs go (a game comes back to them only
// by its undo), then, if that is not enough, all but the best lines.
void Solver::Engine::make_room(int pegs) {
  std::vector<KnownLine> kept;
  for (const KnownLine &k : lines_known)
    if (k.pegs && count_cells(CellSet(k.high) << 64 | k.low) <= pegs) kept.push_back(k);
  if (kept.size() > KNOWN_SLOTS / 2) {
    std::vector<KnownLine> best_only;
    for (const KnownLine &k : kept)
      if (k.proven) best_only.push_back(k);
    kept.swap(best_only);
  }
  if (kept.size() > KNOWN_SLOTS / 2) kept.clear();
  std::fill(lines_known.begin(), lines_known.end(), KnownLine{});
  for (const KnownLine &k : kept) *known_slot(CellSet(k.high) << 64 | k.low) = k;
  known_count = kept.size();
}

// The line known from `pegs`, read from entry to entry, its pegs at the
// end and whether it is the best; false when none is known.
bool Solver::Engine::known_line(CellSet pegs, std::vector<int> &line, int &end_pegs, bool &proven) {
  const int jump_count = static_cast<int>(board.jumps.size());
  line.clear();
  proven = false;
  for (;;) {
    int s = 0;
    const KnownLine *k = known_at(canonical(pegs, s));
    if (!k) break;
    if (line.empty()) proven = k->proven;
    const int j = board.jump_images[std::size_t(board.inverse[s]) * jump_count + k->jump];
    if (!board.can_jump(pegs, board.jumps[j])) break;  // cannot be: the entries are made from jumps
    line.push_back(j);
    pegs = board.after(pegs, board.jumps[j]);
  }
  end_pegs = count_cells(pegs);
  return !line.empty() && !board.has_jump(pegs) && ending_pegs(pegs) != NO_ENDING;
}

// The line known from `pegs`, reached by `to` from the root, as the best
// so far.
void Solver::Engine::take_known_line(CellSet pegs, const std::vector<int> &to) {
  std::vector<int> rest;
  int end = 0;
  bool proven = false;
  if (!known_line(pegs, rest, end, proven) || end >= best) return;
  best = end;
  best_line = to;
  best_line.insert(best_line.end(), rest.begin(), rest.end());
}
