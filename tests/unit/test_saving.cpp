// Saving a finished game's result: on the saver's own thread, so a slow
// disk never holds up the frames; and the results kept aside beside a list,
// of which only the game's own are ranked, each exactly once, even when the
// window was killed while keeping one.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/catalogue.h"
#include "kits/ownnames.h"
#include "kits/safewrite.h"
#include "screens/scores/saving.h"
#include "screens/scores/score_list.h"
#include "tests/support/game_env.h"
#include "tests/support/held_disk.h"
#include "tests/support/lock_patience.h"
#include "tests/support/no_threads.h"
#include "tests/support/text_file.h"
#include "tests/support/score_folder.h"

namespace {

using testenv::all_in;
using testenv::slurp;
using testenv::spit;

const char *const kFile0 = "txtfiles/hoplar0.txt";
const char *const kFile1 = "txtfiles/hoplar1.txt";


int names_starting(const std::string &prefix) {
  int n = 0;
  for (const std::string &f : all_in("txtfiles")) n += f.rfind(prefix, 0) == 0;
  return n;
}

// `n` results of one peg, the first taking `first_time` seconds, a second more each.
std::string lines(int n, int first_time) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "P" + std::to_string(i) + "\t1\t" + std::to_string(first_time + i) + "\n";
  return s;
}

ScoreEntry entry(const char *player, int pegs, int time) {
  ScoreEntry e{};
  std::snprintf(e.player, sizeof e.player, "%s", player);
  e.pegs = pegs;
  e.time = time;
  return e;
}

// The saver's outcome, waited for (it works on its own thread).
Saving outcome(const ResultSaver &saver) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (saving_under_way(saver.state()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return saver.state();
}

using testenv::HeldDisk;

class Saver : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::enter_fresh_folder();
    file_rename = std::rename;
    file_sync = fsync;
  }
  void TearDown() override {
    file_rename = std::rename;
    file_sync = fsync;
  }
};

}  // namespace

// A disk that takes its time: the saver's start returns while it writes,
// the state says so and the frames only look at it; nothing is told until
// the result is in, and then it is, once.
TEST_F(Saver, SlowDiskNeverHoldsUpTheFrames) {
  spit(kFile0, lines(2, 50));
  HeldDisk disk;
  std::optional<ResultSaver> saver;
  saver.emplace(testenv::list_path(0), entry("NEW", 1, 9));  // returns with the disk still held
  EXPECT_EQ(saver->state(), Saving::Writing);
  EXPECT_TRUE(saver->has_result());
  for (int frame = 0; frame < 10; ++frame) {
    EXPECT_EQ(saver->step(), Saving::Writing);
    EXPECT_EQ(saver->message(), std::vector<std::string>{});
  }
  ASSERT_TRUE(HeldDisk::wait_for_a_sync()) << "the saver reached the disk";
  EXPECT_EQ(saver->state(), Saving::Writing);
  EXPECT_EQ(slurp(kFile0), lines(2, 50)) << "nothing in place before it is written whole";
  HeldDisk::release();
  EXPECT_EQ(outcome(*saver), Saving::Done);
  EXPECT_EQ(saver->message(), std::vector<std::string>{});
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(2, 50));
  EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
}

// The screen left (or the window closed) in the middle of a slow write: the
// saver's end waits for the write, so the list is new, whole, and holds the
// result once, with nothing left beside it.
TEST_F(Saver, LeavingWhileTheDiskIsSlowFinishesTheWrite) {
  spit(kFile0, lines(2, 50));
  HeldDisk disk;
  std::optional<ResultSaver> saver;
  saver.emplace(testenv::list_path(0), entry("NEW", 1, 9));
  std::thread leave([&] { saver.reset(); });
  while (HeldDisk::started() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  HeldDisk::release();
  leave.join();
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(2, 50));
  EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
}

// A result that could not go in is told once on standard error, and the
// screen's message, read every frame, stays the same.
TEST_F(Saver, WhatWentWrongIsToldOnce) {
  ASSERT_EQ(mkfifo(kFile0, 0644), 0);  // a list that cannot be read
  testing::internal::CaptureStderr();
  std::vector<std::string> first;
  {
    ResultSaver saver(testenv::list_path(0), entry("NEW", 1, 9));
    EXPECT_EQ(outcome(saver), Saving::Unreadable);
    first = saver.message();
    for (int frame = 0; frame < 20; ++frame) EXPECT_EQ(saver.message(), first);
  }
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0], "The high-score list could not be read");
  EXPECT_EQ(first[2], "Your result is kept for the list's next save.");
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("hoplar: The high-score list could not be read: txtfiles/hoplar0.txt: Your result is kept"),
            std::string::npos)
      << told;
}

