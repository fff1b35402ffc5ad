// Choosing where the game reads its files and keeps the high-score lists.
#include "desktop/paths.h"

#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kits/files.h"


// The build names the installed layout; a build without one plays from its
// own tree only.
#ifndef HOPLAR_DATA_FROM_BINARY
#define HOPLAR_DATA_FROM_BINARY "../share/hoplar"
#endif

// Joined to the binary's folder in choose_places and then resolved, so a binary in /usr/bin tries
// /usr/bin/../share/hoplar, which canonical turns into /usr/share/hoplar.
const char *const data_from_binary = HOPLAR_DATA_FROM_BINARY;
const char *const build_game_folder = "game";
const char *const data_variable = "HOPLAR_DATA";

namespace {

// holds_game_files needs both of these to be folders; the score folder is tested apart in
// is_game_folder, because an install's data folder need not have one.
const char *const GAME_FOLDERS[] = {"images", "sounds"};
const char *const SCORE_FOLDER = "txtfiles";
const char *const PLAYER_SUBFOLDER = "hoplar";
const char *const DEFAULT_DATA_HOME = ".local/share";
const char *const DEFAULT_STATE_HOME = ".local/state";
// Given to mkdir for each folder make_folders creates; the umask may narrow it further.
constexpr mode_t PRIVATE_FOLDER = 0700;

// stat follows symbolic links, so a link to a folder counts; a failed stat, such as a missing
// path, reads as no folder.
bool is_folder(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The canonical form of PATH, or PATH itself when it cannot be resolved.
std::string canonical(const std::string &path) {
  char buf[PATH_MAX];
  // When realpath fails, the path is given back unchanged, so same_folder still compares the text
  // as it is.
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

bool same_folder(const std::string &a, const std::string &b) {
  // An empty path never matches, so an empty player folder can never make the working directory
  // count as the player's own.
  return !a.empty() && !b.empty() && canonical(a) == canonical(b);
}

std::string join(const std::string &folder, const std::string &name) {
  // An empty folder gives NAME alone, relative to the working directory, and a trailing slash is
  // not doubled: join("a/", "b") is "a/b".
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// A folder the game was started in and has always played in.
bool is_game_folder(const std::string &folder) {
  return holds_game_files(folder) && is_folder(join(folder, SCORE_FOLDER));
}

}  // namespace

bool holds_game_files(const std::string &folder) {
  // Without this test, join("", "images") would look in the working directory and an unnamed
  // folder could pass.
  if (folder.empty()) return false;
  for (const char *f : GAME_FOLDERS)
    if (!is_folder(join(folder, f))) return false;
  return true;
}

std::string home_folder(const char *home_env, const char *account) {
  // A relative HOME falls through to the account's entry, which must be absolute too.
  if (home_env && home_env[0] == '/') return home_env;
  if (account && account[0] == '/') return account;
  return "";
}

std::string player_folder(const Surroundings &s) {
  // The XDG base directory rules ignore a relative XDG_DATA_HOME.
  if (!s.xdg_data_home.empty() && s.xdg_data_home[0] == '/') return join(s.xdg_data_home, PLAYER_SUBFOLDER);
  // Without an absolute XDG_DATA_HOME, a home of /home/p gives /home/p/.local/share/hoplar.
  if (s.home.empty() || s.home[0] != '/') return "";
  return join(join(s.home, DEFAULT_DATA_HOME), PLAYER_SUBFOLDER);
}

std::string state_folder(const std::string &xdg_state_home, const std::string &home) {
  // The same fallback for state: /home/p gives /home/p/.local/state/hoplar.
  if (!xdg_state_home.empty() && xdg_state_home[0] == '/') return join(xdg_state_home, PLAYER_SUBFOLDER);
  if (home.empty() || home[0] != '/') return "";
  return join(join(home, DEFAULT_STATE_HOME), PLAYER_SUBFOLDER);
}

// Reads the environment, and the password database when HOME is not absolute, on every call.
std::string state_folder() { return state_folder(environment_value("XDG_STATE_HOME"), this_process().home); }

Places choose_places(const Surroundings &s) {
  Places p;
  // Worked out first so the game-folder test can tell the player's own folder apart from a real
  // game folder.
  const std::string player = player_folder(s);
  // The player's own folder may still hold copies of the game files that an
  // older version made there; those are never played from.
  if (is_game_folder(s.cwd) && !same_folder(s.cwd, player)) {
    // A relative score folder with an empty data folder, so the game stays in the working
    // directory.
    p.score_folder = std::string(SCORE_FOLDER) + "/";
    return p;
  }

  // The data variable is tried before the binary's place; one without the game files only adds a
  // warning and the search goes on.
  if (!s.data_env.empty()) {
    if (holds_game_files(s.data_env))
      p.data_folder = s.data_env;
    else
      p.warning = std::string(data_variable) + "=" + s.data_env + " holds no game files; looking elsewhere";
  }
  if (p.data_folder.empty() && !s.binary.empty()) {
    const std::string here = folder_of(s.binary);
    // The installed layout is tried before the build tree's folder, and the first that holds the
    // game files wins; it is resolved so chdir and messages use the real path.
    for (const std::string &candidate : {join(here, data_from_binary), join(here, build_game_folder)})
      if (holds_game_files(candidate)) {
        p.data_folder = canonical(candidate);
        break;
      }
  }
  if (p.data_folder.empty()) {
    // Nowhere better: the game tells which of its files it misses.
    p.score_folder = std::string(SCORE_FOLDER) + "/";
    return p;
  }
  if (player.empty()) {
    // The installed files are nobody's to write: no scores are kept.
    p.score_folder.clear();
    if (!p.warning.empty()) p.warning += "; ";
    p.warning += "no home folder (HOME) to keep the high scores in: they will not be kept";
    return p;
  }
  // For example, /home/p/.local/share/hoplar gives /home/p/.local/share/hoplar/txtfiles/.
  p.score_folder = join(player, SCORE_FOLDER) + "/";
  return p;
}

std::string environment_value(const char *name) {
  const char *v = std::getenv(name);
  return v ? v : "";
}

Surroundings this_process() {
  Surroundings s;
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf)) s.cwd = buf;
  // readlink writes no terminating NUL, so one byte is held back and exactly n bytes are taken; on
  // failure the binary stays empty.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) s.binary.assign(buf, static_cast<size_t>(n));
  s.data_env = environment_value(data_variable);
  s.xdg_data_home = environment_value("XDG_DATA_HOME");
  const char *home = std::getenv("HOME");
  // The password database is asked only when HOME is not an absolute path.
  const passwd *pw = home && home[0] == '/' ? nullptr : getpwuid(getuid());
  s.home = home_folder(home, pw ? pw->pw_dir : nullptr);
  return s;
}

bool make_folders(const std::string &folder, const std::string &keep_out) {
  if (folder.empty()) return false;
  if (is_folder(folder)) return true;
  // Refuses KEEP_OUT itself and every folder above it: with KEEP_OUT "/home/p", the folder "/home"
  // matches "/home/", so it is not made. The last test handles a KEEP_OUT that ends in '/'. errno
  // is set so the caller can tell a missing home apart.
  if (!keep_out.empty() && (folder == keep_out || keep_out.compare(0, folder.size() + 1, folder + "/") == 0 ||
                            (keep_out.back() == '/' && keep_out.compare(0, keep_out.size() - 1, folder) == 0))) {
    errno = ENOENT;
    return false;
  }
  const std::string parent = folder_of(folder);
  // Parents are made first, by recursion that stops once folder_of gives back the same path; a
  // refused or failed parent stops the whole chain.
  if (parent != folder && !make_folders(parent, keep_out)) return false;
  // Another process making the folder at the same moment gives EEXIST, which still counts as
  // success when a folder is now there.
  return mkdir(folder.c_str(), PRIVATE_FOLDER) == 0 || (errno == EEXIST && is_folder(folder));
}

std::string settle_game_files() {
  const Surroundings s = this_process();
  const Places p = choose_places(s);
  if (!p.warning.empty()) std::fprintf(stderr, "hoplar: %s\n", p.warning.c_str());
  // With no data folder, the process stays where it is and the score folder is the relative
  // "txtfiles/".
  if (p.data_folder.empty()) return p.score_folder;
  if (chdir(p.data_folder.c_str()) != 0) {
    std::fprintf(stderr, "hoplar: cannot enter the game's data folder %s: %s\n", p.data_folder.c_str(),
                 std::strerror(errno));
    // chdir failed, so the relative score folder falls in whatever working directory the process
    // was started in.
    return std::string(SCORE_FOLDER) + "/";  // the game then tells which files it misses
  }
  // The trailing '/' is stripped before the folders are made, and the home folder is passed as
  // KEEP_OUT so a missing home is never created.
  if (!p.score_folder.empty() && !make_folders(p.score_folder.substr(0, p.score_folder.size() - 1), s.home)) {
    // ENOENT together with a missing home means make_folders refused to make the home folder, so
    // that case gets its own message.
    if (errno == ENOENT && !s.home.empty() && !is_folder(s.home))
      std::fprintf(stderr, "hoplar: the home folder %s does not exist, so the high scores cannot be kept\n",
                   s.home.c_str());
    else
      std::fprintf(stderr, "hoplar: cannot make the score folder %s: %s (scores will not be kept)\n",
                   p.score_folder.c_str(), std::strerror(errno));
  }
  return p.score_folder;
}
