// Damaged game files through the real start-up and board loading, built with
// AddressSanitizer and UndefinedBehaviorSanitizer: a datafile cut short
// anywhere or with header bytes changed, layout pictures with impossible
// sizes, and a main font that loads but cannot draw. Each must be refused
// with its message (the start-up list of damaged files, or the play screen's
// "cannot load" answer), never reach the library's readers, never crash.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kits/alfont.h"
#include "screens/play/board.h"
#include "kits/filecheck.h"
#include "assets/resources.h"
#include "tests/support/damaged_files.h"
#include "tests/support/game_env.h"

namespace {

using damaged::put;
using damaged::set_be;
using damaged::set_le;

const DatafileNeeds game_needs{DATA_ITEMS, drawn_data_items()};

bool names(const std::vector<std::string> &list, const std::string &file) {
  return std::find(list.begin(), list.end(), file) != list.end();
}

// The walk over the first `length` bytes (all of them unless told).
bool sound(const std::string &bytes, size_t length = std::string::npos) {
  return datafile_sound(reinterpret_cast<const unsigned char *>(bytes.data()), std::min(length, bytes.size()),
                        game_needs);
}

// Start-up as the game runs it, in a folder whose datafile is `bytes`:
// the sprite set, the datafile and the main font, then the list of damage.
std::vector<std::string> start_up_with_datafile(const std::string &bytes) {
  damaged::enter_own_images_folder();
  put(DATAFILE_FILE, bytes);
  load_datafile_items();
  return missing_resources();
}

class DamagedFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testenv::start_game();
    good_datafile = new std::string(damaged::original(DATAFILE_FILE));
  }
  void TearDown() override {
    // Every test leaves the game's own datafile loaded, as the others expect.
    if (assets().datafile && assets().datafile != kept) unload_datafile(assets().datafile);
    assets().datafile = kept;
  }
  void SetUp() override { kept = assets().datafile; }

  // Where the first object's type ("BMP ") begins, found rather than assumed.
  static size_t first_object() {
    const size_t at = good_datafile->find("BMP ", 12);
    EXPECT_NE(at, std::string::npos);
    return at;
  }

  static std::string *good_datafile;
  DATAFILE *kept = nullptr;
};
std::string *DamagedFiles::good_datafile = nullptr;

TEST_F(DamagedFiles, TheGamesOwnDatafilePassesTheWalkAndLoads) {
  ASSERT_TRUE(sound(*good_datafile));
  assets().datafile = nullptr;
  EXPECT_TRUE(start_up_with_datafile(*good_datafile).empty());
  EXPECT_NE(assets().datafile, nullptr);
}

TEST_F(DamagedFiles, ADatafileCutShortAnywhereIsRefused) {
  // Every length through the header and the first objects' heads, then a
  // dense sample through the pixels, then every length near the end.
  const size_t full = good_datafile->size();
  std::vector<size_t> lengths;
  for (size_t n = 0; n < 4096 && n < full; ++n) lengths.push_back(n);
  for (size_t n = 4096; n + 64 < full; n += 1019) lengths.push_back(n);
  for (size_t n = full - 64; n < full; ++n) lengths.push_back(n);
  for (size_t n : lengths) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(sound(*good_datafile, n));
  }
  // A few of them through the whole start-up: the start-up message names the datafile.
  for (size_t n : {size_t(0), size_t(4), size_t(11), size_t(40), size_t(60), full / 2, full - 1}) {
    SCOPED_TRACE(n);
    assets().datafile = nullptr;
    const std::vector<std::string> missing = start_up_with_datafile(good_datafile->substr(0, n));
    EXPECT_EQ(assets().datafile, nullptr);
    EXPECT_EQ(missing, std::vector<std::string>{DATAFILE_FILE});
  }
}

struct HeaderChange {
  const char *what;
  size_t at;  // from the first object's type when `in_object`, else from the file's start
  bool in_object;
  uint32_t value;
  int width;
};

