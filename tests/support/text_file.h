// Whole files as strings, for tests that check exactly what was written.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testenv {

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
