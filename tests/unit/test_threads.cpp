// The one starter of the game's threads: its threads take no signal, the
// caller's signals are as they were whether a thread could be had or not,
// and a system that gives none is told, never thrown.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kits/threads.h"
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

