// The text kit drawn onto memory bitmaps; metrics checked against FreeType's own view of the font.
#include "kits/alfont.h"

#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_env.h"

namespace {

// A fixed system path: every TextKit test loads this font in SetUp and fails there when it is not
// installed, and DejaVu serves as a second, separate font.
const char *const kLato = "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
const char *const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The edges start inverted so that the first ink pixel found sets all four of them, and a right
// edge still below zero marks a box that found no ink.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
  // The edges are inclusive, so a top of 10 and a bottom of 19 give a height of 10.
  int height() const { return bottom - top + 1; }
};

// Bounding box of the pixels that differ from `paper`.
Box ink_box(BITMAP *bmp, int paper) {
  // Each pixel's raw value is compared with `paper`, so paper must be a pixel value read from the
  // same bitmap (as the tests do with getpixel) and not an 0xRRGGBB number.
  Box b;
  for (int yy = 0; yy < bmp->h; ++yy)
    for (int xx = 0; xx < bmp->w; ++xx)
      if (getpixel(bmp, xx, yy) != paper) {
        if (xx < b.left) b.left = xx;
        if (xx > b.right) b.right = xx;
        if (yy < b.top) b.top = yy;
        if (yy > b.bottom) b.bottom = yy;
      }
  return b;
}

// What FreeType itself says about a face at a pixel size, read without the kit.
struct FaceMetrics {
  int ascender, descender, cap_height;
};

