// hoplar_gen <game dir>: makes every picture, sound, layout, font and the
// datafile of the game under <game dir>/images and <game dir>/sounds.
#include <allegro.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/gen/art.h"
#include "tools/gen/gifout.h"
#include "tools/gen/layouts.h"

namespace {

void make_dir(const std::string &d) {
  if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("cannot create " + d);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game dir>\n", argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "cannot start Allegro\n");
    return 1;
  }
  set_color_depth(32);
  try {
    std::string root = argv[1];
    make_dir(root);
    make_dir(root + "/images");
    make_dir(root + "/sounds");
    gen::write_layouts(root + "/images");
  } catch (const std::exception &e) {
    std::fprintf(stderr, "hoplar_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
END_OF_MAIN()
