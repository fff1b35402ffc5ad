// The player's window and sound choices, kept for the next start in
// ${XDG_CONFIG_HOME:-$HOME/.config}/hoplar/hoplar.conf: full screen or a
// window, a scale asked for on the command line, whole steps only (crisp
// pixels) or a picture that fills a larger window, and sound on or off. The file is small
// "name=value" lines; a hand-edited or damaged one gives what it can and
// the defaults for the rest.
#pragma once

#include <string>

struct Settings {
  bool full_screen = false;
  int scale = 0;  // 1 to MAX_SCALE as asked with --scale; 0: the game chooses
  bool whole_steps = false;  // a larger window enlarges by whole steps only
  bool muted = false;        // the game plays no sound
  bool operator==(const Settings &o) const {
    return full_screen == o.full_screen && scale == o.scale && whole_steps == o.whole_steps && muted == o.muted;
  }
};

// The settings file for this environment ("" when there is no home for it):
// a relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
std::string settings_file(const std::string &xdg_config_home, const std::string &home);
// ... for this process.
std::string settings_file();

// The settings a file's text gives; lines that make no sense are skipped.
Settings parse_settings(const std::string &text, int max_scale);
// The text written for them.
std::string settings_text(const Settings &chosen);

// Read from PATH: the defaults when it is missing, unreadable or a folder.
Settings read_settings(const std::string &path, int max_scale);
// Written whole to a new file beside PATH, then renamed over it, so a crash
// or a full disk never leaves half a file; its folder is made when missing.
// False (PATH untouched) when it cannot be written.
bool write_settings(const std::string &path, const Settings &chosen);
// The same by the writer's thread (kits/writer.h), after the writes of the
// file given before; one given meanwhile and not started yet is dropped, as
// this one writes the file whole. Written at once where the system gives
// the writer no thread.
void write_settings_later(const std::string &path, const Settings &chosen);
