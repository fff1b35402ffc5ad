// The solver's beam on a strategy board: lines followed a level at a time, the most promising kept.
#include <algorithm>

#include "screens/play/solver_engine.h"

namespace {

// How a beam weighs a position, fewer is better: each peg alone (with no
// peg beside it: an ending is pegs alone, and a peg left alone early seldom
// gets company again) ALONE_WEIGHT, and each peg SPREAD_WEIGHT for each
// half-step it is away from the board's middle along rows and columns
// (pegs kept together in the middle can still meet). On the positions of
// bench/hint_quality.cpp these weights found the best line of every
// position of the largest boards within a tenth of a second, where the pegs
// alone by themselves left up to 4 pegs more after a second.
constexpr int ALONE_WEIGHT = 4;
constexpr int SPREAD_WEIGHT = 1;

}  // namespace

void Solver::Engine::start_beam(int width) {
  beaming = true;
  beam_width = width;
  beam_at = 0;
  beam_jump = 0;
  beam_nodes.assign(1, root);
  int spread = 0;
  for (CellSet b = root; b; b &= b - 1) spread += board.cell_spread[first_cell(b)];
  beam_scores.assign(1, ALONE_WEIGHT * board.alone(root, ~CellSet(0)) + SPREAD_WEIGHT * spread);
  beam_links.assign(1, {BeamLink{-1, -1}});
  beam_next.clear();
}

// The jumps from the root to the node `at` of the last level.
std::vector<int> Solver::Engine::beam_path(int at) const {
  std::vector<int> line(beam_links.size() - 1);
  for (std::size_t d = line.size(); d > 0; --d) {
    line[d - 1] = beam_links[d][at].jump;
    at = beam_links[d][at].from;
  }
  return line;
}

// One unit of the beam's work: the next jump of a node of the last level
// (the position it leads to weighed), or the next level chosen once they
// are all made; false when the beam has ended (no node is left). A
// position is weighed by the pegs it leaves alone, counted near the jump
// only; its canonical form is made only for the positions kept (which
// the table of decided positions or a line known may still rule out).
bool Solver::Engine::beam_step() {
  const std::size_t width = beam_nodes.size();
  while (beam_at < width && beam_jump < board.jumps.size() &&
         !board.can_jump(beam_nodes[beam_at], board.jumps[beam_jump]))
    ++beam_jump;
  if (beam_at < width && beam_jump == board.jumps.size()) {
    ++beam_at;
    beam_jump = 0;
    return true;
  }
  if (beam_at < width) {
    ++work;
    const std::size_t j = beam_jump++;
    const CellSet pegs = beam_nodes[beam_at], child = board.after(pegs, board.jumps[j]);
    if (!board.has_jump(child)) {
      const int end = ending_pegs(child);
      if (end < best) {
        best = end;
        best_line = beam_path(static_cast<int>(beam_at));
        best_line.push_back(static_cast<int>(j));
      }
      return true;
    }
    const int score = beam_scores[beam_at] +
                      ALONE_WEIGHT * (board.alone(child, board.around[j]) - board.alone(pegs, board.around[j])) +
                      SPREAD_WEIGHT * (board.cell_spread[first_cell(board.jumps[j].to)] -
                                       board.cell_spread[first_cell(board.jumps[j].from)] -
                                       board.cell_spread[first_cell(board.jumps[j].over)]);
    beam_next.push_back(BeamCandidate{child, BeamLink{static_cast<std::int32_t>(beam_at), static_cast<std::int32_t>(j)},
                                      score, static_cast<std::uint32_t>(mix(child ^ CellSet(beam_width)))});
    return true;
  }
  // The next level: each position once, the beam's width of the best.
  std::sort(beam_next.begin(), beam_next.end(),
            [](const BeamCandidate &a, const BeamCandidate &b) { return a.pegs < b.pegs; });
  beam_next.erase(std::unique(beam_next.begin(), beam_next.end(),
                              [](const BeamCandidate &a, const BeamCandidate &b) { return a.pegs == b.pegs; }),
                  beam_next.end());
  const auto better = [](const BeamCandidate &a, const BeamCandidate &b) {
    return a.score != b.score ? a.score < b.score : a.draw < b.draw;
  };
  if (beam_next.size() > static_cast<std::size_t>(beam_width)) {
    std::nth_element(beam_next.begin(), beam_next.begin() + beam_width, beam_next.end(), better);
    beam_next.resize(beam_width);
  }
  std::vector<CellSet> next_nodes;
  std::vector<std::int32_t> next_scores;
  std::vector<BeamLink> links;
  for (const BeamCandidate &c : beam_next) {
    const CellSet key = canonical(c.pegs);
    if (recalled(key) >= best) continue;
    if (known_count > 0)
      if (const KnownLine *k = known_at(key); k && k->pegs < best) {
        std::vector<int> to = beam_path(c.link.from);
        to.push_back(c.link.jump);
        take_known_line(c.pegs, to);
      }
    next_nodes.push_back(c.pegs);
    next_scores.push_back(c.score);
    links.push_back(c.link);
  }
  beam_next.clear();
  if (next_nodes.empty()) {
    const int next_width = beam_width * 4;
    end_beam();
    if (!root_visited && try_ends == 0 && next_width <= LAST_BEAM_BEFORE_TRIES) start_beam(next_width);
    return false;
  }
  beam_nodes.swap(next_nodes);
  beam_scores.swap(next_scores);
  beam_links.push_back(std::move(links));
  beam_at = 0;
  beam_jump = 0;
  return true;
}

void Solver::Engine::end_beam() {
  beaming = false;
  std::vector<CellSet>().swap(beam_nodes);
  std::vector<std::int32_t>().swap(beam_scores);
  std::vector<std::vector<BeamLink>>().swap(beam_links);
  std::vector<BeamCandidate>().swap(beam_next);
}
