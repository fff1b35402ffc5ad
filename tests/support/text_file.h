// Whole files as strings, for tests that check exactly what was written.
#pragma once

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace testenv {

// One line of a score file, as tests write and expect it.
struct ScoreRow {
  std::string player;
  int pegs, time;
  bool operator==(const ScoreRow &o) const { return player == o.player && pegs == o.pegs && time == o.time; }
};

inline std::ostream &operator<<(std::ostream &os, const ScoreRow &r) {
  return os << "{\"" << r.player << "\"," << r.pegs << "," << r.time << "}";
}

// The rows in the score file's own line format.
inline std::string score_file_text(const std::vector<ScoreRow> &rows) {
  std::string s;
  for (const ScoreRow &r : rows) s += r.player + "\t" + std::to_string(r.pegs) + "\t" + std::to_string(r.time) + "\n";
  return s;
}

// The file's bytes; empty when it cannot be read.
inline std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the file with exactly these bytes.
inline void spit(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace testenv
