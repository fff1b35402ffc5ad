// Saving a result into its list on the writer's thread, and telling what became of it.
#include "screens/scores/saving.h"

#include <algorithm>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "kits/files.h"
#include "kits/writer.h"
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

// One locked re-read, ranking and write of the list at `path`. `own` is the
// file the result was kept aside in; without one, `result` is ranked from
// memory. Waiting (holder set) when the lock is held elsewhere.
Saving store_once(const std::string &path, const ScoreEntry *result, const std::string &own, int patience_ms,
                  LockHolder &holder) {
  const ListLock lock(path.c_str(), patience_ms);
  holder = lock.holder();
  // Where nothing can be locked, nothing can be written either: the write
  // below finds out why.
  if (!lock.held() && holder != LockHolder::NoLockHere) return Saving::Waiting;
  ScoreList list = read_score_list(path);
  if (list.unreadable) return Saving::Unreadable;
  std::vector<std::string> taken;
  for (const PendingResult &p : pending_results(path.c_str(), own)) {
    list = ranked_in(list, p.result);
    taken.push_back(p.file);
  }
  if (result) list = ranked_in(list, *result);
  return saving_of(write_score_list(path, sorted(list), taken));
}

}  // namespace

struct ResultSaver::Work {
  Work(const std::string &p, const std::optional<ScoreEntry> &r) : path(p), result(r) {}

  // One try: the result kept aside first (the first time), then one locked
  // re-read, ranking and write of the list. Again while the list is locked
  // and worth waiting for.
  WriteStep attempt(bool ending);
  std::vector<std::string> outcome_message(Saving outcome) const;
  void end() {
    const std::lock_guard<std::mutex> hold(lock);
    ended = true;
    ended_now.notify_all();
  }
  bool has_ended() {
    const std::lock_guard<std::mutex> hold(lock);
    return ended;
  }
  // Waits for the job's end, at most `most` when given.
  void wait_end(std::optional<std::chrono::milliseconds> most = std::nullopt) {
    std::unique_lock<std::mutex> hold(lock);
    if (most)
      ended_now.wait_for(hold, *most, [this] { return ended; });
    else
      ended_now.wait(hold, [this] { return ended; });
  }

  const std::string path;  // the list's file, empty when there is no score folder
  const std::optional<ScoreEntry> result;
  // The job's own until it publishes its outcome (state, release).
  bool keep_tried = false;
  std::string kept;  // the file the result is kept aside in, or empty
  std::vector<std::string> message;
  // A window of the game writing is waited for as long as it writes;
  // something else gets the patience, counted from when it was first seen.
  bool other_seen = false;
  std::chrono::steady_clock::time_point other_since;
  std::atomic<Saving> state{Saving::Writing};
  std::atomic<bool> leaving{false};
  std::mutex lock;
  std::condition_variable ended_now;
  bool ended = false;
};

WriteStep ResultSaver::Work::attempt(bool ending) {
  if (!keep_tried) {
    keep_tried = true;
    // Kept aside first, so that nothing that happens to the list (or to
    // this window) loses it; it goes into the list with the write that
    // takes it. A result past the bounds a kept one is held to (a clock
    // that ran a moment past its limit) would be set aside unranked: it is
    // ranked from memory instead.
    const std::string line = result ? score_line(*result) : "";
    ScoreEntry as_kept{};
    if (result && parse_result_line(line.data(), line.size(), as_kept) &&
        !keep_result(path.c_str(), *result, kept))
      kept.clear();
  }
  LockHolder holder = LockHolder::None;
  const ScoreEntry *from_memory = result && kept.empty() ? &*result : nullptr;
  Saving got = store_once(path, from_memory, kept, 0, holder);
  if (got == Saving::Waiting && holder != LockHolder::Game) {
    const auto now = std::chrono::steady_clock::now();
    if (!other_seen) other_since = now;
    other_seen = true;
    if (now - other_since >= std::chrono::milliseconds(list_lock_patience_ms)) got = Saving::Busy;
  } else if (got == Saving::Waiting) {
    other_seen = false;
  }
  if (got != Saving::Waiting) {
    message = outcome_message(got);
    if (!message.empty()) {
      // Told on standard error too, in the words of the results screen.
      std::string text = "hoplar:";
      for (const std::string &l : message) text += " " + l + (l.back() == '.' ? "" : ":");
      text.back() = '\n';
      std::fputs(text.c_str(), stderr);
    }
    state.store(got, std::memory_order_release);
    end();
    return WriteStep::Done;
  }
  state.store(Saving::Waiting, std::memory_order_release);
  // Tried again shortly, unless the screen is left (or the game ends)
  // meanwhile: then the result stays kept aside for the next write of the
  // list.
  if (ending || leaving.load(std::memory_order_acquire)) {
    end();
    return WriteStep::Done;
  }
  return WriteStep::Again;
}

ResultSaver::ResultSaver(const std::string &list_path, const std::optional<ScoreEntry> &result)
    : work_(std::make_shared<Work>(list_path, result)) {
  const std::shared_ptr<Work> work = work_;
  if (!queue_write(list_path, [work](bool ending) { return work->attempt(ending); })) {
    on_frames_ = true;
    return;
  }
  work_->wait_end(std::chrono::milliseconds(SAVING_FIRST_LOOK_MS));
}

ResultSaver::~ResultSaver() {
  work_->leaving.store(true, std::memory_order_release);
  if (on_frames_) {
    // What is left is done now: at least the result kept aside.
    if (!work_->has_ended()) work_->attempt(true);
    return;
  }
  work_->wait_end();
}

void ResultSaver::screen_left() {
  if (!on_frames_ || work_->has_ended()) return;
  work_->leaving.store(true, std::memory_order_release);
  work_->attempt(true);
}

Saving ResultSaver::step() {
  if (!on_frames_ || work_->has_ended()) return state();
  // The first look is the frame that shows the card; the work starts at
  // the second.
  if (looks_ < 2) ++looks_;
  if (looks_ >= 2) work_->attempt(false);
  return state();
}

Saving ResultSaver::state() const { return work_->state.load(std::memory_order_acquire); }

bool ResultSaver::has_result() const { return work_->result.has_value(); }

std::vector<std::string> ResultSaver::message() const {
  if (saving_under_way(state())) return {};
  return work_->message;
}

std::vector<std::string> ResultSaver::Work::outcome_message(Saving outcome) const {
  if (!result || outcome == Saving::Done) return {};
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
  if (!kept.empty() && access(kept.c_str(), F_OK) == 0)
    lines.push_back("Your result is kept for the list's next save.");
  else
    lines.push_back("Your result could not be saved.");
  return lines;
}

ResultSaver &SavesUnderWay::start(const std::string &list_path, const std::optional<ScoreEntry> &result) {
  savers_.erase(std::remove_if(savers_.begin(), savers_.end(),
                               [](const std::unique_ptr<ResultSaver> &s) { return !saving_under_way(s->state()); }),
                savers_.end());
  savers_.push_back(std::make_unique<ResultSaver>(list_path, result));
  return *savers_.back();
}

bool sort_list_now(const std::string &list_path) {
  LockHolder holder = LockHolder::None;
  return store_once(list_path, nullptr, "", 0, holder) != Saving::Waiting;
}

void sort_list_later(const std::string &list_path) {
  const auto sort = [list_path](bool) {
    sort_list_now(list_path);  // never waits: a busy list is left as it is
    return WriteStep::Done;
  };
  if (!queue_write(list_path, sort, true)) sort_list_now(list_path);
}
