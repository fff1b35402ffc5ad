// Small file helpers every part of the game shares: the one bounded reader of
// a file, and the folder of a path. No Allegro here, so the readers built on
// it can be fuzzed and sanitized alone.
#pragma once

#include <cstddef>
#include <string>

enum class FileRead {
  Whole,       // read to its end, at most the bound
  Missing,     // there is no such file
  Unreadable,  // not a regular file, or it cannot be opened
  Failed,      // a read error part way; the bytes before it were kept
  TooLong,     // longer than the bound; the first `max_bytes` bytes were kept
};

// Reads the file at `path` into `bytes`, at most `max_bytes` of it. Only a
// regular file is read, opened without blocking (a named pipe or a device
// costs nothing and never waits) and without becoming a controlling
// terminal; a read interrupted by a signal goes on. The file's own idea of
// its size is not trusted: reading stops at the bound whatever it says.
FileRead read_bounded(const char *path, std::size_t max_bytes, std::string &bytes);

// Opens `path` for reading the way read_bounded does: a regular file only,
// without blocking and without becoming a controlling terminal. Returns the
// descriptor and the file's own idea of its size in `size`, or -1, with
// `missing` set when there is no such file.
int open_regular(const char *path, bool &missing, long long &size);

// The folder of `path`: everything before its last '/', "/" for a file at
// the root, "." for a bare name.
std::string folder_of(const std::string &path);

// Why a file cannot be opened for reading, tried now.
enum class OpenProblem {
  None,          // it opens
  Missing,       // there is no such file (or folder on its way)
  NoPermission,  // permission denied
  TooManyFiles,  // this process, or the system, may open no more files
  Other,
};
OpenProblem open_problem(const char *path);
