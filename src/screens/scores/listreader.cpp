// Reading a high-score list's first lines from disk.
#include "screens/scores/listreader.h"

#include <cstdio>

#include "kits/files.h"

namespace {

// The line reader reads a FILE: this one reads the bounded file, and ends
// at its end or at the bound.
ssize_t read_bounded_file(void *file, char *buf, std::size_t size) {
  return static_cast<BoundedFile *>(file)->read(buf, size);
}

}  // namespace

ListRead read_list(const char *path, ScoreEntry *lines, int max, int &count) {
  count = 0;
  BoundedFile file(path, SCORE_SCAN_MAX);
  if (file.opened() == FileRead::Missing) return ListRead::Missing;
  if (file.opened() != FileRead::Whole) return ListRead::Unreadable;
  FILE *in = fopencookie(&file, "r", cookie_io_functions_t{read_bounded_file, nullptr, nullptr, nullptr});
  if (!in) return ListRead::Unreadable;
  while (count < max && read_score_line(in, lines[count])) ++count;
  const bool failed = ferror(in) != 0;
  fclose(in);
  return failed || file.over() || file.failed() ? ListRead::Unreadable : ListRead::Read;
}
