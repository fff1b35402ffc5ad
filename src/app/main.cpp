// Start-up, the clock counters and the ways the program ends.
#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kits/alfont.h"
#include "screens/presentation/intro.h"
#include "ground/clock.h"
#include "desktop/desktop.h"
#include "ground/globals.h"
#include "app/options.h"
#include "desktop/paths.h"
#include "ground/resources.h"
#include "ground/scale.h"
#include "app/dispatch.h"
#include "ground/seam.h"

namespace {

constexpr int SECOND_MS = 1000;

const char *const WINDOW_TITLE = " Velm Game - Hoplar Game";

}  // namespace

// One timer for the clock: the minutes follow the seconds (ground/clock.h).
void set_timer() { install_int(inc_xx, SECOND_MS); }

namespace {

// What a game file that is a link points to, when that is missing (an
// installed game's fonts are links to the system's), or empty.
std::string missing_target(const std::string &file) {
  char target[4096];
  const ssize_t n = readlink(file.c_str(), target, sizeof target - 1);
  if (n <= 0 || access(file.c_str(), F_OK) == 0) return "";
  return std::string(target, static_cast<size_t>(n));
}

// One message naming every game file that is missing or damaged.
void report_missing(const std::vector<std::string> &missing) {
  std::string text = "Hoplar cannot start: these game files are missing or damaged:\n";
  for (const std::string &f : missing) {
    const std::string target = missing_target(f);
    text += "  " + f + (target.empty() ? "" : " (a link to " + target + ", which is missing)") + "\n";
  }
  text += "Run the game from its game folder, or reinstall it.\n";
  std::fputs(text.c_str(), stderr);
  allegro_message("%s", text.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  bool bad_scale = false;
  const Options options = parse_options(argc, argv, &bad_scale);
  if (options.help || options.version) {
    std::fputs(options.help ? usage_text() : version_text(), stdout);
    return 0;
  }
  const std::string no_display = missing_display();
  if (!no_display.empty()) {
    std::fprintf(stderr, "%s\n", no_display.c_str());
    return 1;
  }
  if (bad_scale)
    std::fprintf(stderr, "Hoplar: --scale takes a whole number from 1 to %d; the scale that fits the desktop is used.\n",
                 MAX_SCALE);
  settle_game_files();
  name_window();
  if (!retried([] { return allegro_init() == 0; })) {
    std::fprintf(stderr, "Hoplar cannot start the Allegro library: %s\n", allegro_error);
    return 1;
  }
  alfont_init();

  install_keyboard();
  install_timer();
  install_mouse();
  quiet_sound_library();
  if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0) {
    allegro_message("Error initialising sound\n%s\n", allegro_error);
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
  }

  set_color_depth(32);
  if (open_scaled_window(options.scale) == 0) {
    std::fprintf(stderr, "Hoplar cannot open its 800x600 window: %s\n", allegro_error);
    allegro_message("Hoplar cannot open its 800x600 window:\n%s\n", allegro_error);
    return 1;
  }
  set_window_title(WINDOW_TITLE);
  set_close_button_callback(request_close);
  dress_window();
  end_on_signals();

  myfont = alfont_load_font(MAIN_FONT_FILE);
  alfont_set_font_size(myfont, 25);

  LOCK_FUNCTION(inc_xx);
  LOCK_FUNCTION(inc_yy);
  set_timer();
  load();
  load_data();

  std::vector<std::string> missing = missing_resources();
  for (const std::string &f : load_intro()) missing.push_back(f);
  if (!missing.empty()) {
    report_missing(missing);
    return 1;
  }

  try {
    show_intro();
    return run_screens(Next::menu());
  } catch (const WindowClosed &) {
    return status_after_close();
  }
}
END_OF_MAIN()
