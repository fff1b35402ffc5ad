/*
 * Reads a window icon file as 32-bit little-endian words and accepts it only when those words form
 * whole pictures, each a width, a height and width×height pixel words, back to back to the last
 * word. read_small_file fetches the bytes, and read_window_icon builds the words and checks the
 * layout. Any failure gives an empty vector.
 */
#include "shell/icon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The whole file, when it is a regular file of a sane size; else nothing.
bool read_small_file(const char *path, std::vector<unsigned char> &bytes) {
  // O_NONBLOCK keeps open from waiting on a FIFO; fstat then turns away anything that is not a
  // regular file.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= MAX_ICON_FILE_BYTES;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      // A zero or negative read ends the loop, and the size check below then fails the whole read.
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ok = got == bytes.size();
  }
  close(fd);
  return ok;
}

}  // namespace

std::vector<unsigned long> read_window_icon(const char *path) {
  std::vector<unsigned char> bytes;
  // A length that is not a multiple of 4 cannot hold whole words.
  if (!read_small_file(path, bytes) || bytes.size() % 4 != 0) return {};
  std::vector<unsigned long> words(bytes.size() / 4);
  for (size_t k = 0; k < words.size(); ++k)
    words[k] = static_cast<uint32_t>(bytes[4 * k]) | static_cast<uint32_t>(bytes[4 * k + 1]) << 8 |
               static_cast<uint32_t>(bytes[4 * k + 2]) << 16 | static_cast<uint32_t>(bytes[4 * k + 3]) << 24;
  // Whole pictures, back to back, to the last word.
  for (size_t at = 0; at < words.size();) {
    // Fewer than two words left cannot hold a width and a height, so the file is refused.
    if (words.size() - at < 2) return {};
    const unsigned long w = words[at], h = words[at + 1];
    if (w == 0 || h == 0 || w > MAX_ICON_SIDE || h > MAX_ICON_SIDE) return {};
    // The words left are compared with w*h, so no index past the end is formed. For example, a 2×2
    // picture needs 2+4 = 6 words; with 7 words, the next round has 1 left and fails above.
    if (words.size() - at - 2 < w * h) return {};
    at += 2 + w * h;
  }
  return words;
}
