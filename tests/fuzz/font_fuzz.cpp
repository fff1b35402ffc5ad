// The text kit on any font the fuzzer can make: load it, set a few sizes and
// draw into small bitmaps of several depths, as the screens do. The font is
// written to a file of this process, since the kit loads fonts by path.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kits/alfont.h"

namespace {

// A size the screens use and two tiny ones, where glyphs thin down to
// nothing (larger sizes only cost time per input).
const int sizes[] = {1, 3, 25};
// Depths of the bitmaps drawn into: 32 takes the kit's direct path, 8 its
// general one.
const int depths[] = {32, 8};
const char *const texts[] = {"Hoplar", "0123456789:", "Wj\xe9\xff ~\x01\t"};

std::string font_path;
BITMAP *targets[sizeof depths / sizeof depths[0]];

void start() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) std::abort();
  set_color_depth(32);
  if (alfont_init() != 0) std::abort();
  font_path = "/tmp/hoplar-font-fuzz-" + std::to_string(getpid()) + ".ttf";
  for (size_t i = 0; i < sizeof depths / sizeof depths[0]; ++i) {
    targets[i] = create_bitmap_ex(depths[i], 48, 24);
    if (!targets[i]) std::abort();
    // A clip that leaves out the border, as sub-bitmaps and clipped screens do.
    set_clip_rect(targets[i], 2, 2, 45, 21);
  }
  std::atexit([] { std::remove(font_path.c_str()); });
}

bool write_font(const uint8_t *data, size_t size) {
  FILE *f = std::fopen(font_path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = false;
  if (!started) {
    start();
    started = true;
  }
  if (!write_font(data, size)) return 0;
  ALFONT_FONT *loaded = alfont_load_font(font_path.c_str());
  if (!loaded) return 0;
  for (int h : sizes) {
    alfont_set_font_size(loaded, h);
    alfont_text_height(loaded);
    for (const char *text : texts) {
      alfont_text_length(loaded, text);
      for (BITMAP *target : targets) {
        alfont_textout_aa_ex(target, loaded, text, -3, 4, makecol_depth(bitmap_color_depth(target), 250, 240, 10), -1);
        alfont_textprintf_aa_ex(target, loaded, 10, -5, 0, 7, "%s%d", text, h);
      }
    }
  }
  alfont_destroy_font(loaded);
  return 0;
}
