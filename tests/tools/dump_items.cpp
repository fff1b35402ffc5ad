// Writes each bitmap item of a datafile to <out>/item<N>.bmp, so screen checks
// of the real game can compare the window with the pictures it should show.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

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
  for (int n = 0; d[n].type != DAT_END; ++n) {
    if (d[n].type != DAT_BITMAP) continue;
    std::string out = std::string(argv[2]) + "/item" + std::to_string(n) + ".bmp";
    if (save_bitmap(out.c_str(), static_cast<BITMAP *>(d[n].dat), nullptr) != 0) return 1;
  }
  return 0;
}
END_OF_MAIN()
