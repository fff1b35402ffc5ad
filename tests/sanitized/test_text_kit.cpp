// The text kit on a font whose glyph renders 0 pixels wide but several rows
// tall, under the sanitizers: such a glyph once bound a reference through a
// null pointer. It must draw nothing and only move the pen on.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "kits/alfont.h"
#include "tests/support/game_env.h"

namespace {

const std::string hairline_font = std::string(HOPLAR_TEST_FONTS) + "/hairline.ttf";

// Columns of `bmp` that hold any ink, as a string of '#' and '.'.
std::string inked_columns(BITMAP *bmp) {
  std::string cols;
  for (int x = 0; x < bmp->w; ++x) {
    bool ink = false;
    for (int y = 0; y < bmp->h && !ink; ++y) ink = getpixel(bmp, x, y) != 0;
    cols += ink ? '#' : '.';
  }
  return cols;
}

TEST(TextKitSanitized, AGlyphWithoutWidthDrawsNothingAndAdvancesThePen) {
  testenv::start_allegro();
  ALFONT_FONT *font = alfont_load_font(hairline_font.c_str());
  ASSERT_NE(font, nullptr);
  for (int depth : {32, 8}) {
    for (int size : {1, 2, 20, 40}) {
      SCOPED_TRACE("depth " + std::to_string(depth) + ", size " + std::to_string(size));
      ASSERT_EQ(alfont_set_font_size(font, size), 0);
      BITMAP *bmp = create_bitmap_ex(depth, 200, 60);
      clear_to_color(bmp, 0);
      const int white = makecol_depth(depth, 255, 255, 255);
      alfont_textout_aa_ex(bmp, font, "Hl", 0, 0, white, -1);
      const std::string alone = inked_columns(bmp);
      clear_to_color(bmp, 0);
      alfont_textout_aa_ex(bmp, font, "HlH", 0, 0, white, -1);
      const std::string both = inked_columns(bmp);
      if (size >= 20) {
        // "l" adds no ink of its own; the second square starts one "H" and one
        // "l" advance (0.7 + 0.3 em) from the left, after a 0.1 em bearing.
        EXPECT_EQ(alone.substr(0, size), both.substr(0, size)) << both;
        EXPECT_EQ(alone.find('#', size), std::string::npos) << alone;
        EXPECT_EQ(both.find('#', size), static_cast<size_t>(size + size / 10)) << both;
      }
      EXPECT_EQ(alfont_text_length(font, "HlH"), alfont_text_length(font, "H") * 2 + alfont_text_length(font, "l"));
      destroy_bitmap(bmp);
    }
  }
  alfont_destroy_font(font);
}

}  // namespace
