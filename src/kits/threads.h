// The one way the game starts a thread of its own (the writer of files, the
// hint's thinker). The thread takes no signal: a close asked for by a signal
// goes to the game's own thread, which ends the screen. A system that has no
// thread to give (a process limit, no memory for its stack) is no crash:
// start() says so, the signals are as they were, and the caller does the
// work another way.
#pragma once

#include <pthread.h>

#include <functional>

// How a thread is made (pthread_create unless a test swaps it to stand for
// a system that refuses threads).
extern int (*thread_create)(pthread_t *thread, const pthread_attr_t *attributes, void *(*run)(void *),
                            void *argument);

class Thread {
 public:
  Thread() = default;
  // Waits for a thread still running.
  ~Thread() { join(); }
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;

  // Runs `work` on a new thread; false (errno set, nothing started) when the
  // system gives none. `what` names the work in the one line written to
  // standard error then.
  bool start(std::function<void()> work, const char *what);
  bool started() const { return started_; }
  // Waits for the thread to end (nothing when none was started).
  void join();
  // In a child made by fork(), which has no copy of the thread: no thread
  // was started.
  void forget() { started_ = false; }

 private:
  pthread_t id_{};
  bool started_ = false;
};
