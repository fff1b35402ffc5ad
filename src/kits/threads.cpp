// Starting the game's own threads, with no signals, and telling when none can start.
#include "kits/threads.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

int (*thread_create)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *) = pthread_create;

namespace {

void *run_work(void *argument) {
  // Owns the copy start() allocated, so it is deleted when the work returns.
  const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()> *>(argument));
  (*work)();
  return nullptr;
}

}  // namespace

bool Thread::start(std::function<void()> work, const char *what) {
  // The earlier thread is joined first so id_ is not overwritten while it runs.
  if (started_) join();
  int err = ENOMEM;
  auto *argument = new (std::nothrow) std::function<void()>(std::move(work));
  if (argument) {
    sigset_t all, before;
    sigfillset(&all);
    // The new thread inherits this full mask; the caller's own mask is restored right after.
    pthread_sigmask(SIG_BLOCK, &all, &before);
    err = thread_create(&id_, nullptr, run_work, argument);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // Only a started thread frees the argument (in run_work); otherwise it is freed here.
    if (err != 0) delete argument;
  }
  if (err != 0) {
    std::fprintf(stderr, "hoplar: the system gave no thread for %s (%s): the game's own thread does it instead\n", what,
                 std::strerror(err));
    // Set after fprintf, which may change errno.
    errno = err;
    return false;
  }
  started_ = true;
  return true;
}

void Thread::join() {
  if (!started_) return;
  pthread_join(id_, nullptr);
  started_ = false;
}
