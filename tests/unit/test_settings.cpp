// The player's window choices kept between starts: where the file lives,
// what a hand-edited or damaged one gives, and a write that never leaves half
// a file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/settings.h"
#include "display/scale.h"
#include "kits/safewrite.h"
#include "kits/writer.h"
#include "tests/support/held_disk.h"
#include "tests/support/no_threads.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_file.h"

namespace {

// The names in a folder, but . and ..
std::vector<std::string> names_in(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *folder = opendir(dir.c_str())) {
    while (const dirent *e = readdir(folder))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(folder);
  }
  return names;
}

int failing_rename(const char *, const char *) {
  errno = EIO;
  return -1;
}

TEST(Settings, LiveInTheXdgConfigFolder) {
  struct Case {
    const char *xdg, *home, *want;
  };
  const Case cases[] = {
      {"", "/home/p", "/home/p/.config/hoplar/hoplar.conf"},
      {"/cfg", "/home/p", "/cfg/hoplar/hoplar.conf"},
      {"relative/cfg", "/home/p", "/home/p/.config/hoplar/hoplar.conf"},  // the XDG rules ignore it
      {"", "", ""},
      {"", "relative", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(settings_file(c.xdg, c.home), c.want) << c.xdg << " " << c.home;
}

TEST(Settings, WhatAFileGivesWhateverIsInIt) {
  struct Case {
    const char *text;
    bool full_screen;
    int scale;
    bool whole_steps = false;
    bool muted = false;
  };
  const Case cases[] = {
      {"", false, 0},
      {"fullscreen=yes\nscale=3\n", true, 3},
      {"  fullscreen = true \r\n scale = 2\r\n", true, 2},  // blanks and CR LF
      {"fullscreen=no\nscale=auto\n", false, 0},
      {"# fullscreen=yes\n", false, 0},                      // a comment
      {"fullscreen=maybe\nscale=9\n", false, 0},             // values that make no sense
      {"scale=0\nscale=33\nscale=-1\nscale=\n", false, 0},
      {"fullscreen\n=yes\nscale\n", false, 0},               // no value, no name
      {"fullscreen=yes\nfullscreen=no\n", false, 0},         // the last one wins
      {"FULLSCREEN=yes\ncolour=red\n", false, 0},            // names as written only
      {"scale=4", false, 4},                                 // no line end
      {"\x01\xff\xfe=\x7f\n\nfullscreen=1", true, 0},
      {"wholesteps=yes\n", false, 0, true},
      {"fullscreen=yes\nscale=2\nwholesteps=1\n", true, 2, true},
      {"wholesteps=yes\nwholesteps=no\n", false, 0, false},             // the last one wins
      {"wholesteps=sometimes\nWholeSteps=yes\n", false, 0, false},      // nonsense, a name not as written
      {"wholesteps=true\nfullscreen=maybe\n", false, 0, true},          // one bad line spoils no other
      {"sound=off\n", false, 0, false, true},
      {"sound=no\nscale=2\n", false, 2, false, true},
      {"sound=off\nsound=on\n", false, 0, false, false},                // the last one wins
      {"sound=quiet\nSound=off\n", false, 0, false, false},             // nonsense, a name not as written
  };
  for (const Case &c : cases) {
    const Settings got = parse_settings(c.text, MAX_SCALE);
    EXPECT_EQ(got.full_screen, c.full_screen) << c.text;
    EXPECT_EQ(got.scale, c.scale) << c.text;
    EXPECT_EQ(got.whole_steps, c.whole_steps) << c.text;
    EXPECT_EQ(got.muted, c.muted) << c.text;
  }
}

TEST(Settings, WrittenThenReadBack) {
  testenv::TempFolder home("settings");
  const std::string path = home.path() + "/config/hoplar/hoplar.conf";  // folders made on the way
  for (const Settings kept : {Settings{true, 0}, Settings{false, 2}, Settings{true, 4}, Settings{false, 0},
                              Settings{false, 0, true}, Settings{true, 3, true}, Settings{false, 0, false, true},
                              Settings{true, 2, true, true}}) {
    ASSERT_TRUE(write_settings(path, kept));
    EXPECT_TRUE(read_settings(path, MAX_SCALE) == kept) << settings_text(kept);
  }
  // The file alone is left in its folder: no temporary file beside it.
  int entries = 0;
  if (DIR *folder = opendir((home.path() + "/config/hoplar").c_str())) {
    while (const dirent *e = readdir(folder)) entries += e->d_name[0] != '.';
    closedir(folder);
  }
  EXPECT_EQ(entries, 1);
}

TEST(Settings, MissingDamagedOrStrangeFilesGiveTheDefaults) {
  testenv::TempFolder home("settings");
  const std::string folder = home.path() + "/hoplar";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/hoplar.conf";
  EXPECT_TRUE(read_settings(path, MAX_SCALE) == Settings{});  // missing
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);                      // a folder in its place
  EXPECT_TRUE(read_settings(path, MAX_SCALE) == Settings{});
  EXPECT_FALSE(write_settings(path, Settings{true, 2}));         // cannot be replaced: told, no crash
  rmdir(path.c_str());
  testenv::spit(path, std::string(100000, 'x') + "\nfullscreen=yes\n");  // huge: read no further than a file's worth
  EXPECT_TRUE(read_settings(path, MAX_SCALE) == Settings{});
  // Zero bytes in a line: that line is skipped, the others kept.
  testenv::spit(path, std::string("fullscreen=yes\n") + std::string(3, '\0') + "scale=2\nscale=3\n");
  EXPECT_TRUE((read_settings(path, MAX_SCALE) == Settings{true, 3}));
  EXPECT_TRUE(read_settings("", MAX_SCALE) == Settings{});
  EXPECT_FALSE(write_settings("", Settings{}));
}

// The settings file is written the way every file of the game is: a write
// that fails at its last step leaves the old file and nothing beside it, and
// a settings file that is a link (a player's dotfiles kept elsewhere) is
// replaced at its target, the link kept, its mode too.
TEST(Settings, FailedWriteKeepsTheOldFileAndALinkIsFollowed) {
  testenv::TempFolder home("settings");
  const std::string folder = home.path() + "/hoplar";
  const std::string path = folder + "/hoplar.conf";
  ASSERT_TRUE(write_settings(path, Settings{true, 2}));
  const std::string before = testenv::slurp(path);
  file_rename = failing_rename;
  const bool written = write_settings(path, Settings{false, 3});
  file_rename = std::rename;
  EXPECT_FALSE(written);
  EXPECT_EQ(testenv::slurp(path), before);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"hoplar.conf"});

  const std::string kept = home.path() + "/dotfiles.conf";
  ASSERT_EQ(rename(path.c_str(), kept.c_str()), 0);
  ASSERT_EQ(chmod(kept.c_str(), 0600), 0);
  ASSERT_EQ(symlink("../dotfiles.conf", path.c_str()), 0);
  ASSERT_TRUE(write_settings(path, Settings{false, 3}));
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE((read_settings(kept, MAX_SCALE) == Settings{false, 3}));
  ASSERT_EQ(stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace

// F11 and F10 write the settings on the writer's thread: a disk that holds
// the write never holds up the caller, the file is old or new, never half,
// and presses made meanwhile end in the last choice. With no thread to be
// had, the file is written at once.
TEST(Settings, WrittenLaterTheLastChoiceWinning) {
  testenv::TempFolder home("settings");
  const std::string path = home.path() + "/hoplar/hoplar.conf";
  ASSERT_TRUE(write_settings(path, Settings{false, 0}));
  const std::string before = testenv::slurp(path);
  {
    const testenv::HeldDisk disk;
    write_settings_later(path, Settings{true, 0});  // returns with the disk held
    ASSERT_TRUE(testenv::HeldDisk::wait_for_a_sync());
    write_settings_later(path, Settings{false, 0, true});
    write_settings_later(path, Settings{true, 0, true});
    EXPECT_EQ(testenv::slurp(path), before) << "nothing in place before it is written whole";
    EXPECT_TRUE(writes_under_way());
  }
  wait_for_writes();
  EXPECT_TRUE((read_settings(path, MAX_SCALE) == Settings{true, 0, true}));
  EXPECT_EQ(names_in(home.path() + "/hoplar"), std::vector<std::string>{"hoplar.conf"});
  const testenv::NoThreads refused;
  write_settings_later(path, Settings{false, 2});
  EXPECT_TRUE((read_settings(path, MAX_SCALE) == Settings{false, 2})) << "written at once";
}
