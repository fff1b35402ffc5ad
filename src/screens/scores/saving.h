// Putting a finished game's result into its board's list: kept aside first,
// then ranked into the list as it stands on disk, under the list's lock, so
// that two windows of the game never lose each other's results. The work
// runs on a thread of its own, so a slow disk or a busy list never holds up
// the frames; a list that is busy is tried again and again; what could not
// be done is told.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screens/scores/scorefile.h"

// What became of a result on its way into its list.
enum class Saving {
  Done,        // in the list (or it had no place there any more)
  Writing,     // being kept aside or written: the disk is slow
  Waiting,     // the list is locked; it is tried again shortly
  Busy,        // another program held the list past the patience
  Unreadable,  // the list could not be read, so it is left as it is
  ReadOnly,    // the list may not be written
  NotAFile,    // the list is no plain file
  DiskFull,    // no room on the disk
  Folder,      // the score folder cannot be used
  Failed,      // the system refused the write for another reason
};

// Whether the saving is still under way (Writing or Waiting).
inline bool saving_under_way(Saving s) { return s == Saving::Writing || s == Saving::Waiting; }

// How long the saver's start waits for its work to end before the screen
// shows: a disk that answers within it shows the outcome on the first frame.
constexpr int SAVING_FIRST_LOOK_MS = 100;
// How often a locked list is tried again: once a frame, as the screen did.
constexpr int SAVING_RETRY_MS = 16;

class ResultSaver {
 public:
  // Starts storing `result` into `board`'s list, or (no result) just
  // writing the list back sorted with the results kept aside for it, on a
  // thread of its own: keeps the result aside first where anything can be
  // written, then ranks it in, trying a locked list again until it is had
  // or the patience is spent. Waits at most SAVING_FIRST_LOOK_MS.
  ResultSaver(int board, const std::optional<ScoreEntry> &result);
  // Waits for a write under way to end, so the list is left old or new and
  // the result in it or kept aside; a list still locked is not waited for
  // (the result stays kept aside for the next write of that list).
  ~ResultSaver();
  ResultSaver(const ResultSaver &) = delete;
  ResultSaver &operator=(const ResultSaver &) = delete;

  // The state now (a look, never a wait). Called once a frame.
  Saving step() { return state(); }
  Saving state() const { return state_.load(std::memory_order_acquire); }
  // A result is being saved (not just the list sorted).
  bool has_result() const { return result_.has_value(); }

  // The player's message when the result did not go into its list: a few
  // short lines, the list's file named; empty while saving and when there
  // is nothing to tell. It is also written once to standard error. A result
  // left waiting when the saver goes (the screen is left) is kept aside and
  // goes into its list with the next write of that list.
  std::vector<std::string> message() const;

 private:
  // The thread's work: keep, rank and write, again while the list is locked.
  void work();
  std::vector<std::string> outcome_message(Saving outcome) const;

  const int board_;
  const std::optional<ScoreEntry> result_;
  // The worker's own until it publishes its outcome (state_, release).
  std::string kept_;  // the file the result is kept aside in, or empty
  std::vector<std::string> message_;
  std::atomic<Saving> state_{Saving::Writing};
  std::atomic<bool> leaving_{false};
  std::thread worker_;
};

// The savers of a run whose writing may outlast the screen that started
// them: the results screen left while a slow disk writes does not wait for
// it; the run waits for them at its end (a write is never cut short).
class SavesUnderWay {
 public:
  // Starts a saver (see ResultSaver); the savers that have ended go.
  ResultSaver &start(int board, const std::optional<ScoreEntry> &result);

 private:
  std::vector<std::unique_ptr<ResultSaver>> savers_;
};

// Re-reads, sorts and writes back `board`'s list with the results kept
// aside for it, when its lock can be had at once. False when it could not.
bool sort_list_now(int board);
