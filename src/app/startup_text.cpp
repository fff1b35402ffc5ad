#include "app/startup_text.h"

#include <unistd.h>

#include "kits/files.h"

namespace {

// What a game file that is a link points to, when that is missing (an
// installed game's fonts are links to the system's), or empty.
std::string missing_target(const std::string &file) {
  char target[4096];
  const ssize_t n = readlink(file.c_str(), target, sizeof target - 1);
  if (n <= 0 || access(file.c_str(), F_OK) == 0) return "";
  return std::string(target, static_cast<size_t>(n));
}

}  // namespace

std::string startup_failure_text(const std::vector<std::string> &unloaded) {
  std::vector<std::string> damaged, denied;
  bool too_many = false;
  for (const std::string &f : unloaded) {
    switch (open_problem(f.c_str())) {
      case OpenProblem::TooManyFiles: too_many = true; break;
      case OpenProblem::NoPermission: denied.push_back(f); break;
      default: damaged.push_back(f); break;
    }
  }
  // With no file handle left, every file looks unreadable: that one cause is
  // the whole story.
  if (too_many)
    return "Hoplar cannot start: it may open no more files (too many open files).\n"
           "Raise the limit of open files (ulimit -n) or close some programs, and start it again.\n";
  std::string text;
  if (!denied.empty()) {
    text += "Hoplar cannot start: it may not read these game files (permission denied):\n";
    for (const std::string &f : denied) text += "  " + f + "\n";
    text += "Make them readable for your user, or reinstall the game.\n";
  }
  if (!damaged.empty()) {
    text += text.empty() ? "Hoplar cannot start: " : "And ";
    text += "these game files are missing or damaged:\n";
    for (const std::string &f : damaged) {
      const std::string target = missing_target(f);
      text += "  " + f + (target.empty() ? "" : " (a link to " + target + ", which is missing)") + "\n";
    }
    text += "Run the game from its game folder, or reinstall it.\n";
  }
  return text;
}
