// Files the game writes while its frames go on: each write (the whole file,
// by the one safe writer, its folder made when missing) or removal is done
// on a worker thread of its own, in the order asked, so a slow disk never
// holds up a frame. A file asked for again before the worker got to it is
// written once, with the newest text: the last one wins.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class FileWrites {
 public:
  FileWrites() = default;
  // Waits for the work asked for: a write is never cut short.
  ~FileWrites();
  FileWrites(const FileWrites &) = delete;
  FileWrites &operator=(const FileWrites &) = delete;

  // Writes `text` to `path`, making its folder when missing but never
  // `keep_out` (the home folder) or a folder above it.
  void write(const std::string &path, std::string text, const std::string &keep_out = "");
  // Removes `path` (nothing when it is not there).
  void remove(const std::string &path);
  // Moves `path` (a link itself, not what it names) to `aside`, over
  // whatever was there.
  void set_aside(const std::string &path, const std::string &aside);

  // What the file will be once the work asked for is done: nothing when no
  // work on it waits; else its text, or no text for a removal.
  std::optional<std::optional<std::string>> pending(const std::string &path) const;

  // Waits until every write asked for so far is done (a test's look).
  void settle();

 private:
  struct Job {
    std::string path;
    std::optional<std::string> text;  // none: remove, or move aside
    std::string keep_out;
    std::string aside;                // where it goes, when moved aside
  };
  void ask(Job job);
  void work();
  static void carry_out(const Job &job);

  mutable std::mutex lock_;
  std::condition_variable wake_, done_;
  std::deque<Job> jobs_;
  std::optional<Job> doing_;  // the job the worker is on
  bool ending_ = false;
  std::thread worker_;  // started with the first job
};
