#include "screens/scores/saving.h"

#include <algorithm>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "assets/catalogue.h"
#include "kits/files.h"
#include "screens/scores/score_list.h"

namespace {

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
  ScoreList list = read_score_list(board);
  if (list.unreadable) return Saving::Unreadable;
  std::vector<std::string> taken;
  for (const PendingResult &p : pending_results(path.c_str(), own)) {
    list = ranked_in(list, p.result);
    taken.push_back(p.file);
  }
  if (result) list = ranked_in(list, *result);
  return saving_of(write_score_list(board, sorted(list), taken));
}

}  // namespace

ResultSaver::ResultSaver(int board, const std::optional<ScoreEntry> &result) : board_(board), result_(result) {
  // The worker takes no signal: a close asked for by a signal goes to the
  // frame loop, which ends the screen, and this saver's end waits for the
  // write under way.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  worker_ = std::thread([this] { work(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(SAVING_FIRST_LOOK_MS);
  while (saving_under_way(state()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ResultSaver::~ResultSaver() {
  leaving_.store(true, std::memory_order_release);
  worker_.join();
}

void ResultSaver::work() {
  // Kept aside first, so that nothing that happens to the list (or to this
  // window) loses it; it goes into the list with the write that takes it.
  // A result past the bounds a kept one is held to (a clock that ran a
  // moment past its limit) would be set aside unranked: it is ranked from
  // memory instead.
  const std::string line = result_ ? score_line(*result_) : "";
  ScoreEntry as_kept{};
  if (result_ && parse_result_line(line.data(), line.size(), as_kept) &&
      !keep_result(score_path(board_).c_str(), *result_, kept_))
    kept_.clear();
  // A window of the game writing is waited for as long as it writes;
  // something else gets the patience, counted from when it was first seen.
  bool other_seen = false;
  std::chrono::steady_clock::time_point other_since;
  for (;;) {
    LockHolder holder = LockHolder::None;
    const ScoreEntry *from_memory = result_ && kept_.empty() ? &*result_ : nullptr;
    Saving got = store_once(board_, from_memory, kept_, 0, holder);
    if (got == Saving::Waiting && holder != LockHolder::Game) {
      const auto now = std::chrono::steady_clock::now();
      if (!other_seen) other_since = now;
      other_seen = true;
      if (now - other_since >= std::chrono::milliseconds(list_lock_patience_ms)) got = Saving::Busy;
    } else if (got == Saving::Waiting) {
      other_seen = false;
    }
    if (got != Saving::Waiting) {
      message_ = outcome_message(got);
      if (!message_.empty()) {
        // Told on standard error too, in the words of the results screen.
        std::string text = "hoplar:";
        for (const std::string &l : message_) text += " " + l + (l.back() == '.' ? "" : ":");
        text.back() = '\n';
        std::fputs(text.c_str(), stderr);
      }
      state_.store(got, std::memory_order_release);
      return;
    }
    state_.store(Saving::Waiting, std::memory_order_release);
    // Tried again shortly, unless the screen is left meanwhile: then the
    // result stays kept aside for the next write of the list.
    for (int slept = 0; slept < SAVING_RETRY_MS; ++slept) {
      if (leaving_.load(std::memory_order_acquire)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (leaving_.load(std::memory_order_acquire)) return;
  }
}

std::vector<std::string> ResultSaver::message() const {
  if (saving_under_way(state())) return {};
  return message_;
}

std::vector<std::string> ResultSaver::outcome_message(Saving outcome) const {
  if (!result_ || outcome == Saving::Done) return {};
  const std::string path = score_path(board_);
  std::vector<std::string> lines;
  switch (outcome) {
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
  if (!kept_.empty() && access(kept_.c_str(), F_OK) == 0)
    lines.push_back("Your result is kept for the list's next save.");
  else
    lines.push_back("Your result could not be saved.");
  return lines;
}

ResultSaver &SavesUnderWay::start(int board, const std::optional<ScoreEntry> &result) {
  savers_.erase(std::remove_if(savers_.begin(), savers_.end(),
                               [](const std::unique_ptr<ResultSaver> &s) { return !saving_under_way(s->state()); }),
                savers_.end());
  savers_.push_back(std::make_unique<ResultSaver>(board, result));
  return *savers_.back();
}

bool sort_list_now(int board) {
  LockHolder holder = LockHolder::None;
  return store_once(board, nullptr, "", 0, holder) != Saving::Waiting;
}
