// Putting a finished game's result into its board's list: kept aside first,
// then ranked into the list as it stands on disk, under the list's lock, so
// that two windows of the game never lose each other's results. The work
// runs on the writer's thread (kits/writer.h), so a slow disk or a busy
// list never holds up the frames; a list that is busy is tried again and
// again; what could not be done is told.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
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
  // Starts storing `result` into the list at `list_path` (empty: there is
  // no score folder, and the result is told as not saved), or (no result) just
  // writing the list back sorted with the results kept aside for it, on the
  // writer's thread (kits/writer.h): keeps the result aside first where
  // anything can be written, then ranks it in, trying a locked list again
  // until it is had or the patience is spent. Waits at most
  // SAVING_FIRST_LOOK_MS. Where the system gives no thread, the saving is
  // done on the frames instead (see step()).
  ResultSaver(const std::string &list_path, const std::optional<ScoreEntry> &result);
  // Waits for a write under way to end, so the list is left old or new and
  // the result in it or kept aside; a list still locked is not waited for
  // (the result stays kept aside for the next write of that list). Without
  // a thread, what is left of the saving is done here.
  ~ResultSaver();
  ResultSaver(const ResultSaver &) = delete;
  ResultSaver &operator=(const ResultSaver &) = delete;

  // The state now, looked at once a frame. Without a thread, the saving is
  // done here, from the second look on: the first frame shows the card that
  // tells of it, then the frames do the saving (once a frame again while
  // the list is locked).
  Saving step();
  Saving state() const;
  // A result is being saved (not just the list sorted).
  bool has_result() const;
  // The saving is done on the frames: there was no thread for it.
  bool on_frames() const { return on_frames_; }
  // The screen is left. A saving done on the frames does what is left of it
  // now (a locked list is tried once, the result staying kept aside); one on
  // the writer's thread goes on there.
  void screen_left();

  // The player's message when the result did not go into its list: a few
  // short lines, the list's file named; empty while saving and when there
  // is nothing to tell. It is also written once to standard error. A result
  // left waiting when the saver goes (the screen is left) is kept aside and
  // goes into its list with the next write of that list.
  std::vector<std::string> message() const;

  struct Work;  // what the saver and its job share

 private:
  std::shared_ptr<Work> work_;
  bool on_frames_ = false;
  int looks_ = 0;
};

// The savers of a run whose writing may outlast the screen that started
// them: the results screen left while a slow disk writes does not wait for
// it; the run waits for them at its end (a write is never cut short).
class SavesUnderWay {
 public:
  // Starts a saver (see ResultSaver); the savers that have ended go.
  ResultSaver &start(const std::string &list_path, const std::optional<ScoreEntry> &result);

 private:
  std::vector<std::unique_ptr<ResultSaver>> savers_;
};

// Re-reads, sorts and writes back the list at `list_path` with the results kept
// aside for it, when its lock can be had at once. False when it could not.
bool sort_list_now(const std::string &list_path);
// The same, by the writer after the writes of that list given before (at
// once, where the system gives the writer no thread).
void sort_list_later(const std::string &list_path);
