// The one starter of the game's threads: its threads take no signal, the
// caller's signals are as they were whether a thread could be had or not,
// and a system that gives none is told, never thrown. And the writer that
// writes every file on a thread of its own: the jobs of one file in order,
// the last one given winning, while those of another go on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kits/threads.h"
#include "kits/writer.h"
#include "tests/support/no_threads.h"

namespace {

std::vector<int> blocked_of(const sigset_t &set) {
  std::vector<int> blocked;
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1}) blocked.push_back(sigismember(&set, sig));
  return blocked;
}

std::vector<int> blocked_now() {
  sigset_t now;
  pthread_sigmask(SIG_SETMASK, nullptr, &now);
  return blocked_of(now);
}

}  // namespace

TEST(ThreadStarter, ThreadTakesNoSignalAndTheCallersAreAsTheyWere) {
  sigset_t usr1, before;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &before);  // one blocked, the rest not
  const std::vector<int> caller = blocked_now();
  std::vector<int> in_thread;
  {
    Thread t;
    ASSERT_TRUE(t.start([&] { in_thread = blocked_now(); }, "a test"));
    EXPECT_TRUE(t.started());
    t.join();
    EXPECT_FALSE(t.started());
  }
  EXPECT_EQ(in_thread, std::vector<int>(5, 1)) << "every signal blocked in the thread";
  EXPECT_EQ(blocked_now(), caller);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TEST(ThreadStarter, NoThreadToBeHadIsToldAndNothingRuns) {
  const std::vector<int> caller = blocked_now();
  bool ran = false;
  testing::internal::CaptureStderr();
  {
    const testenv::NoThreads refused;
    Thread t;
    errno = 0;
    EXPECT_FALSE(t.start([&] { ran = true; }, "the test's work"));
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_FALSE(t.started());
  }
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ran);
  EXPECT_EQ(blocked_now(), caller) << "the signals blocked for the start are unblocked again";
  EXPECT_NE(told.find("no thread for the test's work"), std::string::npos) << told;
}

// Jobs of one file run in the order given, one at a time, a job that waits
// (Again) holding back the later ones of its file and none of another's; a
// job given as replacing drops the earlier replaceable ones not started.
TEST(Writer, OneFilesJobsKeepTheirOrderAndTheLastOneWins) {
  std::mutex m;
  std::vector<std::string> ran;
  auto note = [&](const std::string &what) {
    const std::lock_guard<std::mutex> hold(m);
    ran.push_back(what);
  };
  std::atomic<int> tries{0};
  std::atomic<bool> held{true};
  // The first job of "a" waits until let go; the others queue behind it.
  ASSERT_TRUE(queue_write("a", [&](bool) {
    ++tries;
    if (held.load()) return WriteStep::Again;
    note("a1");
    return WriteStep::Done;
  }));
  for (const char *v : {"a2", "a3", "a4"})
    ASSERT_TRUE(queue_write("a", [&, v](bool) {
      note(v);
      return WriteStep::Done;
    }, true));
  ASSERT_TRUE(queue_write("b", [&](bool) {
    note("b1");
    return WriteStep::Done;
  }));
  const auto b_ran = [&] {
    const std::lock_guard<std::mutex> hold(m);
    return !ran.empty();
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((tries < 3 || !b_ran()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    const std::lock_guard<std::mutex> hold(m);
    EXPECT_EQ(ran, std::vector<std::string>{"b1"}) << "another file's job goes on meanwhile";
  }
  EXPECT_TRUE(writes_under_way());
  held = false;
  wait_for_writes();
  EXPECT_FALSE(writes_under_way());
  EXPECT_EQ(ran, (std::vector<std::string>{"b1", "a1", "a4"})) << "a2 and a3 were replaced by a4";
}

// At the game's end a job that waits is told so, and is given up after
// that try; the writer's thread ends, and a later write starts it again.
TEST(Writer, FinishingTellsWaitingJobsAndTheWriterStartsAgain) {
  std::atomic<bool> told_ending{false};
  ASSERT_TRUE(queue_write("c", [&](bool ending) {
    if (ending) told_ending = true;
    return WriteStep::Again;
  }));
  finish_writes();
  EXPECT_TRUE(told_ending);
  EXPECT_FALSE(writes_under_way());
  bool again = false;
  ASSERT_TRUE(queue_write("c", [&](bool) {
    again = true;
    return WriteStep::Done;
  }));
  wait_for_writes();
  EXPECT_TRUE(again);
  const testenv::NoThreads refused;
  EXPECT_FALSE(queue_write("c", [](bool) { return WriteStep::Done; })) << "no thread: the caller writes";
}

// A child made by fork() (as the tests that act as another user make) has
// the writer's memory but no copy of its thread: its writes are done all
// the same, by a thread of its own.
TEST(Writer, AForkedChildWritesToo) {
  ASSERT_TRUE(queue_write("f", [](bool) { return WriteStep::Done; }));  // the parent's writer runs
  wait_for_writes();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(10);  // a write that never runs ends the child
    bool ran = false;
    if (!queue_write("f", [&](bool) {
          ran = true;
          return WriteStep::Done;
        }))
      _exit(2);
    wait_for_writes();
    _exit(ran ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}