// FreeType gives size metrics in 26.6 fixed point: the ascender is rounded up with +63 before the
// shift, and the negative descender is shifted down, so -3.5 px becomes -4. The cap height comes
// from the OS/2 table, scaled from font units to pixels with truncation: for example, 1400 units
// in a 2000-unit em at 40 px gives 28.
FaceMetrics freetype_metrics(const char *path, int px) {
  FT_Library lib;
  FT_Face face;
  // EXPECT and not ASSERT here, because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_EQ(FT_Init_FreeType(&lib), 0);
  EXPECT_EQ(FT_New_Face(lib, path, 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, px);
  FaceMetrics m;
  m.ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  m.descender = static_cast<int>(face->size->metrics.descender >> 6);
  auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  EXPECT_NE(os2, nullptr);
  // Without an OS/2 table the cap height is 0, and the failure is already recorded above.
  m.cap_height = os2 ? os2->sCapHeight * px / face->units_per_EM : 0;
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return m;
}

// Allegro is started once for the suite, but each test initialises the kit again and loads a fresh
// Lato, so a size set in one test never carries into the next.
class TextKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_allegro(); }
  void SetUp() override {
    ASSERT_EQ(alfont_init(), 0);
    // A second init must also return 0.
    ASSERT_EQ(alfont_init(), 0) << "a second init must be harmless";
    font = alfont_load_font(kLato);
    ASSERT_NE(font, nullptr);
  }
  // The bitmaps in `owned` outlive TearDown and are freed when the fixture object is destroyed.
  void TearDown() override { alfont_destroy_font(font); }

  BITMAP *canvas(int w, int h, int rgb) {
    BITMAP *bmp = create_bitmap(w, h);
    // The 0xRRGGBB value is split into channels for makecol, so the paper takes the right form for
    // the current colour depth.
    clear_to_color(bmp, makecol((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
    owned.emplace_back(bmp);
    return bmp;
  }

  struct Destroy {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
  };
  ALFONT_FONT *font = nullptr;
  std::vector<std::unique_ptr<BITMAP, Destroy>> owned;
};

TEST_F(TextKit, TopLeftCornerAndBaselineFollowTheFontMetrics) {
  for (int px : {18, 25, 40}) {
    SCOPED_TRACE(px);
    const FaceMetrics m = freetype_metrics(kLato, px);
    ASSERT_EQ(alfont_set_font_size(font, px), 0);
    // The descender is negative, so an ascender of 30 and a descender of -7 give a text height of
    // 37.
    EXPECT_EQ(alfont_text_height(font), m.ascender - m.descender);

    BITMAP *bmp = canvas(300, 120, 0xffffff);
    const int paper = getpixel(bmp, 0, 0);
    const int x = 40, y = 30;
    // Formats "HIH" through the printf path; y is the top of the text box, not the baseline.
    alfont_textprintf_aa_ex(bmp, font, x, y, makecol(0, 0, 0), -1, "H%s", "IH");
    const Box ink = ink_box(bmp, paper);
    ASSERT_FALSE(ink.empty());
    // Ink starts at the corner (within a small side bearing), never above or left of it.
    EXPECT_GE(ink.left, x);
    // The allowance for the side bearing grows with the size: at 40 px the ink may start up to 9
    // pixels right of x.
    EXPECT_LE(ink.left, x + px / 5 + 1);
    // Capitals stand on the baseline (y + ascender) and reach up to the cap height.
    EXPECT_NEAR(ink.bottom, y + m.ascender - 1, 1);
    EXPECT_NEAR(ink.top, y + m.ascender - m.cap_height, 1);
    // The measured width ends where the last capital's ink ends (less its side bearing).
    const int len = alfont_text_length(font, "HIH");
    EXPECT_LE(ink.right, x + len);
    EXPECT_GE(ink.right, x + len - px / 5 - 1);
  }
}

// Red text on blue: every pixel must be a mix of the two, with green at 0 and red plus blue within
// 1 of 255.
TEST_F(TextKit, CoverageBlendsBetweenBackgroundAndTextColour) {
  alfont_set_font_size(font, 30);
  BITMAP *bmp = canvas(200, 60, 0x0000ff);
  alfont_textprintf_aa_ex(bmp, font, 5, 5, makecol(255, 0, 0), -1, "Hoplar %d", 42);
  int full = 0, edge = 0;
  for (int yy = 0; yy < bmp->h; ++yy)
    for (int xx = 0; xx < bmp->w; ++xx) {
      const int c = getpixel(bmp, xx, yy);
      const int r = getr(c), g = getg(c), b = getb(c);
      ASSERT_EQ(g, 0) << xx << "," << yy;
      ASSERT_NEAR(r + b, 255, 1) << "a blend of red and blue at " << xx << "," << yy;
      if (r == 255) ++full;
      if (r > 0 && r < 255) ++edge;
    }
  EXPECT_GT(full, 100) << "stems are fully covered and take the exact colour";
  EXPECT_GT(edge, 20) << "anti-aliased edges lie strictly between the colours";
}

// A background of -1 leaves the pixels under the text as they were; a colour fills the whole
// measured box first.
TEST_F(TextKit, BackgroundMinusOneKeepsWhatIsDrawnAndAColourFillsTheTextBox) {
  alfont_set_font_size(font, 22);
  const int x = 20, y = 10;
  const int w = alfont_text_length(font, "Board 7"), h = alfont_text_height(font);
  ASSERT_GT(w, 0);

  BITMAP *clear = canvas(160, 60, 0x00ff00);
  const int green = makecol(0, 255, 0);
  alfont_textout_aa_ex(clear, font, "Board 7", x, y, makecol(0, 0, 0), -1);
  const Box ink = ink_box(clear, green);
  ASSERT_FALSE(ink.empty());
  // Between the letters and in the counters the green stays.
  EXPECT_EQ(getpixel(clear, x, y), green);
  // More than half of the w x h text box must still be green.
  EXPECT_GT(testenv::count_colour(clear, x, y, x + w - 1, y + h - 1, 0x00ff00), w * h / 2);

  BITMAP *filled = canvas(160, 60, 0x00ff00);
  alfont_textout_aa_ex(filled, font, "Board 7", x, y, makecol(0, 0, 0), makecol(255, 255, 255));
  EXPECT_EQ(testenv::count_colour(filled, x, y, x + w - 1, y + h - 1, 0x00ff00), 0);
  EXPECT_GT(testenv::count_colour(filled, x, y, x + w - 1, y + h - 1, 0xffffff), w * h / 2);
  // Outside the box nothing changes.
  EXPECT_EQ(testenv::count_colour(filled, 0, 0, filled->w - 1, y - 1, 0x00ff00), filled->w * y);
  EXPECT_EQ(testenv::count_colour(filled, x + w, y, filled->w - 1, y + h - 1, 0x00ff00), (filled->w - x - w) * h);
}

TEST_F(TextKit, SizeStaysWithTheFontUntilSetAgain) {
  ALFONT_FONT *other = alfont_load_font(kDejaVu);
  ASSERT_NE(other, nullptr);
  // The fixture's font is fresh, so it must report the default size of 25.
  EXPECT_EQ(alfont_get_font_size(font), 25) << "a new font starts at 25";

  // Measures the ink height of an "H", which is the cap height at the current size, on a new
  // canvas each time.
  auto cap_height = [&](ALFONT_FONT *f) {
    BITMAP *bmp = canvas(200, 150, 0xffffff);
    alfont_textout_aa_ex(bmp, f, "H", 10, 10, makecol(0, 0, 0), -1);
    return ink_box(bmp, getpixel(bmp, 0, 0)).height();
  };

  ASSERT_EQ(alfont_set_font_size(font, 20), 0);
  const int small = cap_height(font);
  // Setting a size on the other font must not change the size of this one.
  alfont_set_font_size(other, 60);  // another font's size is its own
  EXPECT_EQ(cap_height(font), small);
  EXPECT_EQ(alfont_get_font_size(font), 20);

  // A size of zero or below is refused with a nonzero return.
  EXPECT_NE(alfont_set_font_size(font, 0), 0);
  EXPECT_NE(alfont_set_font_size(font, -3), 0);
  EXPECT_EQ(alfont_get_font_size(font), 20) << "a refused size leaves the old one";
  EXPECT_EQ(cap_height(font), small);

  ASSERT_EQ(alfont_set_font_size(font, 40), 0);
  const int large = cap_height(font);
  // Doubling the size must roughly double the cap height, within 2 pixels.
  EXPECT_NEAR(large, 2 * small, 2);
  ASSERT_EQ(alfont_set_font_size(font, 20), 0);
  EXPECT_EQ(cap_height(font), small) << "returning to a size seen before draws as before";
  alfont_destroy_font(other);
}

TEST_F(TextKit, OverLongTextIsCutToTheKitsBuffer) {
  alfont_set_font_size(font, 8);
  // The string is 100 KiB of 'i', a narrow letter, so that at 8 px the 1023 characters that
  // survive still fit the 4000-pixel canvas with 50 pixels to spare.
  const std::string huge(100 * 1024, 'i');
  // The kit formats into 1024 bytes: what shows is the first 1023 characters, whose
  // box must end inside the bitmap for the cut to be seen.
  const std::string kept = huge.substr(0, 1023);
  const int w = 4000, h = 20;
  ASSERT_LT(alfont_text_length(font, kept.c_str()), w - 50);
  BITMAP *cut = canvas(w, h, 0xffffff);
  // The grey background (0xc8c8c8) fills the cut text's box, so the box shows where the drawing
  // stops, and the last 40 columns must stay white.
  alfont_textprintf_aa_ex(cut, font, 0, 0, makecol(0, 0, 0), makecol(200, 200, 200), "%s", huge.c_str());
  BITMAP *expected = canvas(w, h, 0xffffff);
  alfont_textout_aa_ex(expected, font, kept.c_str(), 0, 0, makecol(0, 0, 0), makecol(200, 200, 200));
  EXPECT_EQ(testenv::diff_pixels(cut, expected, 0, 0, w - 1, h - 1), 0);
  EXPECT_GT(testenv::count_colour(cut, 0, 0, w - 1, h - 1, 0xc8c8c8), 0);
  EXPECT_EQ(testenv::count_colour(cut, w - 40, 0, w - 1, h - 1, 0xffffff), 40 * h);
}

TEST_F(TextKit, Latin1BytesAreCharactersOfTheirOwn) {
  alfont_set_font_size(font, 30);
  // 0xE9 is e-acute: drawn with its accent, higher than a plain e; 0xFF and 0x80 must not misindex.
  BITMAP *plain = canvas(100, 60, 0xffffff), *accent = canvas(100, 60, 0xffffff);
  const int paper = getpixel(plain, 0, 0);
  alfont_textout_aa_ex(plain, font, "e", 10, 5, makecol(0, 0, 0), -1);
  alfont_textout_aa_ex(accent, font, "\xe9", 10, 5, makecol(0, 0, 0), -1);
  const Box e = ink_box(plain, paper), eacute = ink_box(accent, paper);
  ASSERT_FALSE(eacute.empty());
  // The accented e must reach at least 4 pixels higher than the plain e, while sharing its
  // baseline.
  EXPECT_LT(eacute.top, e.top - 3);
  EXPECT_EQ(eacute.bottom, e.bottom);
  // Across the plain e's rows the two bitmaps must match exactly, so the glyph under the accent is
  // the same e.
  EXPECT_EQ(testenv::diff_pixels(plain, accent, 0, e.top, plain->w - 1, e.bottom), 0) << "an e below the accent";
  // These high bytes only need to give a positive width.
  EXPECT_GT(alfont_text_length(font, "\xff\x80\xe9"), 0);
}

TEST_F(TextKit, DrawingStaysInsideTheClipRectangleAndTheBitmap) {
  alfont_set_font_size(font, 40);
  BITMAP *bmp = canvas(120, 80, 0xffffff);
  const int paper = getpixel(bmp, 0, 0);
  // Allegro clip rectangles are inclusive, so ink may span columns 30 to 69 and rows 20 to 49.
  set_clip_rect(bmp, 30, 20, 69, 49);
  alfont_textout_aa_ex(bmp, font, "WWWWW", 0, 0, makecol(0, 0, 0), -1);
  const Box ink = ink_box(bmp, paper);
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, 30);
  EXPECT_LE(ink.right, 69);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 49);

  // Text hanging over every edge of the bitmap: only the part inside is drawn.
  set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
  // Four positions off the bitmap: the first two overlap corners, and the last two lie entirely
  // outside it. Each draws with a filled 9,9,9 background.
  for (auto [x, y] : {std::pair{-30, -20}, {100, 70}, {-1000, 10}, {10, 5000}})
    alfont_textout_aa_ex(bmp, font, "WMW", x, y, makecol(0, 0, 0), makecol(9, 9, 9));
  // Only the text at (-30,-20) has a filled box that reaches the top-left corner.
  EXPECT_GT(testenv::count_colour(bmp, 0, 0, 5, 5, 0x090909), 0);
}

