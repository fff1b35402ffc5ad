// While a NoThreads lives, the system gives the game no new thread, as at a
// process limit (ulimit -u): the thread starter's seam refuses them.
#pragma once

#include <pthread.h>

#include <cerrno>

#include "kits/threads.h"

namespace testenv {

class NoThreads {
 public:
  NoThreads() { thread_create = refuse; }
  ~NoThreads() { thread_create = pthread_create; }
  NoThreads(const NoThreads &) = delete;
  NoThreads &operator=(const NoThreads &) = delete;

 private:
  static int refuse(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *) { return EAGAIN; }
};

}  // namespace testenv
