// One board's high-score list in memory, and the ranking of a result into
// it: plain functions of their data. Reading and writing the list's file go
// through scorefile.h.
#pragma once

#include <string>
#include <vector>

#include "screens/scores/scorefile.h"

struct ScoreList {
  // The results, in list order once sorted: fewest pegs first, then the
  // fastest. At most SCORE_LIST_LENGTH; an entry whose time is 0 is empty
  // and never written.
  std::vector<ScoreEntry> entries;
  // The list's file could not be read whole: writing this list back would
  // lose what was not read, so it is never written.
  bool unreadable = false;
};

// Where `result` takes its place in the list: before the first result with
// the same pegs and a longer time; else after the last result when the list
// has room; SCORE_LIST_LENGTH when it has no place.
int place_for(const ScoreList &list, const ScoreEntry &result);

// The list with `result` at its place (place_for), the entries from there on
// one place lower (the last of a full list drops out); the list as it was
// when the result has no place.
ScoreList ranked_in(ScoreList list, const ScoreEntry &result);

// The list in list order: results by pegs, then time, the order of equal
// ones kept; empty entries last.
ScoreList sorted(ScoreList list);

// The list as its file (`path`) holds it now: the results of its first
// SCORE_LIST_LENGTH lines (a line without a time holds none). A board
// played for the first time gets an empty file. A file that could not be
// read (not a regular file, not readable, a read error) gives the results
// read before the fault, marked unreadable.
ScoreList read_score_list(const std::string &path);

// Replaces the list's file (`path`) whole with the list's results (replace_list;
// `taken` are results kept aside that the list ranks in). An unreadable
// list is never written (WriteFault::Failed); when the file cannot be
// written the old one stays as it was.
WriteFault write_score_list(const std::string &path, const ScoreList &list, const std::vector<std::string> &taken = {});
