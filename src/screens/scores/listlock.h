// The lock on a high-score list, held while it is re-read, ranked and
// written, so that two windows of the game never lose each other's results,
// and a window tells the game at work from another program holding it.
#pragma once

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
// so that two windows of the game never lose each other's results. It is an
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
  bool holds_lock_file_ = false;  // fd_ is the lock file (not the list)
  LockHolder holder_ = LockHolder::None;
};

// The lock file of a folder.
constexpr const char LOCK_FILE[] = ".hoplar-lock";
