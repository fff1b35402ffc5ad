// Replacing a file whole and safely: written beside it, synced, then renamed over it.
#include "kits/safewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "kits/files.h"
#include "kits/ownnames.h"

int (*file_rename)(const char *from, const char *to) = std::rename;
int (*file_sync)(int fd) = fsync;

namespace {

const char TEMPORARY_INFIX[] = ".new-";
// A fresh tag collides with an existing name only by a freak of chance.
constexpr int NAME_TRIES = 8;
// A writer that made a temporary file is either still running or the file
// is a day old: either tells it is no longer in use.
constexpr time_t ABANDONED_AFTER_S = 24 * 60 * 60;

// Removes the game's own temporaries of `target` that no writer uses any
// more: made by a process that is gone, or abandoned long ago.
void remove_stale_temporaries(const std::string &target) {
  const std::string prefix = base_of(target) + TEMPORARY_INFIX;
  DIR *folder = opendir(folder_of(target).c_str());
  if (!folder) return;
  const time_t now = time(nullptr);
  while (const dirent *entry = readdir(folder)) {
    const std::string name = entry->d_name;
    const pid_t pid = own_name_pid(name, prefix);
    if (pid == 0) continue;
    struct stat st;
    if (fstatat(dirfd(folder), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if ((pid != getpid() && !process_alive(pid)) || now - st.st_mtime > ABANDONED_AFTER_S)
      unlinkat(dirfd(folder), name.c_str(), 0);
  }
  closedir(folder);
}

mode_t current_umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool write_all(int fd, const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes all of `bytes` to `fd`, syncs and closes it: 0, or the errno of
// the first failure.
int write_sync_close(int fd, const std::string &bytes) {
  int err = write_all(fd, bytes) && file_sync(fd) == 0 ? 0 : errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

bool refuses_new_files(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// The folder allows no new file, but the file itself may be written: the
// new bytes over the old, then cut to their length. errno tells a failure.
WriteFault rewrite_in_place(const std::string &target, const std::string &bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuses_new_files(errno) ? WriteFault::ReadOnly : write_fault_of(errno);
  struct stat st;
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && write_all(fd, bytes) &&
                  ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && file_sync(fd) == 0;
  int err = ok ? 0 : errno != 0 ? errno : EIO;
  if (close(fd) != 0 && err == 0) err = errno;
  errno = err;
  return write_fault_of(err);
}

}  // namespace

void sync_folder(const std::string &folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  file_sync(fd);
  close(fd);
}

WriteFault write_fault_of(int err) {
  switch (err) {
    case 0:
      return WriteFault::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteFault::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
      return WriteFault::Folder;
    default:
      return WriteFault::Failed;
  }
}

void StagedReplacement::fail(int err) {
  error_ = err != 0 ? err : EIO;  // a failure with no errno of its own
  fault_ = write_fault_of(error_);
}

StagedReplacement::StagedReplacement(const char *path, const std::string &bytes, const ReplaceOptions &options) {
  if (!*path) {  // no folder to write in
    fail(ENOENT);
    return;
  }
  target_ = link_target(path);
  struct stat old;
  const bool exists = stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    error_ = EEXIST;  // something else stands in its place
    fault_ = WriteFault::NotAFile;
    return;
  }
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    error_ = errno;
    fault_ = errno == EROFS ? WriteFault::Folder : WriteFault::ReadOnly;
    return;
  }

  remove_stale_temporaries(target_);
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < NAME_TRIES; ++tries) {
    temporary_ = target_ + TEMPORARY_INFIX + own_name_suffix();
    fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    temporary_.clear();
    if (!(exists && refuses_new_files(err) && options.in_place_when_folder_refuses)) {
      fail(err);
      return;
    }
    fault_ = rewrite_in_place(target_, bytes);
    error_ = fault_ == WriteFault::None ? 0 : errno;
    in_place_ = fault_ == WriteFault::None;
    return;
  }
  if (exists)
    fchmod(fd, old.st_mode & 07777);
  else
    fchmod(fd, options.new_file_mode >= 0 ? static_cast<mode_t>(options.new_file_mode) : (0666 & ~current_umask()));
  if (const int err = write_sync_close(fd, bytes)) {
    discard();
    fail(err);
  }
}

StagedReplacement::~StagedReplacement() { discard(); }

void StagedReplacement::discard() {
  if (temporary_.empty()) return;
  const int saved = errno;
  unlink(temporary_.c_str());
  temporary_.clear();
  errno = saved;
}

WriteFault StagedReplacement::put_in_place() {
  if (fault_ != WriteFault::None) {
    errno = error_;
    return fault_;
  }
  if (in_place_) return WriteFault::None;
  if (file_rename(temporary_.c_str(), target_.c_str()) != 0) {
    fail(errno);
    errno = error_;
    return fault_;
  }
  temporary_.clear();
  sync_folder(folder_of(target_));
  return WriteFault::None;
}

WriteFault replace_file(const char *path, const std::string &bytes, const ReplaceOptions &options) {
  StagedReplacement staged(path, bytes, options);
  const WriteFault fault = staged.put_in_place();
  const int err = errno;
  staged.discard();
  errno = err;
  return fault;
}
