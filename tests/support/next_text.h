// What a screen opened, in words, for a failing check to say.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "screenkit/next.h"

namespace testenv {

inline std::string describe(const Next &n) {
  const FinishedGame &g = n.game;
  return "screen " + std::to_string(static_cast<int>(n.screen)) + " (board " + std::to_string(n.board) +
         ", replay " + std::to_string(n.with_replay) + ", focus " + std::to_string(n.focus) + ", status " +
         std::to_string(n.status) + ", free " + std::to_string(n.free_sprites) + ", game " +
         std::to_string(g.board) + "/" + std::to_string(g.seconds) + "s/" + std::to_string(g.pegs_left) + "/'" +
         g.player + "'" + (g.hinted ? " hinted" : "") + ", save " + std::to_string(n.to_save) + ")";
}

// Nothing: the screen was still running when its script ended.
inline std::string describe(const std::optional<Next> &n) { return n ? describe(*n) : "still running"; }

}  // namespace testenv

// GoogleTest prints a Next this way.
[[maybe_unused]] inline void PrintTo(const Next &n, std::ostream *os) { *os << testenv::describe(n); }
