// The message start-up gives when game files could not be loaded: the real
// cause when it is not damage (no more files may be opened, permission
// denied), else the files missing or damaged; and the message when the
// Allegro library itself would not start.
#pragma once

#include <string>
#include <vector>

std::string startup_failure_text(const std::vector<std::string> &unloaded);

// What is known when the Allegro library would not start: its own word for
// it (often empty), and the likely causes looked at just after.
struct LibraryFailure {
  std::string library_error;  // allegro_error
  bool out_of_files = false;  // no file may be opened now (EMFILE or ENFILE)
  bool system_out_of_files = false;  // the system's table is full (ENFILE)
  long open_file_limit = -1;  // the process's limit (getrlimit), -1 unknown
  std::string display_problem;  // why the display cannot be reached, or ""
};

// Looks at the causes now: whether a file can be opened, and the limit.
// The display is looked at by the caller (it needs the X library).
LibraryFailure look_at_library_failure(const std::string &library_error);

// The message for it: the real cause first, the library's own words when
// it gave some.
std::string library_failure_text(const LibraryFailure &failure);

// The message when the system gives the game no more memory: the cause, and
// the limit set on the process when there is one (ulimit -v).
std::string out_of_memory_text();
