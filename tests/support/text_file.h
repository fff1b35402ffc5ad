// Whole files as strings, and a folder's names, for tests that check exactly
// what was written.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <cstring>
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

// The names in a folder, hidden ones too (but . and ..), sorted.
inline std::vector<std::string> all_in(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testenv
