// Start-up, the clock counters and the ways the program ends.
#include <allegro.h>

#include <algorithm>
#include <exception>
#include <new>
#include <cstdio>
#include <string>
#include <vector>

#include "kits/alfont.h"
#include "screens/presentation/intro.h"
#include "screens/play/clock.h"
#include "desktop/closing.h"
#include "desktop/desktop.h"
#include "assets/resources.h"
#include "app/options.h"
#include "app/startup_text.h"
#include "app/title.h"
#include "desktop/monitors.h"
#include "desktop/paths.h"
#include "desktop/settings.h"
#include "display/scale.h"
#include "app/dispatch.h"
#include "display/seam.h"
#include "display/window.h"
#include "screenkit/frame.h"
#include "kits/writer.h"

namespace {

// One message naming every game file that could not be loaded, and why.
void report_missing(const std::vector<std::string> &missing) {
  const std::string text = startup_failure_text(missing);
  std::fputs(text.c_str(), stderr);
  allegro_message("%s", text.c_str());
}

// The window and sound choices as the player last made them, kept for the
// next start: each change the player makes is written beside the frames.
class ChoicesKept {
 public:
  // The saved choices, with those of this command line, which are saved.
  Settings choose(const Options &options) {
    path_ = settings_file();
    const Settings saved = read_settings(path_, MAX_SCALE);
    Settings chosen = saved;
    if (options.scale) chosen.scale = options.scale;
    if (options.scale_auto) chosen.scale = 0;
    if (options.full_screen) chosen.full_screen = true;
    if (options.window) chosen.full_screen = false;
    if (options.whole_steps) chosen.whole_steps = true;
    if (options.smooth) chosen.whole_steps = false;
    if (options.mute) chosen.muted = true;
    if (options.sound) chosen.muted = false;
    if (!(chosen == saved)) write_settings_later(path_, chosen);
    remembered_ = chosen;
    return chosen;
  }

  // The game went full screen by itself (a small monitor): that is no choice.
  void full_screen_by_itself() { by_itself_ = true; }

  void full_screen(bool on) {
    if (by_itself_ && on) {
      by_itself_ = false;
      return;
    }
    by_itself_ = false;
    if (remembered_.full_screen == on) return;
    remembered_.full_screen = on;
    write_settings_later(path_, remembered_);
  }

  void whole_steps(bool on) {
    if (remembered_.whole_steps == on) return;
    remembered_.whole_steps = on;
    write_settings_later(path_, remembered_);
  }

  void muted(bool on) {
    if (remembered_.muted == on) return;
    remembered_.muted = on;
    write_settings_later(path_, remembered_);
  }

 private:
  Settings remembered_;
  std::string path_;
  bool by_itself_ = false;
};

// The game from its start to its end; what it cannot go on without (no
// memory) is thrown.
int play(int argc, char **argv, ChoicesKept &choices) {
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
  // The display's state and the focus mark, for as long as the window.
  FrameRun run;
  if (bad_scale)
    std::fprintf(stderr, "Hoplar: --scale takes a whole number from 1 to %d; the scale that fits the desktop is used.\n",
                 MAX_SCALE);
  const std::string score_folder = settle_game_files();
  const Settings settings = choices.choose(options);
  const Desktop desktop = look_at_desktop();
  const Monitor &monitor = desktop.start;
  // The largest window the desktop can hold: maximised or full screen.
  int largest_w = FRAME_W, largest_h = FRAME_H;
  largest_monitor(desktop.monitors, FRAME_W, FRAME_H, &largest_w, &largest_h);
  name_window();
  if (!retried([] { return allegro_init() == 0; })) {
    // The library often says nothing of why: the cause is looked for.
    LibraryFailure failure = look_at_library_failure(allegro_error);
    if (!failure.out_of_files) failure.display_problem = missing_display();
    std::fputs(library_failure_text(failure).c_str(), stderr);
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

  run.sound.mute(settings.muted);
  run.sound.on_change([&choices](bool muted) { choices.muted(muted); });

  set_color_depth(32);
  use_whole_steps(run.display, settings.whole_steps);
  const int scale = open_scaled_window(run.display.view, settings.scale, monitor.w, monitor.h);
  if (scale == 0) {
    done_looking_at_desktop();
    std::fprintf(stderr, "Hoplar cannot open its 800x600 window: %s\n", allegro_error);
    allegro_message("Hoplar cannot open its 800x600 window:\n%s\n", allegro_error);
    return 1;
  }
  done_looking_at_desktop();
  set_window_title(WINDOW_TITLE);
  name_window_for_manager(WINDOW_TITLE);
  place_window(monitor, FRAME_W * scale, FRAME_H * scale, monitor.w > 0 ? std::min(FRAME_W, monitor.w) : FRAME_W,
               monitor.h > 0 ? std::min(FRAME_H, monitor.h) : FRAME_H, std::max(largest_w, FRAME_W * scale),
               std::max(largest_h, FRAME_H * scale));
  set_close_button_callback(request_close);
  dress_window();
  end_on_signals();
  listen_to_player();
  on_full_screen_change(run.display, [&choices](bool on) { choices.full_screen(on); });
  on_whole_steps_change(run.display, [&choices](bool on) { choices.whole_steps(on); });
  // A monitor too small for the window and its frame shows the whole
  // picture full screen.
  if (!settings.full_screen && too_small_for_window(monitor.w, monitor.h)) {
    choices.full_screen_by_itself();
    go_full_screen(run.display, true);
  } else if (settings.full_screen) {
    go_full_screen(run.display, true);
  }

  load_main_font();
  start_clock_timer();
  load_sprites();
  load_datafile_items();

  std::vector<std::string> missing = missing_resources();
  for (const std::string &f : load_intro()) missing.push_back(f);
  if (!missing.empty()) {
    report_missing(missing);
    return 1;
  }

  int status = 0;
  try {
    run_intro(run);
    free_intro();  // nothing shows it again
    status = run_screens(run, Next::main_menu(), score_folder);
  } catch (const WindowClosed &) {
    take_window_away();
    status = status_after_close();
  }
  // The window is gone; the files still being written are not cut short.
  finish_writes();
  return status;
}

// The game cannot go on: said in its own words, on standard error and in a
// message box (a signal still ends the game while it waits for the player);
// then the window goes, and what is being written is finished.
int cannot_go_on(const std::string &text) {
  std::fputs(text.c_str(), stderr);
  if (system_driver) allegro_message("%s", text.c_str());
  take_window_away();
  finish_writes();
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  // Outlives the game: the window tells it of changes until the very end.
  ChoicesKept choices;
  try {
    return play(argc, argv, choices);
  } catch (const std::bad_alloc &) {
    return cannot_go_on(out_of_memory_text());
  } catch (const std::exception &e) {
    return cannot_go_on(std::string("Hoplar cannot go on: ") + e.what() + "\n");
  }
}
END_OF_MAIN()
