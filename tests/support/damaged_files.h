// Damaged copies of game files for the tests of start-up and board opening:
// a game file's bytes, cut short or with bytes changed, written in place of
// the original in a fresh game folder.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/game_env.h"

namespace damaged {

inline std::string read_bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_bytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The generated game file `rel` (such as "images/test1.dat").
inline std::string original(const std::string &rel) { return read_bytes(testenv::game_dir() + "/" + rel); }

// A new working folder whose images/ is a folder of its own, with a link to
// every generated picture, so a test can put a damaged file in place of one.
inline std::string enter_own_images_folder() {
  const std::string dir = testenv::enter_fresh_folder();
  const std::string images = dir + "/images", game_images = testenv::game_dir() + "/images";
  if (unlink(images.c_str()) != 0 || mkdir(images.c_str(), 0755) != 0)
    throw std::runtime_error("cannot make " + images);
  DIR *folder = opendir(game_images.c_str());
  if (!folder) throw std::runtime_error("cannot list " + game_images);
  while (const dirent *e = readdir(folder)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (symlink((game_images + "/" + name).c_str(), (images + "/" + name).c_str()) != 0) {
      closedir(folder);
      throw std::runtime_error("cannot link " + name);
    }
  }
  closedir(folder);
  return dir;
}

// Replaces the file `rel` of the working folder with `bytes`.
inline void put(const std::string &rel, const std::string &bytes) {
  unlink(rel.c_str());
  write_bytes(rel, bytes);
}

// Writes a number into bytes at `at`, most significant byte first (the
// datafile's order) or last (a BMP's).
inline void set_be(std::string &bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.at(at + i) = char((value >> (8 * (width - 1 - i))) & 0xff);
}
inline void set_le(std::string &bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.at(at + i) = char((value >> (8 * i)) & 0xff);
}

}  // namespace damaged
