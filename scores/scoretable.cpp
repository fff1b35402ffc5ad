#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "scores/scores.h"
#include "shell/catalogue.h"

score show1[an];
score insert1, temp;
int ai, j;
FILE *fp;

void fileread(int board) {
  for (ai = 0; ai < an; ++ai) show1[ai] = score{};
  const std::string where = score_path(board);
  const char *path = where.c_str();
  fp = std::fopen(path, "r");
  if (!fp) {
    // A board played for the first time gets an empty file. Only a missing
    // file is created: one that exists but cannot be read is left alone.
    if (errno == ENOENT) {
      const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd >= 0) close(fd);
    }
    return;
  }
  // Every line counts as one of the an lines read, a blank one too; a line
  // without a readable time holds no result and fills no entry, so the
  // filled entries stand together from index 0.
  int filled = 0;
  for (ai = 0; ai < an; ++ai) {
    if (!read_score_line(fp, show1[filled])) break;
    if (show1[filled].time != 0)
      ++filled;
    else
      show1[filled] = score{};
  }
  std::fclose(fp);
  fp = nullptr;
}

void filewrite(int board) {
  const std::string where = score_path(board);
  const char *path = where.c_str();
  // A list that exists but cannot be read was never loaded: keep it rather
  // than replace it with what the table holds.
  if (access(path, F_OK) == 0 && access(path, R_OK) != 0) return;
  std::string tmp;
  fp = open_replacement(path, tmp);
  if (!fp) return;  // e.g. no txtfiles folder: the old file stays
  for (ai = 0; ai < an; ++ai)
    if (show1[ai].time != 0) write_score_line(fp, show1[ai]);
  commit_replacement(fp, tmp, path);
  fp = nullptr;
}
