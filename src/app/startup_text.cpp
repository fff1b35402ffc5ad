#include "app/startup_text.h"

#include "kits/files.h"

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
    for (const std::string &f : damaged) text += "  " + f + "\n";
    text += "Run the game from its game folder, or reinstall it.\n";
  }
  return text;
}
