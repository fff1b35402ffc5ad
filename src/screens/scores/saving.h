// Putting a finished game's result into its board's list: kept aside first,
// then ranked into the list as it stands on disk, under the list's lock, so
// that two windows of the game never lose each other's results. A list that
// is busy is tried again frame by frame; what could not be done is told.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "screens/scores/scorefile.h"

// What became of a result on its way into its list.
enum class Saving {
  Done,        // in the list (or it had no place there any more)
  Waiting,     // the list is locked; the next attempt comes next frame
  Busy,        // another program held the list past the patience
  Unreadable,  // the list could not be read, so it is left as it is
  ReadOnly,    // the list may not be written
  NotAFile,    // the list is no plain file
  DiskFull,    // no room on the disk
  Folder,      // the score folder cannot be used
  Failed,      // the system refused the write for another reason
};

class ResultSaver {
 public:
  // Starts storing `result` into `board`'s list, or (no result) just
  // writing the list back sorted with the results kept aside for it: keeps
  // the result aside first where anything can be written, then makes one
  // attempt. Never waits.
  ResultSaver(int board, const std::optional<ScoreEntry> &result);

  // One more attempt while the last one is Waiting; the state otherwise.
  // Called once a frame.
  Saving step();
  Saving state() const { return state_; }
  // A result is being saved (not just the list sorted).
  bool has_result() const { return result_.has_value(); }

  // The player's message when the result did not go into its list: a few
  // short lines, the list's file named; empty when there is nothing to
  // tell. A result left waiting when the saver goes (the screen is left) is
  // kept aside and goes into its list with the next write of that list.
  std::vector<std::string> message() const;

 private:
  Saving attempt();
  void tell_outcome() const;

  int board_;
  std::optional<ScoreEntry> result_;
  std::string kept_;  // the file the result is kept aside in, or empty
  Saving state_ = Saving::Done;
  bool other_seen_ = false;  // the lock held by something else than the game
  std::chrono::steady_clock::time_point other_since_;
};

// Re-reads, sorts and writes back `board`'s list with the results kept
// aside for it, when its lock can be had at once. False when it could not.
bool sort_list_now(int board);
