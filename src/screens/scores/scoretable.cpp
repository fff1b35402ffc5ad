#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "screens/scores/scores.h"
#include "ground/catalogue.h"

score show1[an];
score insert1, temp;
int ai, j;

namespace {

// Boards whose list the last fileread could not read whole: writing the
// table back would lose what was not read, so filewrite leaves them alone.
bool partly_read[BOARD_COUNT];

}  // namespace

void fileread(int board) {
  for (ai = 0; ai < an; ++ai) show1[ai] = score{};
  const std::string path = score_path(board);
  std::string text;
  const ListRead got = read_list(path.c_str(), text);
  partly_read[board] = got == ListRead::Part;
  if (got == ListRead::Missing) {
    // A board played for the first time gets an empty file. Only a missing
    // file is created: one that exists but cannot be read is left alone.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) close(fd);
    return;
  }
  // Every line counts as one of the an lines read, a blank one too; a line
  // without a readable time holds no result and fills no entry, so the
  // filled entries stand together from index 0.
  score lines[an];
  const int n = read_score_lines(text, lines, an);
  int filled = 0;
  for (ai = 0; ai < n; ++ai)
    if (lines[ai].time != 0) show1[filled++] = lines[ai];
}

void filewrite(int board) {
  if (partly_read[board]) return;
  std::string text;
  for (ai = 0; ai < an; ++ai)
    if (show1[ai].time != 0) text += score_line(show1[ai]);
  replace_list(score_path(board).c_str(), text);  // on failure the old list stays
}
