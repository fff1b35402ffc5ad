// The floor of the idle measurement: a bare Allegro program with the game's
// input devices that opens a window of the game's size at a given scale and
// only waits 16 ms a frame, drawing nothing, until Esc; or a window of a
// given size (the game full screen on a monitor of that size).
// Usage: hoplar_idle_floor [SCALE | WIDTHxHEIGHT]   (1 to 4, default 1)
#include <allegro.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int FRAME_MS = 16;
constexpr int WIDTH = 800, HEIGHT = 600;

}  // namespace

int main(int argc, char **argv) {
  int w = 0, h = 0;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
    const int s = std::atoi(argv[1]);
    w = WIDTH * s, h = HEIGHT * s;
    if (s < 1 || s > 4) w = 0;
  } else if (argc <= 1) {
    w = WIDTH, h = HEIGHT;
  }
  if (w < 1 || h < 1) {
    std::fprintf(stderr, "usage: hoplar_idle_floor [SCALE 1..4 | WIDTHxHEIGHT]\n");
    return 2;
  }
  if (allegro_init() != 0) return 1;
  install_keyboard();
  install_timer();
  install_mouse();
  set_color_depth(32);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) != 0) {
    std::fprintf(stderr, "cannot open the window: %s\n", allegro_error);
    return 1;
  }
  set_window_title("Hoplar idle floor");
  while (!key[KEY_ESC]) rest(FRAME_MS);
  return 0;
}
END_OF_MAIN()