TEST_F(DamagedFiles, ADatafileWithHeaderBytesChangedIsRefused) {
  const HeaderChange table[] = {
      {"packfile magic", 0, false, 0x736C6878, 4},
      {"packed (LZSS) magic", 0, false, 0x736C6821, 4},
      {"encrypted-looking magic", 0, false, 0x12345678, 4},
      {"datafile magic", 4, false, 0x414C4C21, 4},
      {"no objects", 8, false, 0, 4},
      {"fewer objects than the game draws", 8, false, 6, 4},
      {"more objects than are there", 8, false, 9, 4},
      {"absurd object count", 8, false, 0x7FFFFFFF, 4},
      {"negative object count", 8, false, 0xFFFFFFFF, 4},
      {"property size past the end", 8 + 12, false, 0x7FFFFFF0, 4},
      {"negative property size", 8 + 12, false, 0x80000000, 4},
      {"drawn item of another type", 0, true, 0x53414D50, 4},      // "SAMP"
      {"drawn item as a font", 0, true, 0x464F4E54, 4},            // "FONT"
      {"type that is the end marker", 0, true, 0xFFFFFFFF, 4},
      {"stored size past the end", 4, true, 0x7FFFFFFF, 4},
      {"packed chunk", 8, true, 0xFFFFF000, 4},
      {"sizes that disagree", 8, true, 1000, 4},
      {"unknown depth", 12, true, 7, 2},
      {"zero width", 14, true, 0, 2},
      {"zero height", 16, true, 0, 2},
      {"huge width", 14, true, 0xFFFF, 2},
      {"huge height", 16, true, 0xFFFF, 2},
      {"alpha depth, pixels too few", 12, true, 0xFFE0, 2},  // -32: four bytes a pixel
  };
  const size_t object = first_object();
  for (const HeaderChange &c : table) {
    SCOPED_TRACE(c.what);
    std::string bytes = *good_datafile;
    set_be(bytes, c.at + (c.in_object ? object : 0), c.value, c.width);
    EXPECT_FALSE(sound(bytes));
    assets().datafile = nullptr;
    EXPECT_EQ(start_up_with_datafile(bytes), std::vector<std::string>{DATAFILE_FILE});
    EXPECT_EQ(assets().datafile, nullptr);
  }
}

TEST_F(DamagedFiles, DatafilesThatAreNotRegularFilesAreRefusedWithoutBlocking) {
  damaged::enter_own_images_folder();
  unlink(DATAFILE_FILE);
  ASSERT_EQ(mkfifo(DATAFILE_FILE, 0644), 0);
  assets().datafile = nullptr;
  load_datafile_items();  // a pipe nobody writes to would block an ordinary open for ever
  EXPECT_EQ(assets().datafile, nullptr);
  unlink(DATAFILE_FILE);
  ASSERT_EQ(symlink("/dev/zero", DATAFILE_FILE), 0);
  load_datafile_items();  // endless bytes
  EXPECT_EQ(assets().datafile, nullptr);
  EXPECT_TRUE(names(missing_resources(), DATAFILE_FILE));
}

// ---- Layouts ---------------------------------------------------------------

// A 15x15 24-bit layout as the generator writes it, with one hole at (3, 7).
std::string good_layout() {
  BITMAP *pic = create_bitmap_ex(24, 15, 15);
  clear_to_color(pic, makecol_depth(24, 255, 255, 255));
  putpixel(pic, 3, 7, makecol_depth(24, 255, 0, 0));
  EXPECT_EQ(save_bitmap("good.bmp", pic, nullptr), 0);
  destroy_bitmap(pic);
  return damaged::read_bytes("good.bmp");
}

struct LayoutChange {
  const char *what;
  size_t at;
  uint32_t value;
  int width;
};

// BMP header fields: file header of 14 bytes, then the 40-byte Windows header.
constexpr size_t PIXELS_AT = 10, INFO_SIZE = 14, WIDTH = 18, HEIGHT = 22, DEPTH = 28, COMPRESSION = 30,
                 COLOURS = 46;

