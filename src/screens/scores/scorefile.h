// One high-ScoreEntry list on disk: a text file of at most 20 lines, each
// "name<TAB>pegs<TAB>seconds" and a line end. This part knows nothing of
// Allegro or of the boards, so the reader can be built and fuzzed alone.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One result. An entry whose time is 0 is empty.
struct ScoreEntry {
  char player[20];  // terminated; at most 19 characters
  int pegs;         // 1 on a won puzzle, pegs left on a strategy board
  int time;         // seconds
};

// Entries in a list, and the bound of every loop over one.
constexpr int SCORE_LIST_LENGTH = 20;

// Reads one line of a ScoreEntry file into e. The entry is cleared first; the
// name is everything up to the first tab (cut to 19 characters, NUL bytes
// dropped), then the pegs value and the time, each a decimal integer that
// fits SCORE_LIST_LENGTH int, with optional spaces around it. A field that is missing or
// cannot be read stays 0. A line ends at LF, at CR LF or at the end of the
// file; a blank line is a line (it leaves e empty). Reads with getc only, so
// a line of any length costs memory for 19 characters and two short numbers.
// Returns false, leaving e cleared, when the file is already at its end.
bool read_score_line(FILE *in, ScoreEntry &e);

// e as one line: "%s\t%d\t%d\n".
std::string score_line(const ScoreEntry &e);
void write_score_line(FILE *out, const ScoreEntry &e);

// Reads up to `max` lines of `text` into lines[0..], each as
// read_score_line reads it; returns how many lines there were.
int read_score_lines(const std::string &text, ScoreEntry *lines, int max);

// How far into a list the reader goes for its first 20 lines: far beyond
// any list a player edits by hand (a name is cut to 19 characters, so a long
// line costs reading time, never memory). A list whose first 20 lines reach
// past it counts as one that could not be read.
constexpr size_t SCORE_SCAN_MAX = size_t(4) << 20;

enum class ListRead {
  Missing,     // there is no such file
  Read,        // its first lines (up to `max`) read by the line rules
  Unreadable,  // not a regular file, not readable, a read error, or first
               // lines beyond SCORE_SCAN_MAX; `lines` holds those read before
};

// Reads the first `max` lines of the list at `path` into lines[0..] and
// their number into `count`; the rest of the file is never looked at. Only
// a regular file is read, opened without blocking (a named pipe or a device
// costs nothing).
ListRead read_list(const char *path, ScoreEntry *lines, int max, int &count);

// Why a list was not written.
enum class WriteFault {
  None,
  ReadOnly,   // the list exists and the player may not write it
  NotAFile,   // the list is no regular file
  DiskFull,   // no room (or the quota is spent)
  Folder,     // its folder cannot be used: missing, not writable, read-only
  Failed,     // any other failure of the system
};

// Replaces the list at `path` with `text`. A symbolic link is followed and
// its target replaced in the target's own folder. The new text goes to a
// temporary file there (path.new-PID-TAG, a name no player picks), synced
// and renamed over the list, so the old list stays whole until the new one
// is; temporaries of the game's own that no running writer uses any more are
// removed first. A replaced list keeps its mode; a new one gets what the
// umask allows. Where the folder refuses a temporary file (read-only), the
// list is rewritten in place. A list that exists but is no regular file, or
// that the player may not write, is left as it is.
//
// `taken` names results kept aside (keep_result) that `text` ranks in: they
// go exactly when the new list is in place, never before and never after a
// crash that leaves the old list (see pending_results).
WriteFault replace_list(const char *path, const std::string &text, const std::vector<std::string> &taken = {});

// The rename used by replace_list (std::rename unless a test swaps it to
// stand for a crash or a failing file system).
extern int (*score_rename)(const char *from, const char *to);

// A result kept aside beside its list, for when the list itself cannot be
// written now: a small file .LIST.result-PID-TAG holding the result's line.
// `file` is the file made. False (errno set) when nothing could be written.
bool keep_result(const char *path, const ScoreEntry &e, std::string &file);

struct PendingResult {
  std::string file;
  ScoreEntry result;
};

// The results kept aside for the list at `path` that are not in it yet,
// oldest first. Call under the list's lock: a write that crashed between
// taking results and putting its list in place is settled first (taken
// results whose list was put in place are removed, the others kept).
// `own` is read even when the folder cannot be listed (a folder the player
// may write but not read).
std::vector<PendingResult> pending_results(const char *path, const std::string &own = "");

// How long a writer waits for a list's lock held by something that is not
// the game writing (the game's own writers are waited for as long as they
// write): three seconds, unless a test makes it short.
constexpr int LIST_LOCK_PATIENCE_MS = 3000;
extern int list_lock_patience_ms;

// Who holds a lock that could not be had.
enum class LockHolder {
  None,        // nobody: the lock is ours
  Game,        // a window of the game, writing this folder's lists
  Other,       // some other program (or a window of the game that died)
  NoLockHere,  // nothing here can be locked: the write will fail anyway
};

// An advisory lock on a list, held while it is re-read, ranked and written,
// so that two windows of the game never lose each other's results. It is SCORE_LIST_LENGTH
// flock on .hoplar-lock in the folder holding the list's target, a file only
// its owner may open (0600): a user who may merely read the folder cannot
// take it. The holder writes its pid into it, so that a waiting window tells
// the game at work from another program. Where no such file can be made (a
// read-only folder) the list itself, opened for writing, is locked.
// Taking it polls without blocking, up to `patience_ms` (0: one attempt).
class ListLock {
 public:
  explicit ListLock(const char *path, int patience_ms = list_lock_patience_ms);
  ~ListLock();
  ListLock(const ListLock &) = delete;
  ListLock &operator=(const ListLock &) = delete;
  // False when the lock could not be had: leave the list as it is.
  bool held() const { return fd_ >= 0; }
  // Who held it at the last attempt.
  LockHolder holder() const { return holder_; }

 private:
  bool attempt(const char *path);
  int fd_ = -1;
  bool record_ = false;  // fd_ is the lock file (not the list)
  LockHolder holder_ = LockHolder::None;
};

// The lock file of a folder.
constexpr const char LOCK_FILE[] = ".hoplar-lock";
