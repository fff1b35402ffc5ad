// Start-up, the clock counters and the ways the program ends.
#include <allegro.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kits/alfont.h"
#include "presentation/intro.h"
#include "shell/globals.h"
#include "shell/options.h"
#include "shell/resources.h"
#include "shell/scale.h"
#include "shell/screens.h"
#include "shell/seam.h"

namespace {

// install_int takes milliseconds, so inc_xx runs once a second.
constexpr int SECOND_MS = 1000;
// 60 seconds of the library's 1,193,181 Hz timer.
constexpr long MINUTE_TICKS = 71590860;

const char *const WINDOW_TITLE = " Velm Game - Hoplar Game";

}  // namespace

// Called from the timer, so END_OF_FUNCTION here and LOCK_FUNCTION in main lock its code and data.
void inc_xx() { x++; }
END_OF_FUNCTION(inc_xx)

void inc_yy() { y++; }
END_OF_FUNCTION(inc_yy)

void set_timer() {
  install_int(inc_xx, SECOND_MS);
  // install_int_ex counts hardware ticks, so inc_yy runs once a minute.
  install_int_ex(inc_yy, MINUTE_TICKS);
}

namespace {

// One message naming every game file that is missing or damaged.
void report_missing(const std::vector<std::string> &missing) {
  std::string text = "Hoplar cannot start: these game files are missing or damaged:\n";
  for (const std::string &f : missing) text += "  " + f + "\n";
  text += "Run the game from its game folder, or reinstall it.\n";
  std::fputs(text.c_str(), stderr);
  allegro_message("%s", text.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  const Options options = parse_options(argc, argv);
  if (allegro_init() != 0) return 1;
  alfont_init();

  install_keyboard();
  install_timer();
  install_mouse();
  // Failing sound is not fatal: it is reported, then installed with no drivers.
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

  myfont = alfont_load_font(MAIN_FONT_FILE);
  alfont_set_font_size(myfont, 25);

  // The handlers are locked before set_timer starts calling them.
  LOCK_FUNCTION(inc_xx);
  LOCK_FUNCTION(inc_yy);
  set_timer();
  load();
  load_data();

  // Every missing file is gathered first, so one message names them all.
  std::vector<std::string> missing = missing_resources();
  for (const std::string &f : load_intro()) missing.push_back(f);
  if (!missing.empty()) {
    report_missing(missing);
    return 1;
  }

  try {
    show_intro();
    // A WindowClosed that escapes the screens ends the program with status 0.
    return run_screens(Next::menu());
  } catch (const WindowClosed &) {
    return 0;
  }
}
END_OF_MAIN()
