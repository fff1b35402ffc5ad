// Writes each item of the game's datafile to <out>/<role>.bmp (the roles of
// assets/data_items.h: menu_bg.bmp, results_panel.bmp ...), so screen checks
// of the real game can compare the window with the pictures it should show,
// naming them as the game does. Prints the files' paths in item order.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "assets/data_items.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATAFILE OUTDIR\n", argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 2;
  set_color_depth(32);
  DATAFILE *d = load_datafile(argv[1]);
  if (!d) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  int count = 0;
  while (d[count].type != DAT_END) ++count;
  for (const DataItemRole &r : DATA_ITEM_ROLES) {
    if (r.item >= count || d[r.item].type != DAT_BITMAP) {
      std::fprintf(stderr, "%s: item %d (%s) is not a picture\n", argv[1], r.item, r.role);
      return 1;
    }
    const std::string out = std::string(argv[2]) + "/" + r.role + ".bmp";
    if (save_bitmap(out.c_str(), static_cast<BITMAP *>(d[r.item].dat), nullptr) != 0) return 1;
    std::printf("%s\n", out.c_str());
  }
  return 0;
}
END_OF_MAIN()
