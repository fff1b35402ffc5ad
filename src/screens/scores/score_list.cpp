// A high-score list in memory: ranking, sorting, and its file read and written.
#include "screens/scores/score_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>


namespace {

bool same_pegs_slower(const ScoreEntry &e, const ScoreEntry &result) {
  return e.pegs == result.pegs && e.time > result.time;
}

// Strictly after in list order: filled entries by pegs, then time; empty ones last.
bool goes_after(const ScoreEntry &a, const ScoreEntry &b) {
  if (a.time == 0 || b.time == 0) return a.time == 0 && b.time != 0;
  return a.pegs > b.pegs || (a.pegs == b.pegs && a.time > b.time);
}

}  // namespace

int place_for(const ScoreList &list, const ScoreEntry &result) {
  const int filled = static_cast<int>(list.entries.size());
  for (int k = 0; k < filled; ++k)
    if (same_pegs_slower(list.entries[k], result)) return k;
  return filled < SCORE_LIST_LENGTH ? filled : SCORE_LIST_LENGTH;
}

ScoreList ranked_in(ScoreList list, const ScoreEntry &result) {
  const int place = place_for(list, result);
  if (place >= SCORE_LIST_LENGTH) return list;
  list.entries.insert(list.entries.begin() + place, result);
  if (static_cast<int>(list.entries.size()) > SCORE_LIST_LENGTH) list.entries.resize(SCORE_LIST_LENGTH);
  return list;
}

ScoreList sorted(ScoreList list) {
  std::stable_sort(list.entries.begin(), list.entries.end(),
                   [](const ScoreEntry &a, const ScoreEntry &b) { return goes_after(b, a); });
  return list;
}

ScoreList read_score_list(const std::string &path) {
  ScoreList list;
  // Every line counts as one of the lines read, a blank one too; a line
  // without a readable time holds no result.
  ScoreEntry lines[SCORE_LIST_LENGTH];
  int count = 0;
  const ListRead got = read_list(path.c_str(), lines, SCORE_LIST_LENGTH, count);
  if (got == ListRead::Missing) {
    // A board played for the first time gets an empty file. Only a missing
    // file is created: one that exists but cannot be read is left alone.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) close(fd);
    return list;
  }
  for (int k = 0; k < count; ++k)
    if (lines[k].time != 0) list.entries.push_back(lines[k]);
  list.unreadable = got == ListRead::Unreadable;
  return list;
}

WriteFault write_score_list(const std::string &path, const ScoreList &list, const std::vector<std::string> &taken) {
  if (list.unreadable) return WriteFault::Failed;
  std::string text;
  for (const ScoreEntry &e : list.entries)
    if (e.time != 0) text += score_line(e);
  return replace_list(path.c_str(), text, taken);  // on failure the old list stays
}
