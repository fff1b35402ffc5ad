// The lock on a high-score list, and who holds it.
#include "screens/scores/listlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "kits/files.h"
#include "kits/ownnames.h"

int list_lock_patience_ms = LIST_LOCK_PATIENCE_MS;

namespace {

std::string lock_record() { return "hoplar " + std::to_string(getpid()) + "\n"; }

// The pid a lock file names, or 0.
pid_t recorded_holder(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  int pid = 0;
  if (std::sscanf(buf, "hoplar %d\n", &pid) != 1 || pid <= 0) return 0;
  return pid;
}

// Opens the folder's lock file, made 0600 if need be; -1 when it cannot be
// had, or when it is not a private file of this user (then it is no lock
// of ours).
int open_lock_file(const std::string &folder) {
  const std::string file = join_path(folder, LOCK_FILE);
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      ((st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

ListLock::ListLock(const char *path, int patience_ms) {
  constexpr int POLL_MS = 20;
  for (int waited = 0;; waited += POLL_MS) {
    if (attempt(path) || holder_ == LockHolder::NoLockHere || waited >= patience_ms) return;
    usleep(POLL_MS * 1000);
  }
}

bool ListLock::attempt(const char *path) {
  if (!*path) {
    holder_ = LockHolder::NoLockHere;
    return false;
  }
  const std::string target = link_target(path);
  int fd = open_lock_file(folder_of(target));
  const bool is_lock_file = fd >= 0;
  if (fd < 0) fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    holder_ = LockHolder::NoLockHere;
    return false;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const pid_t pid = is_lock_file ? recorded_holder(fd) : 0;
    holder_ = pid > 0 && process_alive(pid) ? LockHolder::Game : LockHolder::Other;
    close(fd);
    return false;
  }
  if (is_lock_file) {
    const std::string record = lock_record();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, record.data(), record.size(), 0) != static_cast<ssize_t>(record.size())) {
      // The lock is ours all the same; a waiter just cannot tell who has it.
    }
  }
  fd_ = fd;
  holds_lock_file_ = is_lock_file;
  holder_ = LockHolder::None;
  return true;
}

ListLock::~ListLock() {
  if (fd_ < 0) return;
  if (holds_lock_file_ && ftruncate(fd_, 0) != 0) {
    // A stale record names a process that is gone or not writing: harmless.
  }
  close(fd_);  // closing the file lets the lock go
}
