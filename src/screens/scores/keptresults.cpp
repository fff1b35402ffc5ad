// Keeping results aside beside a list, and finding them again.
#include "screens/scores/keptresults.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "kits/files.h"
#include "kits/ownnames.h"
#include "kits/safewrite.h"

namespace {

const char RESULT_INFIX[] = ".result-";
const char TAKEN_INFIX[] = ".in-";
constexpr std::size_t TAKEN_INFIX_LENGTH = sizeof TAKEN_INFIX - 1;
// A kept result that is not one the game wrote is renamed to this, beside
// its list, where no reader looks again and the player can see it.
const char REJECTED_INFIX[] = ".rejected-";
// The safe writer's temporaries (safewrite.h): a kept result's own,
// .LIST.result-PID-TAG.new-PID-TAG, is left by a writer killed before
// putting it in place.
const char TEMPORARY_INFIX[] = ".new-";

std::string taken_name(const std::string &file, const std::string &temporary) {
  return file + TAKEN_INFIX + base_of(temporary);
}

enum class KeptRead {
  Result,    // one line the game wrote: `entry` holds it
  Rejected,  // not the game's: a link, no regular file, too long, garbage
  Unread,    // gone, or not readable now (no file handle left, a read error)
};

// Reads a kept result the way only the game's own passes: the file itself
// (a link is not followed), regular, with no other name, one short line.
KeptRead read_kept(const std::string &file, ScoreEntry &entry, time_t &mtime) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ELOOP || errno == EACCES || errno == ENXIO ? KeptRead::Rejected : KeptRead::Unread;
  KeptRead got = KeptRead::Rejected;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    got = KeptRead::Unread;
  } else if (S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size <= static_cast<off_t>(KEPT_RESULT_MAX_BYTES)) {
    mtime = st.st_mtime;
    char bytes[KEPT_RESULT_MAX_BYTES + 1];
    std::size_t size = 0;
    for (;;) {
      const ssize_t n = read(fd, bytes + size, sizeof bytes - size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) got = KeptRead::Unread;
      if (n <= 0) break;
      size += static_cast<std::size_t>(n);
      if (size == sizeof bytes) break;  // grew past the bound: not a result
    }
    if (got != KeptRead::Unread && size <= KEPT_RESULT_MAX_BYTES && parse_result_line(bytes, size, entry))
      got = KeptRead::Result;
  }
  close(fd);
  return got;
}

// Renames a kept result that is not the game's out of every reader's way.
void set_aside(const std::string &file, const std::string &list_base) {
  const std::string aside = join_path(folder_of(file), "." + list_base + REJECTED_INFIX + own_name_suffix());
  std::rename(file.c_str(), aside.c_str());
}

}  // namespace

bool keep_result(const char *path, const ScoreEntry &entry, std::string &file) {
  file.clear();
  if (!*path) {
    errno = ENOENT;
    return false;
  }
  // Written whole under a name no reader takes, then renamed: a window
  // merging results meanwhile sees it whole or not at all.
  const std::string name = join_path(folder_of(path), "." + base_of(path) + RESULT_INFIX + own_name_suffix());
  ReplaceOptions options;
  options.new_file_mode = 0600;
  options.in_place_when_folder_refuses = false;
  if (replace_file(name.c_str(), score_line(entry), options) != WriteFault::None) return false;
  file = name;
  return true;
}

std::vector<PendingResult> pending_results(const char *path, const std::string &own) {
  if (!*path) return {};
  const std::string folder = folder_of(path);
  const std::string list_folder = folder_of(link_target(path));
  const std::string list_base = base_of(path);
  const std::string prefix = "." + list_base + RESULT_INFIX;
  std::vector<std::pair<time_t, PendingResult>> found;
  auto consider = [&](const std::string &file) {
    PendingResult pending{file, ScoreEntry{}};
    time_t mtime = 0;
    switch (read_kept(file, pending.result, mtime)) {
      case KeptRead::Result: found.push_back({mtime, pending}); break;
      case KeptRead::Rejected: set_aside(file, list_base); break;
      case KeptRead::Unread: break;
    }
  };
  if (DIR *dir = opendir(folder.c_str())) {
    while (const dirent *entry = readdir(dir)) {
      const std::string name = entry->d_name;
      std::string rest;
      if (own_name_pid(name, prefix, &rest) == 0) continue;
      const std::string file = join_path(folder, name);
      const std::string untaken = file.substr(0, file.size() - rest.size());
      if (rest.empty()) {
        if (file != own) consider(file);
      } else if (rest.compare(0, TAKEN_INFIX_LENGTH, TAKEN_INFIX) == 0) {
        // Taken by a write that stopped: if its new list is no longer there
        // under its temporary name, it was put in place with the result in it.
        const std::string temporary = join_path(list_folder, rest.substr(TAKEN_INFIX_LENGTH));
        struct stat st;
        if (lstat(temporary.c_str(), &st) == 0) {
          if (std::rename(file.c_str(), untaken.c_str()) == 0 && untaken != own) consider(untaken);
        } else if (errno == ENOENT) {
          unlink(file.c_str());
        }
      } else if (const pid_t writer = own_name_pid(rest, TEMPORARY_INFIX)) {
        // A kept result's temporary whose writer is gone: whole, it is put
        // in place and ranked with the others; cut short, it never held a
        // result anyone was told of, and goes.
        if (writer == getpid() || process_alive(writer)) continue;
        ScoreEntry result{};
        time_t mtime = 0;
        const KeptRead read = read_kept(file, result, mtime);
        if (read == KeptRead::Result && std::rename(file.c_str(), untaken.c_str()) == 0)
          found.push_back({mtime, PendingResult{untaken, result}});
        else if (read == KeptRead::Rejected)
          unlink(file.c_str());
      }
    }
    closedir(dir);
  }
  if (!own.empty()) consider(own);
  std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<PendingResult> out;
  for (auto &f : found) out.push_back(f.second);
  return out;
}

bool take_results(const std::vector<std::string> &files, const std::string &temporary) {
  for (std::size_t i = 0; i < files.size(); ++i)
    if (std::rename(files[i].c_str(), taken_name(files[i], temporary).c_str()) != 0 && errno != ENOENT) {
      const int err = errno;
      while (i-- > 0) std::rename(taken_name(files[i], temporary).c_str(), files[i].c_str());
      errno = err;
      return false;
    }
  if (!files.empty()) sync_folder(folder_of(files.front()));
  return true;
}

void put_back_results(const std::vector<std::string> &files, const std::string &temporary) {
  for (const std::string &f : files) std::rename(taken_name(f, temporary).c_str(), f.c_str());
}

void remove_taken_results(const std::vector<std::string> &files, const std::string &temporary) {
  for (const std::string &f : files) unlink(taken_name(f, temporary).c_str());
}
