// The window's icon file and the desktop's icon files the generator makes,
// and the game's reading of the icon file, damaged or strange.
#include "desktop/icon.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// The game folder comes from the build, and the window's icon file is read from it.
const std::string GAME = HOPLAR_GAME_DIR;
const std::string ICON_FILE = GAME + "/" + WINDOW_ICON_FILE;

// A view of one picture inside a word list: w by h pixels, stored row by row, so at(x, y) is px[y
// * w + x]. px points into the caller's vector and is only good while that vector lives.
struct Picture {
  unsigned long w, h;
  const unsigned long *px;
  unsigned long at(unsigned long x, unsigned long y) const { return px[y * w + x]; }
};

// Each picture is two size words followed by w * h pixel words, so the next one starts 2 + w * h
// words further on. For example, {2, 1, p, p, 1, 1, q} gives a 2 by 1 picture at 0 and a 1 by 1
// picture at 4, and the loop stops at 7. Fewer than two words left ends the walk.
std::vector<Picture> pictures(const std::vector<unsigned long> &words) {
  std::vector<Picture> out;
  for (size_t at = 0; at + 2 <= words.size(); at += 2 + words[at] * words[at + 1])
    out.push_back({words[at], words[at + 1], &words[at + 2]});
  return out;
}

// Pixels are packed with alpha in the top byte, then red, then green. For example, 0xffc01010 has
// alpha 255, red 0xc0 and green 0x10.
unsigned alpha(unsigned long p) { return (p >> 24) & 0xff; }
unsigned red(unsigned long p) { return (p >> 16) & 0xff; }
unsigned green(unsigned long p) { return (p >> 8) & 0xff; }

TEST(WindowIcon, GameFolderHoldsThePegIconAtEachWindowSize) {
  const std::vector<unsigned long> words = read_window_icon(ICON_FILE.c_str());
  ASSERT_FALSE(words.empty()) << ICON_FILE;
  const std::vector<Picture> pics = pictures(words);
  const unsigned long sizes[] = {16, 32, 48, 64, 128};
  // Exactly five pictures are expected, in the order of sizes.
  ASSERT_EQ(pics.size(), std::size(sizes));
  for (size_t k = 0; k < pics.size(); ++k) {
    const Picture &p = pics[k];
    const unsigned long n = sizes[k];
    SCOPED_TRACE(std::to_string(n) + " px");
    ASSERT_EQ(p.w, n);
    ASSERT_EQ(p.h, n);
    // The rounded board leaves the corners see-through and fills the middle.
    EXPECT_EQ(alpha(p.at(0, 0)), 0u);
    EXPECT_EQ(alpha(p.at(n - 1, n - 1)), 0u);
    EXPECT_EQ(alpha(p.at(n / 2, n / 2)), 255u);
    // The marble at the lower right (88, 88 of 128) is red; an empty hole at
    // the upper left (40, 40) is brown, darker than the board around it.
    const unsigned long peg = p.at(n * 88 / 128, n * 92 / 128), hole = p.at(n * 40 / 128, n * 42 / 128);
    // Sample points scale with n, so at 16 px the peg is read at (11, 11) and the hole at (5, 5).
    // Red must beat twice the green by 30, which a grey with equal channels cannot do.
    EXPECT_GT(red(peg), 2 * green(peg) + 30) << std::hex << peg;
    const unsigned long wood = p.at(n * 64 / 128, n * 64 / 128);
    // The hole is compared with the board's centre by red plus green, so a darker brown has the
    // smaller sum.
    EXPECT_LT(red(hole) + green(hole), red(wood) + green(wood)) << std::hex << hole << " vs " << wood;
    // Anti-aliased: partly covered pixels along the rounded edge.
    int partial = 0;
    // Only pixels strictly between see-through and solid count. At least n / 4 are needed: 4 at 16
    // px, 32 at 128 px.
    for (unsigned long i = 0; i < n * n; ++i) partial += alpha(p.px[i]) > 0 && alpha(p.px[i]) < 255;
    EXPECT_GE(partial, static_cast<int>(n / 4));
  }
}

