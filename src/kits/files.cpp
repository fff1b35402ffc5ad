// The bounded file reader and the parts of a path.
#include "kits/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace {

// Where a file says it is empty (a pipe-like or growing file), the first read.
constexpr std::size_t READ_CHUNK_BYTES = 4096;

}  // namespace

BoundedFile::BoundedFile(const char *path, std::size_t max_bytes) : left_(max_bytes) {
  fd_ = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    opened_ = errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    return;
  }
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd_);
    fd_ = -1;
    return;
  }
  opened_ = FileRead::Whole;
  size_hint_ = st.st_size;
}

BoundedFile::~BoundedFile() {
  if (fd_ >= 0) close(fd_);
}

ssize_t BoundedFile::read(char *buf, std::size_t n) {
  if (fd_ < 0 || n == 0) return 0;
  if (left_ == 0) {
    // At the bound: one byte more tells a file of exactly the bound from a
    // longer one.
    if (!probed_) {
      probed_ = true;
      char probe;
      ssize_t got;
      while ((got = ::read(fd_, &probe, 1)) < 0 && errno == EINTR) {
      }
      over_ = got > 0;
      failed_ = failed_ || got < 0;
    }
    return 0;
  }
  if (n > left_) n = left_;
  for (;;) {
    const ssize_t got = ::read(fd_, buf, n);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed_ = true;
    if (got > 0) left_ -= static_cast<std::size_t>(got);
    return got;
  }
}

FileRead read_bounded(const char *path, std::size_t max_bytes, std::string &bytes) {
  bytes.clear();
  BoundedFile file(path, max_bytes);
  if (file.opened() != FileRead::Whole) return file.opened();
  // The buffer starts at the file's own size (and one byte more, to see its
  // end or the bound) and grows only for a file that is longer than it
  // said, so a small file never costs the whole bound in memory.
  const std::size_t limit = max_bytes + 1;
  const long long size = file.size_hint();
  const std::size_t told = size > 0 ? static_cast<std::size_t>(size) + 1 : READ_CHUNK_BYTES;
  bytes.resize(told < limit ? told : limit);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2 < limit ? bytes.size() * 2 : limit);
    const ssize_t n = file.read(&bytes[got], bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  if (file.over()) return FileRead::TooLong;
  return file.failed() ? FileRead::Failed : FileRead::Whole;
}

std::string folder_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join_path(const std::string &folder, const std::string &name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string link_target(const std::string &path) {
  constexpr int MAX_LINKS = 40;
  std::string p = path;
  for (int hops = 0; hops < MAX_LINKS; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::vector<char> link(PATH_MAX + 1);
    const ssize_t n = readlink(p.c_str(), link.data(), PATH_MAX);
    if (n <= 0) break;
    const std::string to(link.data(), static_cast<std::size_t>(n));
    p = to[0] == '/' ? to : folder_of(p) + "/" + to;
  }
  return p;
}

OpenProblem open_problem(const char *path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return OpenProblem::None;
  }
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      return OpenProblem::Missing;
    case EACCES:
    case EPERM:
      return OpenProblem::NoPermission;
    case EMFILE:
    case ENFILE:
      return OpenProblem::TooManyFiles;
    default:
      return OpenProblem::Other;
  }
}