// A list held by another window of the game: the card says it is busy, the
// saver tries again on its own, and the result goes in once the list is let
// go; a screen left while it waits leaves the result kept aside, and the
// next write of the list takes it.
TEST_F(Saver, BusyListIsTriedAgainOnItsOwn) {
  spit(kFile0, lines(1, 50));
  // Short, and still long enough for the other window's letting go (its
  // record is cleared a moment before its lock goes).
  const testenv::LockPatience short_wait(40);
  {
    std::optional<ListLock> other_window;
    other_window.emplace(kFile0, 0);
    ASSERT_TRUE(other_window->held());
    ResultSaver saver(testenv::list_path(0), entry("NEW", 1, 9));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (saver.state() != Saving::Waiting && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(saver.state(), Saving::Waiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * SAVING_RETRY_MS));
    EXPECT_EQ(saver.state(), Saving::Waiting) << "a window of the game is waited for past the patience";
    other_window.reset();
    EXPECT_EQ(outcome(saver), Saving::Done);
  }
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(1, 50));
  {
    const ListLock other_window(kFile0, 0);
    ResultSaver saver(testenv::list_path(0), entry("LEFT", 1, 8));
    // The screen is left at once: no wait for the lock.
  }
  EXPECT_EQ(names_starting(".hoplar0.txt.result-"), 1);
  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(kFile0), "LEFT\t1\t8\nNEW\t1\t9\n" + lines(1, 50));
  EXPECT_EQ(names_starting(".hoplar0.txt.result-"), 0);
}

