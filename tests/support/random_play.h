// Games played at random from a seed, alike in the tests and the
// benchmarks: the positions in the middle of a game they look at.
#pragma once

#include <random>
#include <vector>

#include "screens/play/rules.h"

namespace testenv {

// Makes up to `count` jumps on `grid`, each drawn among those there by a
// generator seeded with `seed` (fewer when the game ends first); returns
// the jumps made.
inline std::vector<Jump> play_random_jumps(Grid &grid, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Jump> made;
  for (int n = 0; n < count; ++n) {
    const std::vector<Jump> all = every_jump(grid, GRID_SIDE);
    if (all.empty()) break;
    made.push_back(all[random() % all.size()]);
    make_jump(grid, GRID_SIDE, made.back());
  }
  return made;
}

}  // namespace testenv
