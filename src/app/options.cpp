// Reading the command line into the game's options, and the texts of --help and --version.
#include "app/options.h"

#include <cstring>

namespace {

// "1".."4" and nothing else.
int scale_value(const char *text) {
  // One character from '1' to '0'+MAX_SCALE. With a MAX_SCALE of 4, "3" gives 3, while "5", "10"
  // and "auto" give 0.
  if (!text || std::strlen(text) != 1 || text[0] < '1' || text[0] > '0' + MAX_SCALE) return 0;
  return text[0] - '0';
}

}  // namespace

// Each pair of opposite flags sets one and clears the other, so the last one given wins. For
// example, "--window --fullscreen" leaves only full_screen set.
Options parse_options(int argc, const char *const *argv, bool *bad_scale) {
  Options o;
  if (bad_scale) *bad_scale = false;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      o.version = true;
    } else if (std::strcmp(a, "--scale") == 0 || std::strncmp(a, "--scale=", 8) == 0) {
      // a[7] is '=' only for "--scale=N". "--scale N" uses up the next argument, and a trailing
      // "--scale" gets nullptr.
      const char *value = a[7] == '=' ? a + 8 : (i + 1 < argc ? argv[++i] : nullptr);
      const int s = scale_value(value);
      // Set again on every --scale, so "--scale auto --scale 2" ends with scale_auto false and
      // scale 2.
      o.scale_auto = value && std::strcmp(value, "auto") == 0;
      // "auto" gives s == 0 but is a request, not an error. An empty, missing or out-of-range
      // value is flagged.
      if (s == 0 && !o.scale_auto && bad_scale) *bad_scale = true;
      // 0 means no scale was chosen here; ChoicesKept::choose then keeps the saved one unless
      // scale_auto is set.
      o.scale = s;
    } else if (std::strcmp(a, "--fullscreen") == 0) {
      // The comma operator makes both assignments.
      o.full_screen = true, o.window = false;
    } else if (std::strcmp(a, "--window") == 0) {
      o.window = true, o.full_screen = false;
    } else if (std::strcmp(a, "--whole-steps") == 0) {
      o.whole_steps = true, o.smooth = false;
    } else if (std::strcmp(a, "--smooth") == 0) {
      o.smooth = true, o.whole_steps = false;
    } else if (std::strcmp(a, "--mute") == 0) {
      o.mute = true, o.sound = false;
    } else if (std::strcmp(a, "--sound") == 0) {
      o.sound = true, o.mute = false;
    }
  }
  return o;
}

// Describes the options parsed above and the game's keys. A flag added to parse_options belongs in
// this text too.
const char *usage_text() {
  return "Usage: hoplar [--fullscreen | --window] [--scale N] [--smooth | --whole-steps]\n"
         "              [--mute | --sound]\n"
         "Hoplar, a peg-solitaire game: jump the pegs until one is left.\n"
         "\n"
         "  --fullscreen  start full screen; remembered for the next start\n"
         "  --window      start in a window; remembered for the next start\n"
         "  --scale N     window scale 1 to 4, remembered; by default (or --scale auto)\n"
         "                the largest that fits the monitor\n"
         "  --smooth      full screen or maximised, the picture fills the screen's height\n"
         "                (or width), enlarged smoothly; the default; remembered\n"
         "  --whole-steps full screen or maximised, the picture grows by whole steps\n"
         "                only, every pixel crisp, the rest of the screen a margin;\n"
         "                remembered\n"
         "  --mute        start without sound; remembered (M switches it on every\n"
         "                screen but the name entry)\n"
         "  --sound       start with sound; remembered\n"
         "  --help        show this help and end\n"
         "  --version     show the version and end\n"
         "\n"
         "Other arguments are ignored. The game is played with the mouse or the keys\n"
         "below; a button acts when it is let go. Esc leads back to the main menu when\n"
         "it is let go, and from the main menu ends the game.\n"
         "\n"
         "Keys, for a game without the mouse:\n"
         "  Tab, Shift+Tab   the next or previous place of the screen\n"
         "  arrow keys       move the focus; on a board, the cell cursor\n"
         "  Return, space    do what a click on the focused place does\n"
         "  Up, Down, PgUp, PgDn   in the high scores, the board before or after\n"
         "  F1               in the main menu, the instructions\n"
         "  F11              full screen on and off, on every screen\n"
         "  F10              whole steps only (crisp pixels) or a picture that fills\n"
         "                   the screen, on every screen; remembered\n"
         "  M                sound off or on, on every screen but the name entry;\n"
         "                   remembered\n"
         "\n"
         "On a board (or its UNDO and HINT buttons):\n"
         "  drag a peg          onto the hole it jumps to: the same as two clicks\n"
         "  Backspace, Ctrl+Z   take back the last jump, one jump at a time\n"
         "  Ctrl+Y, Ctrl+Shift+Z   make again the jump last taken back\n"
         "  H                   a hint: the peg and the hole of a jump that still wins;\n"
         "                      a game played with hints is not ranked\n"
         "  P                   pause (the clock stops, the board is hidden) and play\n"
         "                      on; the game pauses by itself when its window loses\n"
         "                      the focus\n";
}

// HOPLAR_VERSION must be a string literal defined at build time; adjacent literals join into one.
const char *version_text() { return "Hoplar " HOPLAR_VERSION "\n"; }
