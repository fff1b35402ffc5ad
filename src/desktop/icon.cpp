// The window's icon pictures, read from the game folder.
#include "desktop/icon.h"

#include <cstdint>
#include <string>

#include "kits/filecheck.h"

std::vector<unsigned long> read_window_icon(const char *path) {
  std::string text;
  // Only whole 32-bit words are accepted: a size not divisible by four means a damaged file.
  if (!read_regular_file(path, MAX_ICON_FILE_BYTES, text) || text.size() % 4 != 0) return {};
  const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
  std::vector<unsigned long> words(text.size() / 4);
  // Little-endian: bytes 02 01 00 00 give the word 0x102.
  for (size_t k = 0; k < words.size(); ++k)
    words[k] = static_cast<uint32_t>(bytes[4 * k]) | static_cast<uint32_t>(bytes[4 * k + 1]) << 8 |
               static_cast<uint32_t>(bytes[4 * k + 2]) << 16 | static_cast<uint32_t>(bytes[4 * k + 3]) << 24;
  // Whole pictures, back to back, to the last word.
  for (size_t at = 0; at < words.size();) {
    // A 2 by 3 picture takes 2 + 6 = 8 words; any short tail rejects the whole file.
    if (words.size() - at < 2) return {};
    const unsigned long w = words[at], h = words[at + 1];
    if (w == 0 || h == 0 || w > MAX_ICON_SIDE || h > MAX_ICON_SIDE) return {};
    // With both sides at most 512, w * h is at most 262144.
    if (words.size() - at - 2 < w * h) return {};
    at += 2 + w * h;
  }
  return words;
}
