// A disk whose syncs hang until the test lets them go, as a slow disk or a
// network home holds a write: what the game writes is not in place until
// then, and the frames must not wait for it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kits/safewrite.h"

namespace testenv {

class HeldDisk {
 public:
  HeldDisk() {
    state().held = true;
    state().syncs_started = 0;
    file_sync = sync_when_let_go;
  }
  ~HeldDisk() {
    release();
    file_sync = fsync;
  }
  HeldDisk(const HeldDisk &) = delete;
  HeldDisk &operator=(const HeldDisk &) = delete;

  static void release() {
    const std::lock_guard<std::mutex> lock(state().mutex);
    state().held = false;
    state().let_go.notify_all();
  }
  // Syncs begun since the disk was held.
  static int started() {
    const std::lock_guard<std::mutex> lock(state().mutex);
    return state().syncs_started;
  }
  // Waits up to ten seconds for a sync to begin: a write reached the disk.
  static bool wait_for_a_sync() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (started() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return started() > 0;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable let_go;
    bool held = false;
    int syncs_started = 0;
  };
  static State &state() {
    static State s;
    return s;
  }
  static int sync_when_let_go(int fd) {
    std::unique_lock<std::mutex> lock(state().mutex);
    ++state().syncs_started;
    state().let_go.wait(lock, [] { return !state().held; });
    return fsync(fd);
  }
};

}  // namespace testenv