// The hicolor sizes include 256, which the window icon file does not hold.
TEST(WindowIcon, DesktopIconsArePngsOfEveryThemeSize) {
  for (int n : {16, 32, 48, 64, 128, 256}) {
    const std::string file = GAME + "/../icons/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps/hoplar.png";
    SCOPED_TRACE(file);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in);
    // The first 26 bytes of a PNG are the signature, the IHDR length and name at 12, the width at
    // 16, the height at 20, the bit depth at 24 and the colour type at 25.
    unsigned char head[26] = {};
    in.read(reinterpret_cast<char *>(head), sizeof head);
    ASSERT_EQ(std::string(reinterpret_cast<char *>(head) + 1, 3), "PNG");
    ASSERT_EQ(std::string(reinterpret_cast<char *>(head) + 12, 4), "IHDR");
    // PNG stores its integers big-endian, most significant byte first.
    auto be32 = [&](int at) { return static_cast<int>(head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]); };
    EXPECT_EQ(be32(16), n);
    EXPECT_EQ(be32(20), n);
    EXPECT_EQ(head[24], 8) << "bits per channel";
    EXPECT_EQ(head[25], 6) << "RGBA";
  }
}

class DamagedIcon : public ::testing::Test {
 protected:
  // Each word is written least significant byte first. Then cut bytes are dropped from the end,
  // and the one file dir/f is overwritten on every call.
  std::string write(const std::vector<uint32_t> &words, size_t cut = 0) {
    std::string bytes;
    for (uint32_t w : words)
      for (int b = 0; b < 4; ++b) bytes += static_cast<char>((w >> (8 * b)) & 0xff);
    bytes.resize(bytes.size() - cut);
    std::ofstream(dir + "/f", std::ios::binary) << bytes;
    return dir + "/f";
  }
  // tmp_ is declared before dir so that it exists when dir is made from its path.
  const testenv::TempFolder tmp_{"icon"};
  const std::string dir = tmp_.path();
};

TEST_F(DamagedIcon, OnlyWholePicturesOfSaneSizesAreTaken) {
  const uint32_t px = 0xffc01010;
  EXPECT_EQ(read_window_icon(write({2, 1, px, px}).c_str()), (std::vector<unsigned long>{2, 1, px, px}));
  // Two whole 1 by 1 pictures come back as six words.
  EXPECT_EQ(read_window_icon(write({1, 1, px, 1, 1, 0}).c_str()).size(), 6u) << "two pictures";
  struct Case {
    const char *what;
    std::vector<uint32_t> words;
    size_t cut;
  };
  // In "a stray byte", 16 bytes less 3 leaves 13: one whole picture and one byte over. "Second
  // picture short" shows that one bad picture empties the whole result, even after a good one.
  const Case bad[] = {
      {"empty", {}, 0},
      {"size only", {2}, 0},
      {"a pixel short", {2, 1, px}, 0},
      {"a byte short", {2, 1, px, px}, 1},
      {"a stray byte", {1, 1, px, 0}, 3},
      {"zero width", {0, 1}, 0},
      {"zero height", {1, 0}, 0},
      {"too wide", {MAX_ICON_SIDE + 1, 1}, 0},
      {"huge, wrapping", {0x80000000u, 0x80000000u, px}, 0},
      {"second picture short", {1, 1, px, 2, 2, px}, 0},
  };
  for (const Case &c : bad) EXPECT_TRUE(read_window_icon(write(c.words, c.cut).c_str()).empty()) << c.what;
}

TEST_F(DamagedIcon, StrangeFilesGiveNoIconAndNeverBlock) {
  EXPECT_TRUE(read_window_icon((dir + "/missing").c_str()).empty());
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
  EXPECT_TRUE(read_window_icon((dir + "/sub").c_str()).empty());
  // A named pipe with no writer is still expected to give an empty result; the test would hang if
  // the reader waited on it.
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
  EXPECT_TRUE(read_window_icon((dir + "/pipe").c_str()).empty()) << "a named pipe with no writer";
  EXPECT_TRUE(read_window_icon("/dev/zero").empty());
  // A file far larger than any icon is not read at all.
  ASSERT_EQ(truncate(write({1, 1, 0}).c_str(), MAX_ICON_FILE_BYTES + 4), 0);
  EXPECT_TRUE(read_window_icon((dir + "/f").c_str()).empty());
}

}  // namespace
