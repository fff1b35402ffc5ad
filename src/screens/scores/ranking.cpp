// Ranking a finished game into its board's list.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kits/files.h"
#include "screens/scores/scores.h"
#include "ground/catalogue.h"
#include "ground/globals.h"
#include "screens/scores/screens.h"

int desvalue;

namespace {

bool same_pegs_slower(const ScoreEntry &e) { return e.pegs == insert1.pegs && e.time > insert1.time; }

// Strictly after in list order: filled entries by pegs, then time; empty ones last.
bool goes_after(const ScoreEntry &a, const ScoreEntry &b) {
  if (a.time == 0 || b.time == 0) return a.time == 0 && b.time != 0;
  return a.pegs > b.pegs || (a.pegs == b.pegs && a.time > b.time);
}

}  // namespace

int check_time() {
  for (ai = 0; ai < SCORE_LIST_LENGTH; ++ai)
    if (same_pegs_slower(show1[ai])) return ai;
  for (ai = 0; ai < SCORE_LIST_LENGTH; ++ai)
    if (show1[ai].time == 0) return ai;
  return SCORE_LIST_LENGTH;
}

int insertvalue() {
  for (ai = 0; ai < SCORE_LIST_LENGTH; ++ai) {
    if (!same_pegs_slower(show1[ai])) continue;
    // Everything from here down moves one place lower; the last entry of a
    // full list drops out. An empty predecessor is not copied.
    for (j = SCORE_LIST_LENGTH - 1; j > ai; --j)
      if (show1[j - 1].time != 0) show1[j] = show1[j - 1];
    show1[ai] = insert1;
    return ai;
  }
  // No slower result with these pegs: the first free entry, never a filled one.
  for (ai = 0; ai < SCORE_LIST_LENGTH; ++ai)
    if (show1[ai].time == 0) {
      show1[ai] = insert1;
      return ai;
    }
  return SCORE_LIST_LENGTH;
}

void decending() {
  for (ai = 0; ai < SCORE_LIST_LENGTH - 1; ++ai)
    for (j = 0; j < SCORE_LIST_LENGTH - 1 - ai; ++j)
      if (goes_after(show1[j], show1[j + 1])) {
        temp = show1[j];
        show1[j] = show1[j + 1];
        show1[j + 1] = temp;
      }
}

namespace {

// Ranks a result into show1 where it still has a place.
void rank_in(const ScoreEntry &e) {
  const ScoreEntry saved = insert1;
  insert1 = e;
  desvalue = check_time();
  if (desvalue < SCORE_LIST_LENGTH) insertvalue();
  insert1 = saved;
}

Saving saving_of(WriteFault f) {
  switch (f) {
    case WriteFault::None: return Saving::Done;
    case WriteFault::ReadOnly: return Saving::ReadOnly;
    case WriteFault::NotAFile: return Saving::NotAFile;
    case WriteFault::DiskFull: return Saving::DiskFull;
    case WriteFault::Folder: return Saving::Folder;
    case WriteFault::Failed: break;
  }
  return Saving::Failed;
}

// One locked re-read, ranking and write of the board's list. `own` is the
// file the result was kept aside in; without one, `result` is ranked from
// memory. Waiting (holder set) when the lock is held elsewhere.
Saving store_once(int board, const ScoreEntry *result, const std::string &own, int patience_ms, LockHolder &holder) {
  const std::string path = score_path(board);
  const ListLock lock(path.c_str(), patience_ms);
  holder = lock.holder();
  // Where nothing can be locked, nothing can be written either: the write
  // below finds out why.
  if (!lock.held() && holder != LockHolder::NoLockHere) return Saving::Waiting;
  if (!fileread(board)) return Saving::Unreadable;
  std::vector<std::string> taken;
  for (const PendingResult &p : pending_results(path.c_str(), own)) {
    rank_in(p.result);
    taken.push_back(p.file);
  }
  if (result) rank_in(*result);
  decending();
  return saving_of(filewrite(board, taken));
}

struct SavingState {
  int board = 0;
  bool with_result = false;
  ScoreEntry result{};
  std::string kept;        // the file the result is kept aside in, or empty
  Saving state = Saving::Done;
  bool other_seen = false;  // the lock held by something else than the game
  std::chrono::steady_clock::time_point other_since;
};
SavingState saving;

Saving attempt() {
  LockHolder holder = LockHolder::None;
  const ScoreEntry *from_memory = saving.with_result && saving.kept.empty() ? &saving.result : nullptr;
  const Saving got = store_once(saving.board, from_memory, saving.kept, 0, holder);
  if (got != Saving::Waiting) return got;
  // A window of the game writing is waited for as long as it writes;
  // something else gets the patience, counted from when it was first seen.
  const auto now = std::chrono::steady_clock::now();
  if (holder == LockHolder::Game) {
    saving.other_seen = false;
    return Saving::Waiting;
  }
  if (!saving.other_seen) {
    saving.other_seen = true;
    saving.other_since = now;
  }
  if (now - saving.other_since >= std::chrono::milliseconds(list_lock_patience_ms)) return Saving::Busy;
  return Saving::Waiting;
}

}  // namespace

