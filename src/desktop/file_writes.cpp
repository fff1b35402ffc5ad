// The worker that writes the game's files beside its frames.
#include "desktop/file_writes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "desktop/paths.h"
#include "kits/safewrite.h"

FileWrites::~FileWrites() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void FileWrites::write(const std::string &path, std::string text, const std::string &keep_out) {
  ask(Job{path, std::move(text), keep_out, ""});
}

void FileWrites::remove(const std::string &path) { ask(Job{path, std::nullopt, "", ""}); }

void FileWrites::set_aside(const std::string &path, const std::string &aside) {
  ask(Job{path, std::nullopt, "", aside});
}

void FileWrites::ask(Job job) {
  if (job.path.empty()) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    bool merged = false;
    for (Job &waiting : jobs_)
      if (waiting.path == job.path) {
        waiting = std::move(job);
        merged = true;
        break;
      }
    if (!merged) jobs_.push_back(std::move(job));
    if (!worker_.joinable()) {
      try {
        worker_ = std::thread(&FileWrites::work, this);
      } catch (const std::system_error &) {
        // No thread to be had: the work is done here and now, late rather
        // than lost.
        std::deque<Job> now;
        now.swap(jobs_);
        for (const Job &j : now) carry_out(j);
        return;
      }
    }
  }
  wake_.notify_one();
}

std::optional<std::optional<std::string>> FileWrites::pending(const std::string &path) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto j = jobs_.rbegin(); j != jobs_.rend(); ++j)
    if (j->path == path) return j->text;
  if (doing_ && doing_->path == path) return doing_->text;
  return std::nullopt;
}

void FileWrites::settle() {
  std::unique_lock<std::mutex> hold(lock_);
  done_.wait(hold, [this] { return jobs_.empty() && !doing_; });
}

void FileWrites::work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return ending_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // ending, and nothing left to do
    doing_ = std::move(jobs_.front());
    jobs_.pop_front();
    hold.unlock();
    carry_out(*doing_);
    hold.lock();
    doing_.reset();
    done_.notify_all();
  }
}

void FileWrites::carry_out(const Job &job) {
  if (!job.aside.empty()) {
    if (rename(job.path.c_str(), job.aside.c_str()) != 0 && errno != ENOENT)
      std::fprintf(stderr, "hoplar: cannot move %s aside: %s\n", job.path.c_str(), std::strerror(errno));
    return;
  }
  if (!job.text) {
    if (unlink(job.path.c_str()) != 0 && errno != ENOENT)
      std::fprintf(stderr, "hoplar: cannot remove %s: %s\n", job.path.c_str(), std::strerror(errno));
    return;
  }
  const size_t slash = job.path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !make_folders(job.path.substr(0, slash), job.keep_out)) {
    std::fprintf(stderr, "hoplar: cannot make the folder of %s: %s\n", job.path.c_str(), std::strerror(errno));
    return;
  }
  if (replace_file(job.path.c_str(), *job.text) != WriteFault::None)
    std::fprintf(stderr, "hoplar: cannot write %s: %s\n", job.path.c_str(), std::strerror(errno));
}