// A puzzle won within its first second takes 0 seconds: it is ranked as
// the rules say (an empty entry at its place, leaving no line; the last
// entry of a full list is gone all the same), and its kept file goes with
// the write that ranked it.
TEST_F(Saver, ZeroSecondResultIsRankedAndLeavesNothingBehind) {
  struct Case {
    const char *what;
    std::string list, after;
  } const cases[] = {
      {"a full list loses its last entry", lines(SCORE_LIST_LENGTH, 50), lines(SCORE_LIST_LENGTH - 1, 50)},
      {"a list with room keeps every entry", lines(3, 50), lines(3, 50)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spit(kFile0, c.list);
    {
      ResultSaver saver(testenv::list_path(0), entry("FAST", 1, 0));
      EXPECT_EQ(outcome(saver), Saving::Done);
    }
    EXPECT_EQ(slurp(kFile0), c.after);
    EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
  }
}

// A result past the bounds a kept result is held to (the clock a moment past
// its limit) is never set aside unranked: it goes into the list from memory.
TEST_F(Saver, ResultPastTheKeptBoundsIsRankedFromMemory) {
  spit(kFile0, lines(2, 50));
  {
    ResultSaver saver(testenv::list_path(0), entry("LATE", 1, CLOCK_LIMIT_SECONDS + 10));
    EXPECT_EQ(outcome(saver), Saving::Done);
  }
  EXPECT_EQ(slurp(kFile0), lines(2, 50) + "LATE\t1\t36010\n");
  EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
}

namespace {

// A kept result's name, as the game makes it.
std::string kept_name(int board) {
  return "txtfiles/.hoplar" + std::to_string(board) + ".txt.result-" + own_name_suffix();
}

// A pid no process has: a child's, once it is gone.
pid_t gone_pid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

// What a hostile or broken environment leaves under a kept result's name:
// never ranked, set aside once under a name that says so, never read again;
// the files the game can write itself are ranked and removed.
TEST_F(Saver, OnlyTheGamesOwnKeptResultsAreRanked) {
  const std::string old = lines(2, 50);
  struct Case {
    const char *what;
    std::function<void(const std::string &file)> make;
    std::string ranked;  // the line it gives in the list, "" when none
  } const cases[] = {
      {"a link to another board's list",
       [](const std::string &f) { ASSERT_EQ(symlink("hoplar1.txt", f.c_str()), 0); }, ""},
      {"a link to a good result elsewhere",
       [](const std::string &f) {
         spit("txtfiles/elsewhere", "LINKED\t1\t5\n");
         ASSERT_EQ(symlink("elsewhere", f.c_str()), 0);
       },
       ""},
      {"a second name of a good result (a hard link)",
       [](const std::string &f) {
         spit("txtfiles/elsewhere", "LINKED\t1\t5\n");
         ASSERT_EQ(link("txtfiles/elsewhere", f.c_str()), 0);
       },
       ""},
      {"pegs past any int", [](const std::string &f) { spit(f, "HUGE\t99999999999999999999\t5\n"); }, ""},
      {"more pegs than any board has", [](const std::string &f) { spit(f, "MANY\t226\t5\n"); }, ""},
      {"no pegs", [](const std::string &f) { spit(f, "NONE\t0\t5\n"); }, ""},
      {"a negative time", [](const std::string &f) { spit(f, "NEG\t1\t-5\n"); }, ""},
      {"ten hours", [](const std::string &f) { spit(f, "LONG\t1\t36000\n"); }, ""},
      {"a signed or padded number", [](const std::string &f) { spit(f, "PAD\t+1\t 5\n"); }, ""},
      {"a NUL in the name", [](const std::string &f) { spit(f, std::string("A\0B\t1\t5\n", 8)); }, ""},
      {"a lower-case name", [](const std::string &f) { spit(f, "abc\t1\t5\n"); }, ""},
      {"a name of eleven", [](const std::string &f) { spit(f, "ABCDEFGHIJK\t1\t5\n"); }, ""},
      {"trailing garbage", [](const std::string &f) { spit(f, "TAIL\t1\t5\nx"); }, ""},
      {"two lines", [](const std::string &f) { spit(f, "ONE\t1\t5\nTWO\t1\t6\n"); }, ""},
      {"no line end", [](const std::string &f) { spit(f, "CUT\t1\t5"); }, ""},
      {"a CR LF line end", [](const std::string &f) { spit(f, "CRLF\t1\t5\r\n"); }, ""},
      {"an empty file", [](const std::string &f) { spit(f, ""); }, ""},
      {"a good line, then a sparse gigabyte",
       [](const std::string &f) {
         spit(f, "GIGA\t1\t5\n");
         ASSERT_EQ(truncate(f.c_str(), off_t(1) << 30), 0);
       },
       ""},
      {"a named pipe", [](const std::string &f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, ""},
      {"a folder", [](const std::string &f) { ASSERT_EQ(mkdir(f.c_str(), 0700), 0); }, ""},
      // What the game itself writes.
      {"an empty name (Return with no name typed)", [](const std::string &f) { spit(f, "\t1\t7\n"); }, "\t1\t7\n"},
      {"ten characters with spaces", [](const std::string &f) { spit(f, " A1 B2 C3 \t1\t7\n"); }, " A1 B2 C3 \t1\t7\n"},
      {"the most pegs, the longest time", [](const std::string &f) { spit(f, "BIG\t225\t35999\n"); },
       "BIG\t225\t35999\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spit(kFile0, old);
    spit(kFile1, "BOARD ONE\t1\t3\n");
    const std::string file = kept_name(0);
    c.make(file);
    EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
    const std::string after = slurp(kFile0);
    if (c.ranked.empty()) {
      EXPECT_EQ(after, old);
      struct stat st;
      EXPECT_NE(lstat(file.c_str(), &st), 0) << "set aside";
      EXPECT_EQ(names_starting(".hoplar0.txt.rejected-"), 1);
      // Set aside once: the next write reads it no more and leaves it be.
      EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
      EXPECT_EQ(slurp(kFile0), old);
      EXPECT_EQ(names_starting(".hoplar0.txt.rejected-"), 1);
    } else {
      EXPECT_EQ(after.size(), old.size() + c.ranked.size()) << after;
      EXPECT_NE(after.find(c.ranked), std::string::npos) << after;
      EXPECT_EQ(names_starting(".hoplar0.txt.re"), 0) << "ranked and removed";
    }
    EXPECT_EQ(slurp(kFile1), "BOARD ONE\t1\t3\n") << "the other board's list untouched";
    for (const std::string &f : all_in("txtfiles")) {
      const std::string path = "txtfiles/" + f;
      if (rmdir(path.c_str()) != 0) unlink(path.c_str());
    }
  }
}

// Thousands of hostile kept files are set aside by one write; after it the
// browser's sort finds none of them in its way.
TEST_F(Saver, ThousandsOfHostileKeptFilesAreSetAsideOnce) {
  spit(kFile0, lines(2, 50));
  constexpr int FILES = 3000;
  for (int i = 0; i < FILES; ++i) spit(kept_name(0), "X\t99999999999999999999\t-5\n");
  spit(kept_name(0), "REAL\t1\t9\n");  // a true one among them
  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(kFile0), "REAL\t1\t9\n" + lines(2, 50));
  EXPECT_EQ(names_starting(".hoplar0.txt.result-"), 0);
  EXPECT_EQ(names_starting(".hoplar0.txt.rejected-"), FILES);
  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(kFile0), "REAL\t1\t9\n" + lines(2, 50));
  EXPECT_EQ(names_starting(".hoplar0.txt.rejected-"), FILES);
}

namespace {
int crash_instead_of_rename(const char *, const char *) { _exit(3); }
}  // namespace

// The window killed while keeping a result aside, between writing the kept
// file's temporary and putting it in place: the next write ranks it, once,
// and leaves nothing behind. A temporary cut short by a writer that is gone
// is removed unranked; one whose writer still runs is left to it.
TEST_F(Saver, KeptResultOfAKilledWindowIsRankedAtTheNextWrite) {
  spit(kFile0, lines(2, 50));
  auto keep_and_die = [] {
    file_rename = crash_instead_of_rename;
    std::string file;
    keep_result(kFile0, entry("KILLED", 1, 9), file);
    _exit(0);
  };
  EXPECT_EXIT(keep_and_die(), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(names_starting(".hoplar0.txt.result-"), 1) << "its temporary, complete";

  // A temporary cut short, and one whose writer runs (this process).
  const std::string cut = kept_name(0) + ".new-" + std::to_string(gone_pid()) + "-0123456789abcdef";
  spit(cut, "CUT\t1\t");
  const std::string busy = kept_name(0) + ".new-" + own_name_suffix();
  spit(busy, "BUSY\t1\t4\n");

  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(kFile0), "KILLED\t1\t9\n" + lines(2, 50));
  std::vector<std::string> left{busy.substr(std::strlen("txtfiles/")), LOCK_FILE, "hoplar0.txt"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(all_in("txtfiles"), left);
  unlink(busy.c_str());
  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(kFile0), "KILLED\t1\t9\n" + lines(2, 50)) << "ranked once";
  EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
}

// Where the system gives no thread, the saving is done on the frames: the
// first look leaves the list as it was (the card that tells of the saving
// shows first), the second ranks the result in. A screen left before that
// takes the result in as it goes; a busy list is tried at each look and,
// the screen left, the result stays kept aside for the list's next write.
TEST_F(Saver, WithoutAThreadTheFramesSaveBehindTheCard) {
  const testenv::NoThreads refused;
  spit(kFile0, lines(2, 50));
  {
    ResultSaver saver(testenv::list_path(0), entry("NEW", 1, 9));
    EXPECT_TRUE(saver.on_frames());
    EXPECT_EQ(saver.step(), Saving::Writing);
    EXPECT_EQ(slurp(kFile0), lines(2, 50)) << "the card shows before the disk is touched";
    EXPECT_EQ(saver.step(), Saving::Done);
    EXPECT_EQ(saver.message(), std::vector<std::string>{});
    EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(2, 50));
  }
  {
    ResultSaver saver(testenv::list_path(0), entry("LEFT", 1, 8));
    EXPECT_EQ(saver.step(), Saving::Writing);
    saver.screen_left();
    EXPECT_EQ(slurp(kFile0), "LEFT\t1\t8\nNEW\t1\t9\n" + lines(2, 50));
  }
  {
    const ListLock other_window(kFile0, 0);
    ResultSaver saver(testenv::list_path(0), entry("LATE", 1, 7));
    for (const Saving expected : {Saving::Writing, Saving::Waiting, Saving::Waiting}) EXPECT_EQ(saver.step(), expected);
    saver.screen_left();
  }
  EXPECT_EQ(names_starting(".hoplar0.txt.result-"), 1);
  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(kFile0), "LATE\t1\t7\nLEFT\t1\t8\nNEW\t1\t9\n" + lines(2, 50));
  EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
}