bool sort_and_store(int board, bool with_result) {
  LockHolder holder = LockHolder::None;
  return store_once(board, with_result ? &insert1 : nullptr, "", list_lock_patience_ms, holder) != Saving::Waiting;
}

bool sort_now(int board) {
  LockHolder holder = LockHolder::None;
  return store_once(board, nullptr, "", 0, holder) != Saving::Waiting;
}

namespace {

// A result that did not go into its list is told on standard error too, in
// the words of the results screen.
void tell_outcome() {
  const std::vector<std::string> lines = saving_message();
  if (lines.empty()) return;
  std::string text = "hoplar:";
  for (const std::string &l : lines) text += " " + l + (l.back() == '.' ? "" : ":");
  text.back() = '\n';
  std::fputs(text.c_str(), stderr);
}

}  // namespace

Saving begin_saving(int board, bool with_result) {
  saving = SavingState{};
  saving.board = board;
  saving.with_result = with_result;
  saving.result = insert1;
  // Kept aside first, so that nothing that happens to the list (or to this
  // window) loses it; it goes into the list with the write that takes it.
  if (with_result && !keep_result(score_path(board).c_str(), insert1, saving.kept)) saving.kept.clear();
  saving.state = attempt();
  tell_outcome();
  return saving.state;
}

Saving saving_step() {
  if (saving.state == Saving::Waiting) {
    saving.state = attempt();
    tell_outcome();
  }
  return saving.state;
}

void end_saving() {
  if (saving.state == Saving::Waiting) saving = SavingState{};
}

std::vector<std::string> saving_message() {
  if (!saving.with_result || saving.state == Saving::Done || saving.state == Saving::Waiting) return {};
  const std::string path = score_path(saving.board);
  std::vector<std::string> lines;
  switch (saving.state) {
    case Saving::Busy: lines.push_back("Another program is holding the high-score list"); break;
    case Saving::Unreadable: lines.push_back("The high-score list could not be read"); break;
    case Saving::ReadOnly: lines.push_back("The high-score list is read-only"); break;
    case Saving::NotAFile: lines.push_back("The high-score list is not a plain file"); break;
    case Saving::DiskFull: lines.push_back("The disk is full: the list could not be saved"); break;
    case Saving::Folder:
      lines.push_back(path.empty() || access(folder_of(path).c_str(), F_OK) == 0
                          ? "The folder of the high-score list cannot be used"
                          : "The folder of the high-score list does not exist");
      break;
    default: lines.push_back("The high-score list could not be written"); break;
  }
  lines.push_back(path.empty() ? "There is no home folder (HOME) to keep it in" : path);
  if (!saving.kept.empty() && access(saving.kept.c_str(), F_OK) == 0)
    lines.push_back("Your result is kept for the list's next save.");
  else
    lines.push_back("Your result could not be saved.");
  return lines;
}

Next win_inf(int board) {
  const int seconds = 60 * smin + ssec % 60;
  fileread(board);
  insert1 = ScoreEntry{};
  insert1.time = seconds;
  insert1.pegs = is_strategy(board) ? prem : 1;
  desvalue = check_time();
  // The name is asked when the list as it stands now has a place; another
  // window may write the list while it is typed, so the result is ranked
  // into the list as it is re-read under the lock.
  const bool named = desvalue < SCORE_LIST_LENGTH;
  if (named) {
    if (!getname()) return Next::menu();  // left with Esc: nothing stored
    const size_t n = strnlen(name, sizeof insert1.player - 1);
    std::memcpy(insert1.player, name, n);
    insert1.player[n] = '\0';
  }
  // Stored now when the list is free; otherwise the results screen goes on
  // trying, frame by frame, and tells the player if it cannot.
  begin_saving(board, named);
  return Next::results(board);
}
