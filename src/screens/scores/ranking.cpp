// Ranking a finished game into its board's list.
#include <cstring>

#include "screens/scores/scores.h"
#include "ground/catalogue.h"
#include "ground/globals.h"
#include "screens/scores/screens.h"

int desvalue;

namespace {

bool same_pegs_slower(const score &e) { return e.pegs == insert1.pegs && e.time > insert1.time; }

// Strictly after in list order: filled entries by pegs, then time; empty ones last.
bool goes_after(const score &a, const score &b) {
  if (a.time == 0 || b.time == 0) return a.time == 0 && b.time != 0;
  return a.pegs > b.pegs || (a.pegs == b.pegs && a.time > b.time);
}

}  // namespace

int check_time() {
  for (ai = 0; ai < an; ++ai)
    if (same_pegs_slower(show1[ai])) return ai;
  for (ai = 0; ai < an; ++ai)
    if (show1[ai].time == 0) return ai;
  return an;
}

int insertvalue() {
  for (ai = 0; ai < an; ++ai) {
    if (!same_pegs_slower(show1[ai])) continue;
    // Everything from here down moves one place lower; the last entry of a
    // full list drops out. An empty predecessor is not copied.
    for (j = an - 1; j > ai; --j)
      if (show1[j - 1].time != 0) show1[j] = show1[j - 1];
    show1[ai] = insert1;
    return ai;
  }
  // No slower result with these pegs: the first free entry, never a filled one.
  for (ai = 0; ai < an; ++ai)
    if (show1[ai].time == 0) {
      show1[ai] = insert1;
      return ai;
    }
  return an;
}

void decending() {
  for (ai = 0; ai < an - 1; ++ai)
    for (j = 0; j < an - 1 - ai; ++j)
      if (goes_after(show1[j], show1[j + 1])) {
        temp = show1[j];
        show1[j] = show1[j + 1];
        show1[j + 1] = temp;
      }
}

bool sort_and_store(int board, bool with_result) {
  const ListLock lock(score_path(board).c_str());
  if (!lock.held()) return false;
  fileread(board);
  if (with_result) {
    desvalue = check_time();
    if (desvalue < an) insertvalue();
  }
  decending();
  filewrite(board);
  return true;
}

Next win_inf(int board) {
  const int seconds = 60 * smin + ssec % 60;
  fileread(board);
  insert1 = score{};
  insert1.time = seconds;
  insert1.pegs = is_strategy(board) ? prem : 1;
  desvalue = check_time();
  // The name is asked when the list as it stands now has a place; another
  // window may write the list while it is typed, so the result is ranked
  // into the list as it is re-read under the lock.
  const bool named = desvalue < an;
  if (named) {
    if (!getname()) return Next::menu();  // left with Esc: nothing stored
    const size_t n = strnlen(name, sizeof insert1.player - 1);
    std::memcpy(insert1.player, name, n);
    insert1.player[n] = '\0';
  }
  sort_and_store(board, named);  // without the lock the list stays as it is
  return Next::results(board);
}