TEST_F(TextKit, OtherColourDepthsGetTheTextToo) {
  alfont_set_font_size(font, 30);
  for (int depth : {15, 16, 24}) {
    SCOPED_TRACE(depth);
    BITMAP *bmp = create_bitmap_ex(depth, 100, 50);
    // The colours are built for each depth, because makecol follows the current depth rather than
    // this bitmap's.
    clear_to_color(bmp, makecol_depth(depth, 255, 255, 255));
    const int red = makecol_depth(depth, 255, 0, 0);
    alfont_textout_aa_ex(bmp, font, "H", 10, 5, red, -1);
    int full = 0, edge = 0;
    for (int yy = 0; yy < bmp->h; ++yy)
      for (int xx = 0; xx < bmp->w; ++xx) {
        const int c = getpixel(bmp, xx, yy);
        if (c == red) ++full;
        else if (getr_depth(depth, c) == 255 && getg_depth(depth, c) < 240) ++edge;
      }
    EXPECT_GT(full, 50);
    EXPECT_GT(edge, 0);
    // These bitmaps are made outside canvas(), so they are freed here.
    destroy_bitmap(bmp);
  }
}

// This test does not use the fixture, so it starts Allegro and the kit itself.
TEST(TextKitFailures, MissingOrBrokenFontsGiveNullAndNullIsHarmless) {
  testenv::start_allegro();
  ASSERT_EQ(alfont_init(), 0);
  const testenv::TempFolder dir("alfont");
  const std::string empty = dir.path() + "/empty.ttf", junk = dir.path() + "/junk.ttf";
  std::fclose(std::fopen(empty.c_str(), "wb"));
  FILE *fp = std::fopen(junk.c_str(), "wb");
  std::fputs("this is not a font, only some words in a file with a font's name", fp);
  std::fclose(fp);

  // A missing path, a zero-byte file, a text file and a folder must each load as null.
  for (const std::string &path : {std::string("/nonexistent/Garrison Sans BOLD.ttf"), empty, junk, dir.path()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(alfont_load_font(path.c_str()), nullptr);
  }
  EXPECT_EQ(alfont_load_font(nullptr), nullptr);

  BITMAP *bmp = create_bitmap(20, 20);
  clear_to_color(bmp, makecol(1, 2, 3));
  // A null font draws nothing, not even the background box: all 400 pixels keep 1,2,3.
  alfont_textprintf_aa_ex(bmp, nullptr, 0, 0, makecol(255, 255, 255), makecol(9, 9, 9), "%s", "x");
  EXPECT_EQ(testenv::count_colour(bmp, 0, 0, 19, 19, 0x010203), 400);
  ALFONT_FONT *font = alfont_load_font(kDejaVu);
  ASSERT_NE(font, nullptr);
  alfont_textprintf_aa_ex(nullptr, font, 0, 0, makecol(255, 255, 255), makecol(9, 9, 9), "%d", 1);
  alfont_textout_aa_ex(bmp, font, nullptr, 0, 0, makecol(255, 255, 255), -1);
  EXPECT_EQ(testenv::count_colour(bmp, 0, 0, 19, 19, 0x010203), 400);
  // With a null font, setting the size returns -1 and every query returns 0.
  EXPECT_EQ(alfont_set_font_size(nullptr, 20), -1);
  EXPECT_EQ(alfont_get_font_size(nullptr), 0);
  EXPECT_EQ(alfont_text_length(nullptr, "abc"), 0);
  EXPECT_EQ(alfont_text_height(nullptr), 0);
  alfont_destroy_font(nullptr);
  alfont_destroy_font(font);
  destroy_bitmap(bmp);
}

}  // namespace

// This test lies outside the unnamed namespace but still uses the TextKit fixture declared inside
// it in this file.
TEST_F(TextKit, ControlCodesDrawNothingAndTakeNoRoom) {
  // The results screen's greeting is formatted with a closing line end.
  alfont_set_font_size(font, 25);
  BITMAP *bare = canvas(300, 60, 0xffffff), *with_codes = canvas(300, 60, 0xffffff);
  alfont_textprintf_aa_ex(bare, font, 5, 5, makecol(0, 0, 0), -1, "Hi  %s", "ACE");
  // The trailing line end, tab and carriage return must leave the drawing identical to the one
  // without them, and must add no width.
  alfont_textprintf_aa_ex(with_codes, font, 5, 5, makecol(0, 0, 0), -1, "Hi  %s\n\t\r", "ACE");
  EXPECT_EQ(testenv::diff_pixels(bare, with_codes, 0, 0, 299, 59), 0);
  EXPECT_EQ(alfont_text_length(font, "ACE\n"), alfont_text_length(font, "ACE"));
}
