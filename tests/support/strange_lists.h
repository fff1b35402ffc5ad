// Score lists that are no small plain file, made in place of a board's list:
// the reader must neither block on them nor read them for long.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testenv {

struct StrangeList {
  const char *what;
  bool (*make)(const char *path);
};

inline bool make_sparse(const char *path, const char *start, off_t size) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string s(start);
  const bool ok = write(fd, s.data(), s.size()) == static_cast<ssize_t>(s.size()) && ftruncate(fd, size) == 0;
  return close(fd) == 0 && ok;
}

inline const std::vector<StrangeList> &strange_lists() {
  static const std::vector<StrangeList> lists = {
      {"a named pipe", [](const char *p) { return mkfifo(p, 0644) == 0; }},
      {"a link to /dev/zero", [](const char *p) { return symlink("/dev/zero", p) == 0; }},
      {"a sparse file of a gigabyte", [](const char *p) { return make_sparse(p, "", off_t(1) << 30); }},
      {"a first line of 100 MB", [](const char *p) { return make_sparse(p, "LONG\t1\t5", off_t(100) << 20); }},
  };
  return lists;
}

// What a strange list is on disk, to tell that nothing replaced it.
inline std::string file_kind(const char *path) {
  struct stat st;
  if (lstat(path, &st) != 0) return "missing";
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISLNK(st.st_mode)) return "link";
  return "file of " + std::to_string(st.st_size) + " bytes";
}

}  // namespace testenv
