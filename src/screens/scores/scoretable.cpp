#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "screens/scores/scores.h"
#include "ground/catalogue.h"

ScoreEntry show1[SCORE_LIST_LENGTH];
ScoreEntry insert1, temp;
int ai, j;

namespace {

// Boards whose list the last fileread could not read: writing the table
// back would lose what was not read, so filewrite leaves them alone.
bool unreadable[BOARD_COUNT];

}  // namespace

bool fileread(int board) {
  for (ai = 0; ai < SCORE_LIST_LENGTH; ++ai) show1[ai] = ScoreEntry{};
  const std::string path = score_path(board);
  // Every line counts as one of the an lines read, a blank one too; a line
  // without a readable time holds no result and fills no entry, so the
  // filled entries stand together from index 0.
  ScoreEntry lines[SCORE_LIST_LENGTH];
  int n = 0;
  const ListRead got = read_list(path.c_str(), lines, SCORE_LIST_LENGTH, n);
  unreadable[board] = got == ListRead::Unreadable;
  if (got == ListRead::Missing) {
    // A board played for the first time gets an empty file. Only a missing
    // file is created: one that exists but cannot be read is left alone.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) close(fd);
    return true;
  }
  int filled = 0;
  for (ai = 0; ai < n; ++ai)
    if (lines[ai].time != 0) show1[filled++] = lines[ai];
  return got == ListRead::Read;
}

WriteFault filewrite(int board, const std::vector<std::string> &taken) {
  if (unreadable[board]) return WriteFault::Failed;
  std::string text;
  for (ai = 0; ai < SCORE_LIST_LENGTH; ++ai)
    if (show1[ai].time != 0) text += score_line(show1[ai]);
  return replace_list(score_path(board).c_str(), text, taken);  // on failure the old list stays
}
