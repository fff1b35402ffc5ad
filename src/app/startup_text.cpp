// The words start-up says when it cannot go on: files missing or damaged, the library or the memory failing.
#include "app/startup_text.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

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

LibraryFailure look_at_library_failure(const std::string &library_error) {
  LibraryFailure failure;
  failure.library_error = library_error;
  // The library needs a few files at once (the display's socket, its
  // input devices): two opens show whether any are left.
  const int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int first_err = errno;
  const int second = first >= 0 ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  const int err = first < 0 ? first_err : errno;
  if (second < 0 && (err == EMFILE || err == ENFILE)) {
    failure.out_of_files = true;
    failure.system_out_of_files = err == ENFILE;
  }
  if (second >= 0) close(second);
  if (first >= 0) close(first);
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    failure.open_file_limit = static_cast<long>(limit.rlim_cur);
  return failure;
}

std::string library_failure_text(const LibraryFailure &failure) {
  std::string text = "Hoplar cannot start the Allegro library: ";
  if (failure.out_of_files) {
    if (failure.system_out_of_files) {
      text += "the system may open no more files (too many open files in the system).\n"
              "Close some programs, and start it again.\n";
      return text;
    }
    text += "it may open no more files (too many open files";
    if (failure.open_file_limit >= 0) text += "; its limit is " + std::to_string(failure.open_file_limit);
    text += ").\nRaise the limit of open files (ulimit -n) or close some programs, and start it again.\n";
    return text;
  }
  if (!failure.display_problem.empty())
    return text + "there is no connection to the graphical display.\n" + failure.display_problem + "\n";
  if (!failure.library_error.empty()) return text + failure.library_error + "\n";
  return text + "the library gave no reason.\n";
}

std::string out_of_memory_text() {
  std::string text = "Hoplar cannot go on: the system gives it no more memory";
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    text += " (its memory is limited to " + std::to_string(limit.rlim_cur / (1024 * 1024)) + " MB: ulimit -v)";
  return text + ".\nClose some programs, or raise the limit, and start it again.\n";
}
