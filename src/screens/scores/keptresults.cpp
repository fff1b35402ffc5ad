#include "screens/scores/keptresults.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "kits/files.h"
#include "kits/ownnames.h"
#include "kits/safewrite.h"
#include "screens/scores/listreader.h"

namespace {

const char RESULT_INFIX[] = ".result-";
const char TAKEN_INFIX[] = ".in-";
constexpr std::size_t TAKEN_INFIX_LENGTH = sizeof TAKEN_INFIX - 1;

std::string taken_name(const std::string &file, const std::string &temporary) {
  return file + TAKEN_INFIX + base_of(temporary);
}

bool read_result(const std::string &file, ScoreEntry &entry) {
  ScoreEntry one[1];
  int count = 0;
  return read_list(file.c_str(), one, 1, count) == ListRead::Read && count == 1 && (entry = one[0]).time != 0;
}

time_t mtime_of(const std::string &file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 ? st.st_mtime : 0;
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
  const std::string prefix = "." + base_of(path) + RESULT_INFIX;
  std::vector<std::pair<time_t, PendingResult>> found;
  auto consider = [&](const std::string &file) {
    PendingResult pending{file, ScoreEntry{}};
    if (read_result(file, pending.result)) found.push_back({mtime_of(file), pending});
  };
  if (DIR *dir = opendir(folder.c_str())) {
    while (const dirent *entry = readdir(dir)) {
      const std::string name = entry->d_name;
      std::string rest;
      if (own_name_pid(name, prefix, &rest) == 0) continue;
      const std::string file = join_path(folder, name);
      if (rest.empty()) {
        if (file != own) consider(file);
        continue;
      }
      if (rest.compare(0, TAKEN_INFIX_LENGTH, TAKEN_INFIX) != 0) continue;
      // Taken by a write that stopped: if its new list is no longer there
      // under its temporary name, it was put in place with the result in it.
      const std::string temporary = join_path(list_folder, rest.substr(TAKEN_INFIX_LENGTH));
      const std::string untaken = file.substr(0, file.size() - rest.size());
      struct stat st;
      if (lstat(temporary.c_str(), &st) == 0) {
        if (std::rename(file.c_str(), untaken.c_str()) == 0 && untaken != own) consider(untaken);
      } else if (errno == ENOENT) {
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
