// Reading and writing the player's window and sound choices.
#include "desktop/settings.h"

#include <string>

#include "desktop/paths.h"
#include "kits/files.h"
#include "kits/safewrite.h"
#include "kits/writer.h"

namespace {

// Added to XDG_CONFIG_HOME, or to HOME followed by "/.config".
const char *const SETTINGS_SUBPATH = "/hoplar/hoplar.conf";
const char *const FULL_SCREEN_NAME = "fullscreen";
const char *const SCALE_NAME = "scale";
const char *const WHOLE_STEPS_NAME = "wholesteps";
const char *const SOUND_NAME = "sound";
// A settings file is a few lines: anything longer is read no further.
constexpr size_t MAX_READ = 16 * 1024;

std::string trimmed(const std::string &text) {
  const char *blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  // A line of nothing but blanks trims to empty.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string settings_file(const std::string &xdg_config_home, const std::string &home) {
  if (!xdg_config_home.empty() && xdg_config_home[0] == '/') return xdg_config_home + SETTINGS_SUBPATH;
  // Uses HOME from the environment only, with no password database: HOME=/home/p gives
  // /home/p/.config/hoplar/hoplar.conf.
  if (!home.empty() && home[0] == '/') return home + "/.config" + SETTINGS_SUBPATH;
  return "";
}

std::string settings_file() { return settings_file(environment_value("XDG_CONFIG_HOME"), environment_value("HOME")); }

Settings parse_settings(const std::string &text, int max_scale) {
  Settings found;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(text.substr(at, end - at));
    // Moves past the newline; on a last line without one, `at` goes past the end and the loop
    // stops.
    at = end + 1;
    const size_t eq = line.find('=');
    // Blank lines, comments and lines with no '=' are skipped.
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string name = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
    if (name == FULL_SCREEN_NAME || name == WHOLE_STEPS_NAME) {
      bool &choice = name == FULL_SCREEN_NAME ? found.full_screen : found.whole_steps;
      // A value that matches neither list leaves the choice as it was, and a later line overrides
      // an earlier one.
      if (value == "yes" || value == "true" || value == "1") choice = true;
      if (value == "no" || value == "false" || value == "0") choice = false;
    } else if (name == SOUND_NAME) {
      if (value == "off" || value == "no" || value == "0") found.muted = true;
      if (value == "on" || value == "yes" || value == "1") found.muted = false;
    } else if (name == SCALE_NAME) {
      if (value == "auto") found.scale = 0;
      // Only one digit from 1 to max_scale counts: with max_scale 4, "3" gives 3, while "5" and
      // "10" are ignored.
      if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + max_scale) found.scale = value[0] - '0';
    }
  }
  return found;
}

std::string settings_text(const Settings &chosen) {
  // Written in the form parse_settings reads back to the same settings; a scale of 0 is written as
  // "auto".
  return std::string("# Hoplar's window, as last chosen. The game rewrites this file.\n") + FULL_SCREEN_NAME + "=" +
         (chosen.full_screen ? "yes" : "no") + "\n" + SCALE_NAME + "=" +
         (chosen.scale ? std::to_string(chosen.scale) : "auto") + "\n" + WHOLE_STEPS_NAME + "=" +
         (chosen.whole_steps ? "yes" : "no") + "\n" + SOUND_NAME + "=" + (chosen.muted ? "off" : "on") + "\n";
}

Settings read_settings(const std::string &path, int max_scale) {
  if (path.empty()) return Settings{};
  // A file cut at the bound gives what its first lines say.
  std::string text;
  read_bounded(path.c_str(), MAX_READ, text);
  return parse_settings(text, max_scale);
}

bool write_settings(const std::string &path, const Settings &chosen) {
  if (path.empty()) return false;
  const size_t slash = path.rfind('/');
  // A path with no '/' is refused, and one whose only slash is the first character makes no
  // folder.
  if (slash == std::string::npos || (slash > 0 && !make_folders(path.substr(0, slash)))) return false;
  return replace_file(path.c_str(), settings_text(chosen)) == WriteFault::None;
}

void write_settings_later(const std::string &path, const Settings &chosen) {
  if (path.empty()) return;
  // The path and settings are captured by value so the write can run after the caller's copies are
  // gone; the lambda ignores its bool and always ends as Done.
  const auto write = [path, chosen](bool) {
    write_settings(path, chosen);
    return WriteStep::Done;
  };
  // When queue_write refuses the job, the file is written at once on this thread.
  if (!queue_write(path, write, true)) write_settings(path, chosen);
}
