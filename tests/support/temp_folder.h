// Temporary folders of the tests, gone when the test is done with them.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testenv {

// Removes `path` and, when it is a folder, everything in it, whatever the
// modes a test left on it; links are removed, never followed.
inline void remove_tree(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlink(path.c_str());
    return;
  }
  chmod(path.c_str(), 0700);  // a test may have left it unreadable or read-only
  if (DIR *folder = opendir(path.c_str())) {
    while (const dirent *e = readdir(folder)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") remove_tree(path + "/" + name);
    }
    closedir(folder);
  }
  rmdir(path.c_str());
}

// A new folder /tmp/hoplar-WHAT-XXXXXX, removed with everything in it when
// the object goes (by the process that made it, not by a forked child).
class TempFolder {
 public:
  explicit TempFolder(const std::string &what) : owner_(getpid()) {
    std::string tmpl = "/tmp/hoplar-" + what + "-XXXXXX";
    if (!mkdtemp(&tmpl[0])) throw std::runtime_error("mkdtemp " + tmpl);
    path_ = tmpl;
  }
  ~TempFolder() {
    if (getpid() == owner_) remove_tree(path_);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
  pid_t owner_;
};

}  // namespace testenv
