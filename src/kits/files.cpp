#include "kits/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileRead read_bounded(const char *path, std::size_t max_bytes, std::string &bytes) {
  bytes.clear();
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileRead::Unreadable;
  }
  // One byte past the bound tells a file of exactly the bound from a longer one.
  bytes.resize(max_bytes + 1);
  std::size_t got = 0;
  bool failed = false;
  while (got < bytes.size()) {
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
