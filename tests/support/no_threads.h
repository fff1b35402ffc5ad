// While a NoThreads lives, the system gives the game no new thread, as at a
// process limit (ulimit -u): the thread starter's seam refuses them. The
// writer's thread, when one is running, is ended first, so the writes too
// find none.
#pragma once

#include <pthread.h>

#include <cerrno>

#include "kits/threads.h"
#include "kits/writer.h"

namespace testenv {

class NoThreads {
 public:
  NoThreads() {
    finish_writes();
    thread_create = refuse;
  }
  ~NoThreads() { thread_create = pthread_create; }
  NoThreads(const NoThreads &) = delete;
  NoThreads &operator=(const NoThreads &) = delete;

 private:
  static int refuse(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *) { return EAGAIN; }
};

}  // namespace testenv
