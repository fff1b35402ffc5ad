// The one writer thread and its queue of file writes.
#include "kits/writer.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <list>
#include <mutex>
#include <new>

#include "kits/threads.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
  std::string file;
  WriteJob run;
  bool replaceable = false;
  bool running = false;
  Clock::time_point ready{};
};

class Writer {
 public:
  ~Writer() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  bool queue(const std::string &file, WriteJob run, bool replaces) {
    std::unique_lock<std::mutex> hold(lock_);
    if (!thread_.started()) {
      if (!thread_.start([this] { work(); }, "writing files")) return false;
      watch_forks();
    }
    if (replaces)
      jobs_.remove_if([&](const Job &j) { return j.file == file && j.replaceable && !j.running; });
    jobs_.push_back(Job{file, std::move(run), replaces, false, Clock::now()});
    hold.unlock();
    changed_.notify_all();
    return true;
  }

  void wait(bool ending) {
    std::unique_lock<std::mutex> hold(lock_);
    if (ending) ++ending_;
    changed_.notify_all();
    done_.wait(hold, [this] { return jobs_.empty(); });
    if (ending) --ending_;
  }

  void stop() {
    wait(true);
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = false;
  }

  bool busy() {
    std::lock_guard<std::mutex> hold(lock_);
    return !jobs_.empty();
  }

 private:
  // The first job that may run now: ready, and no job of its file before
  // it; else when the next one will be ready.
  std::list<Job>::iterator next_job(Clock::time_point now, Clock::time_point &wake) {
    wake = Clock::time_point::max();
    for (auto j = jobs_.begin(); j != jobs_.end(); ++j) {
      bool first_of_file = true;
      for (auto k = jobs_.begin(); k != j && first_of_file; ++k) first_of_file = k->file != j->file;
      if (!first_of_file) continue;
      if (ending_ > 0 || j->ready <= now) return j;
      if (j->ready < wake) wake = j->ready;
    }
    return jobs_.end();
  }

  void work() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      Clock::time_point wake;
      const auto job = next_job(Clock::now(), wake);
      if (job == jobs_.end()) {
        if (stopping_ && jobs_.empty()) return;
        if (wake == Clock::time_point::max())
          changed_.wait(hold);
        else
          changed_.wait_until(hold, wake);
        continue;
      }
      job->running = true;
      const bool ending = ending_ > 0 || stopping_;
      hold.unlock();
      // The job stays in its place meanwhile: only this thread takes a
      // running job out.
      WriteStep step = WriteStep::Done;
      try {
        step = job->run(ending);
      } catch (const std::exception &e) {
        // A job that could not go on (no memory for it) is given up, and said.
        std::fprintf(stderr, "hoplar: a write could not be done: %s\n", e.what());
      }
      hold.lock();
      job->running = false;
      if (step == WriteStep::Again && !ending) {
        job->ready = Clock::now() + std::chrono::milliseconds(WRITE_RETRY_MS);
      } else {
        jobs_.erase(job);
        done_.notify_all();
      }
    }
  }

  // A child made by fork() (a test acting as another user) has the writer's
  // memory but not its thread: it starts as a process that never wrote.
  // The lock is held across the fork, so the child's copy is a free one.
  void watch_forks() {
    static bool watched = false;  // pthread_atfork's hooks carry no state: registered once a process
    if (watched) return;
    watched = true;
    pthread_atfork([] { writer_of_fork().lock_.lock(); }, [] { writer_of_fork().lock_.unlock(); },
                   [] {
                     Writer &w = writer_of_fork();
                     w.lock_.unlock();
                     w.thread_.forget();
                     w.jobs_.clear();  // the parent's: the parent writes them
                     w.ending_ = 0;
                     w.stopping_ = false;
                     // No thread of the child waits on them.
                     new (&w.changed_) std::condition_variable();
                     new (&w.done_) std::condition_variable();
                   });
  }
  static Writer &writer_of_fork();

  std::mutex lock_;
  std::condition_variable changed_, done_;
  std::list<Job> jobs_;
  int ending_ = 0;
  bool stopping_ = false;
  Thread thread_;  // last: it ends before what it uses goes
};

// The process's one writer: every file goes through its one queue, in the
// order given, whoever gives it (the screens, the settings, the kept games),
// and the process waits for it once, at its end (finish_writes).
Writer &writer() {
  static Writer one;
  return one;
}

Writer &Writer::writer_of_fork() { return writer(); }

}  // namespace

bool queue_write(const std::string &file, WriteJob job, bool replaces) {
  return writer().queue(file, std::move(job), replaces);
}

void wait_for_writes(bool ending) { writer().wait(ending); }

bool writes_under_way() { return writer().busy(); }

void finish_writes() { writer().stop(); }