TEST_F(DamagedFiles, LayoutsWithImpossibleHeadersAreRefusedBeforeTheLibraryReadsThem) {
  testenv::enter_fresh_folder();
  const std::string good = good_layout();
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout("good.bmp", grid));
  EXPECT_EQ(cell(grid, 7, 3), HOLE);

  const LayoutChange table[] = {
      {"signature", 0, 0x4D58, 2},
      {"negative width", WIDTH, 0xFFFFFFF1, 4},
      {"negative height (top-down)", HEIGHT, 0xFFFFFFF1, 4},
      {"most negative height", HEIGHT, 0x80000000, 4},
      {"zero width", WIDTH, 0, 4},
      {"zero height", HEIGHT, 0, 4},
      {"huge width", WIDTH, 0x7FFFFFFF, 4},
      {"huge height", HEIGHT, 0x00100000, 4},
      {"width past the pixels", WIDTH, 20, 4},
      {"height past the pixels", HEIGHT, 40, 4},
      {"no depth", DEPTH, 0, 2},
      {"odd depth", DEPTH, 7, 2},
      {"huge depth", DEPTH, 64, 2},
      {"run-length compressed", COMPRESSION, 1, 4},
      {"bit fields", COMPRESSION, 3, 4},
      {"unknown compression", COMPRESSION, 99, 4},
      {"pixels past the end", PIXELS_AT, 0x10000, 4},
      {"pixels inside the header", PIXELS_AT, 20, 4},
      {"unknown header size", INFO_SIZE, 124, 4},
      {"palette larger than the depth allows", COLOURS, 100000, 4},
  };
  for (const LayoutChange &c : table) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    set_le(bytes, c.at, c.value, c.width);
    if (c.at == COLOURS) set_le(bytes, DEPTH, 8, 2);  // a palette only counts at 8 bits or fewer
    put("layout.bmp", bytes);
    Grid g = make_grid();
    g[0] = PEG;  // untouched when refused
    EXPECT_FALSE(load_layout("layout.bmp", g));
    EXPECT_EQ(g[0], PEG);
  }
  for (size_t n : {size_t(0), size_t(2), size_t(13), size_t(30), size_t(53), size_t(54), good.size() - 1}) {
    SCOPED_TRACE(n);
    put("layout.bmp", good.substr(0, n));
    EXPECT_FALSE(load_layout("layout.bmp", grid));
  }
}

TEST_F(DamagedFiles, SmallerAndLargerLayoutsStillLoad) {
  // Only the top-left 15x15 pixels count, and a smaller picture leaves the
  // rest off the board: both are layouts, not damage.
  testenv::enter_fresh_folder();
  for (int side : {1, 10, 15, 40, MAX_LAYOUT_SIDE}) {
    SCOPED_TRACE(side);
    BITMAP *pic = create_bitmap_ex(24, side, side);
    clear_to_color(pic, makecol_depth(24, 0, 0, 0));
    ASSERT_EQ(save_bitmap("side.bmp", pic, nullptr), 0);
    destroy_bitmap(pic);
    Grid g = make_grid();
    ASSERT_TRUE(load_layout("side.bmp", g));
    EXPECT_EQ(cell(g, 0, 0), PEG);
    EXPECT_EQ(cell(g, 14, 14), side >= 15 ? PEG : OFF_BOARD);
  }
}

// ---- Main font -------------------------------------------------------------

TEST_F(DamagedFiles, AMainFontCutShortIsNamedAtStartUp) {
  const std::string font = damaged::original(MAIN_FONT_FILE);
  ALFONT_FONT *const kept_font = assets().main_font;
  // Lengths at which FreeType still opens the face but every glyph is gone,
  // and some at which the face itself is unreadable.
  struct Cut {
    size_t length;
    bool opens;
  };
  const Cut cuts[] = {{0, false}, {12, false}, {200, false}, {font.size() / 8, true}, {font.size() / 2, true}};
  for (const Cut &c : cuts) {
    SCOPED_TRACE(c.length);
    damaged::enter_own_images_folder();
    put(MAIN_FONT_FILE, font.substr(0, c.length));
    assets().main_font = alfont_load_font(MAIN_FONT_FILE);
    EXPECT_EQ(assets().main_font != nullptr, c.opens);
    alfont_set_font_size(assets().main_font, MAIN_FONT_SIZE);
    EXPECT_EQ(missing_resources(), std::vector<std::string>{MAIN_FONT_FILE});
    alfont_destroy_font(assets().main_font);
  }
  assets().main_font = kept_font;
  EXPECT_TRUE(missing_resources().empty());
}

}  // namespace
