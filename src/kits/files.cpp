#include "kits/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Where a file says it is empty (a pipe-like or growing file), the first read.
constexpr std::size_t READ_CHUNK_BYTES = 4096;

}  // namespace

int open_regular(const char *path, bool &missing, long long &size) {
  missing = false;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  size = st.st_size;
  return fd;
}

FileRead read_bounded(const char *path, std::size_t max_bytes, std::string &bytes) {
  bytes.clear();
  bool missing;
  long long size = 0;
  const int fd = open_regular(path, missing, size);
  if (fd < 0) return missing ? FileRead::Missing : FileRead::Unreadable;
  // One byte past the bound tells a file of exactly the bound from a longer
  // one. The buffer starts at the file's own size (and one byte more, to see
  // its end) and grows only for a file that is longer than it said, so a
  // small file never costs the whole bound in memory.
  const std::size_t limit = max_bytes + 1;
  const std::size_t told = size > 0 ? static_cast<std::size_t>(size) + 1 : READ_CHUNK_BYTES;
  bytes.resize(told < limit ? told : limit);
  std::size_t got = 0;
  bool failed = false;
  while (got < limit) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2 < limit ? bytes.size() * 2 : limit);
    const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (got > max_bytes) {
    bytes.resize(max_bytes);
    return FileRead::TooLong;
  }
  bytes.resize(got);
  return failed ? FileRead::Failed : FileRead::Whole;
}

std::string folder_of(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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
