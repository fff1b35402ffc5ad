// Where the game plays from and keeps its scores, decided on real folders.
#include "desktop/paths.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "tests/support/temp_folder.h"

namespace {

std::string real(const std::string &path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

mode_t mode_of(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

void mkdirs(const std::string &path) { ASSERT_EQ(std::system(("mkdir -p '" + path + "'").c_str()), 0) << path; }

// A scratch tree of folders, removed afterwards:
//   unpacked/          images/ sounds/ txtfiles/ (a game folder)
//   half/              images/ sounds/ (no txtfiles/)
//   prefix/bin/        the installed binary's folder
//   prefix/<data>/     images/ sounds/ (the installed data folder)
//   build/game/        images/ sounds/ (a build's game folder)
//   elsewhere/         nothing of the game
//   home/.local/share/hoplar/  images/ sounds/ txtfiles/ (copies an older version left)
//   custom/            images/ sounds/ (a launcher's own data folder)
class GameFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root = real(tmp_.path());
    for (const char *f : {"unpacked/images", "unpacked/sounds", "unpacked/txtfiles", "half/images", "half/sounds",
                          "prefix/bin", "build/game/images", "build/game/sounds", "elsewhere",
                          "home/.local/share/hoplar/images", "home/.local/share/hoplar/sounds",
                          "home/.local/share/hoplar/txtfiles", "custom/images", "custom/sounds"})
      mkdirs(root + "/" + f);
    installed = real(root + "/prefix/bin") + "/" + data_from_binary;
    mkdirs(installed + "/images");
    mkdirs(installed + "/sounds");
    installed = real(installed);
  }

  // The surroundings of a player with a home in the tree.
  Surroundings at(const std::string &cwd, const std::string &binary) const {
    Surroundings s;
    s.cwd = root + "/" + cwd;
    s.binary = binary.empty() ? "" : root + "/" + binary;
    s.home = root + "/home";
    return s;
  }

  const testenv::TempFolder tmp_{"paths"};
  std::string root, installed;
};

TEST_F(GameFolders, TheFolderOfTheGameDependsOnWhereItStartsAndWhatIsInstalled) {
  const std::string scores = root + "/home/.local/share/hoplar/txtfiles/";
  struct Case {
    const char *what;
    const char *cwd;
    const char *binary;
    const char *data_env;  // relative to the tree
    std::string data;      // expected folder to move to ("" stays)
    std::string scores;    // expected score folder
    bool warns;
  };
  const std::vector<Case> cases = {
      {"an unpacked game folder plays as always", "unpacked", "prefix/bin/hoplar", "", "", "txtfiles/", false},
      {"a game folder wins over a launcher's choice", "unpacked", "prefix/bin/hoplar", "custom", "", "txtfiles/",
       false},
      {"installed, started from anywhere", "elsewhere", "prefix/bin/hoplar", "", installed, scores, false},
      {"a folder without txtfiles/ is no game folder", "half", "prefix/bin/hoplar", "", installed, scores, false},
      {"the player's folder with an older version's copies is no game folder", "home/.local/share/hoplar",
       "prefix/bin/hoplar", "", installed, scores, false},
      {"the launcher's data folder wins over the installed one", "elsewhere", "prefix/bin/hoplar", "custom",
       root + "/custom", scores, false},
      {"a launcher's folder without game files is passed over", "elsewhere", "prefix/bin/hoplar", "elsewhere",
       installed, scores, true},
      {"the built binary plays its build's game folder", "elsewhere", "build/hoplar", "", root + "/build/game",
       scores, false},
      {"nothing found: stays, and the game reports what it misses", "elsewhere", "nowhere/hoplar", "", "",
       "txtfiles/", false},
      {"no binary known and no variable: stays", "elsewhere", "", "", "", "txtfiles/", false},
  };
  for (const Case &c : cases) {
    Surroundings s = at(c.cwd, c.binary);
    if (*c.data_env) s.data_env = root + "/" + c.data_env;
    const Places p = choose_places(s);
    EXPECT_EQ(p.data_folder, c.data) << c.what;
    EXPECT_EQ(p.score_folder, c.scores) << c.what;
    EXPECT_EQ(!p.warning.empty(), c.warns) << c.what << ": " << p.warning;
  }
}

TEST_F(GameFolders, ThePlayersFolderFollowsTheBaseDirectoryRules) {
  Surroundings s = at("elsewhere", "prefix/bin/hoplar");
  s.xdg_data_home = root + "/xdg";
  EXPECT_EQ(player_folder(s), root + "/xdg/hoplar");
  EXPECT_EQ(choose_places(s).score_folder, root + "/xdg/hoplar/txtfiles/");
  s.xdg_data_home = "relative/data";  // not absolute: ignored
  EXPECT_EQ(player_folder(s), root + "/home/.local/share/hoplar");
  s.xdg_data_home.clear();
  s.home.clear();
  EXPECT_EQ(player_folder(s), "");
  // With no home at all no scores are kept (never beside the installed game
  // files), and the player hears why.
  const Places p = choose_places(s);
  EXPECT_EQ(p.data_folder, installed);
  EXPECT_EQ(p.score_folder, "");
  EXPECT_NE(p.warning.find("HOME"), std::string::npos) << p.warning;
  EXPECT_EQ(score_path(p.score_folder, 0), "") << "no list path in the working directory";
}

// A relative or empty HOME names no folder: the account's home is taken.
TEST(HomeFolder, ARelativeOrEmptyHomeIsTakenAsUnset) {
  struct Case {
    const char *home, *account, *expected;
  } const cases[] = {
      {"/home/p", "/home/account", "/home/p"},
      {"homerel", "/home/account", "/home/account"},
      {"", "/home/account", "/home/account"},
      {nullptr, "/home/account", "/home/account"},
      {"./here", nullptr, ""},
      {"homerel", "rel/too", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(home_folder(c.home, c.account), c.expected) << (c.home ? c.home : "(unset)");
}

TEST_F(GameFolders, FoldersAreMadeWithTheirParentsPrivateToThePlayer) {
  const mode_t old = umask(022);
  const std::string deep = root + "/new/a/b";
  EXPECT_TRUE(make_folders(deep));
  EXPECT_EQ(mode_of(root + "/new"), 0700u);
  EXPECT_EQ(mode_of(deep), 0700u);
  // An existing folder is fine and keeps its mode.
  ASSERT_EQ(chmod((root + "/elsewhere").c_str(), 0755), 0);
  EXPECT_TRUE(make_folders(root + "/elsewhere"));
  EXPECT_EQ(mode_of(root + "/elsewhere"), 0755u);
  // The umask can only take away.
  umask(0277);
  EXPECT_TRUE(make_folders(root + "/narrow"));
  EXPECT_EQ(mode_of(root + "/narrow"), 0500u);
  umask(old);
  // A file in the way.
  std::ofstream(root + "/file") << "x";
  EXPECT_FALSE(make_folders(root + "/file/sub"));
  EXPECT_FALSE(make_folders(""));
  // A missing home is never made, nor anything above it; below an existing
  // one everything is.
  EXPECT_FALSE(make_folders(root + "/gone/home/.local/share/hoplar/txtfiles", root + "/gone/home"));
  EXPECT_EQ(mode_of(root + "/gone"), 0u);
  EXPECT_TRUE(make_folders(root + "/home/.local/share/hoplar2/txtfiles", root + "/home"));
}

// Whether an unprivileged player can make FOLDER, tried in a child that gives
// up root (root ignores file modes). -1 when privileges cannot be dropped.
int made_as_nobody(const std::string &folder) {
  const pid_t pid = fork();
  if (pid == 0) {
    const uid_t nobody = 65534;
    if (getuid() == 0 && (setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0))
      _exit(2);
    _exit(make_folders(folder) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) < 2 ? WEXITSTATUS(status) == 0 : -1;
}

TEST_F(GameFolders, AFolderThePlayerMayNotWriteIsReportedNotMade) {
  ASSERT_EQ(chmod(root.c_str(), 0755), 0);
  const std::string locked = root + "/locked";
  mkdirs(locked);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  EXPECT_EQ(made_as_nobody(locked + "/hoplar/txtfiles"), 0);
  EXPECT_EQ(mode_of(locked + "/hoplar"), 0u) << "a folder was made";
}

// The whole start-up step: it moves into the data folder and makes the score
// folder; the working directory and score folder are restored afterwards.
TEST_F(GameFolders, SettlingMovesIntoTheDataFolderAndMakesTheScoreFolder) {
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  const char *saved_home = getenv("HOME");
  const std::string home = saved_home ? saved_home : "";
  const char *saved_xdg = getenv("XDG_DATA_HOME");
  const std::string xdg = saved_xdg ? saved_xdg : "";
  ASSERT_EQ(chdir((root + "/elsewhere").c_str()), 0);
  mkdirs(root + "/fresh-home");
  setenv("HOME", (root + "/fresh-home").c_str(), 1);
  setenv(data_variable, (root + "/custom").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  const mode_t old_mask = umask(022);

  std::string score_folder = settle_game_files();
  char now[PATH_MAX];
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_EQ(std::string(now), root + "/custom");
  EXPECT_EQ(score_folder, root + "/fresh-home/.local/share/hoplar/txtfiles/");
  EXPECT_EQ(mode_of(root + "/fresh-home/.local/share/hoplar/txtfiles"), 0700u);
  EXPECT_EQ(score_path(score_folder, 3), root + "/fresh-home/.local/share/hoplar/txtfiles/hoplar3.txt");
  // Nothing of the game is copied into the player's folder.
  EXPECT_EQ(mode_of(root + "/fresh-home/.local/share/hoplar/images"), 0u);

  // A home that does not exist is not made: the lists' folder is named (a
  // result then tells the player it cannot be kept there) but nothing appears.
  setenv("HOME", (root + "/nonexistent").c_str(), 1);
  score_folder = settle_game_files();
  EXPECT_EQ(score_folder, root + "/nonexistent/.local/share/hoplar/txtfiles/");
  EXPECT_EQ(mode_of(root + "/nonexistent"), 0u);

  // Started again in an unpacked game folder, the game stays there.
  ASSERT_EQ(chdir((root + "/unpacked").c_str()), 0);
  score_folder = settle_game_files();
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  EXPECT_EQ(std::string(now), root + "/unpacked");
  EXPECT_EQ(score_folder, "txtfiles/");

  umask(old_mask);
  unsetenv(data_variable);
  if (saved_home) setenv("HOME", home.c_str(), 1);
  if (saved_xdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  ASSERT_EQ(chdir(before), 0);
}

}  // namespace
