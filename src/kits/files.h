// Small file helpers every part of the game shares: the one bounded reader of
// a file (whole, or piece by piece), and the parts of a path. No Allegro
// here, so the readers built on it can be fuzzed and sanitized alone.
#pragma once

#include <sys/types.h>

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

// The same file read piece by piece, for a reader that stops early (the
// score lists read their first lines only): opened the way read_bounded
// opens it, and never read past `max_bytes`.
class BoundedFile {
 public:
  BoundedFile(const char *path, std::size_t max_bytes);
  ~BoundedFile();
  BoundedFile(const BoundedFile &) = delete;
  BoundedFile &operator=(const BoundedFile &) = delete;

  // Whole when the file could be opened, else Missing or Unreadable.
  FileRead opened() const { return opened_; }
  // The file's own idea of its size (a hint, never trusted as the bound).
  long long size_hint() const { return size_hint_; }
  // Reads up to `n` bytes into `buf`, going on after a signal: the number
  // read, 0 at the end of the file or at the bound, -1 on a read error.
  ssize_t read(char *buf, std::size_t n);
  // A read reached the bound and the file goes on past it.
  bool over() const { return over_; }
  // A read failed.
  bool failed() const { return failed_; }

 private:
  int fd_ = -1;
  FileRead opened_ = FileRead::Unreadable;
  long long size_hint_ = 0;
  std::size_t left_ = 0;
  bool probed_ = false;
  bool over_ = false;
  bool failed_ = false;
};

// The folder of `path`: everything before its last '/', "/" for a file at
// the root, "." for a bare name.
std::string folder_of(const std::string &path);
// The name of `path` in its folder: everything after its last '/'.
std::string base_of(const std::string &path);
// `name` in `folder`.
std::string join_path(const std::string &folder, const std::string &name);
// The file `path` stands for: symbolic links followed, each relative link
// from its own folder (at most 40 of them). The file need not exist.
std::string link_target(const std::string &path);

// Why a file cannot be opened for reading, tried now.
enum class OpenProblem {
  None,          // it opens
  Missing,       // there is no such file (or folder on its way)
  NoPermission,  // permission denied
  TooManyFiles,  // this process, or the system, may open no more files
  Other,
};
OpenProblem open_problem(const char *path);
