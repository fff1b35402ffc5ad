// The game's files written by name, through the writer thread.
#include "desktop/file_writes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "desktop/paths.h"
#include "kits/safewrite.h"
#include "kits/writer.h"

void FileWrites::write(const std::string &path, std::string text, const std::string &keep_out) {
  ask(Job{path, std::move(text), keep_out, ""});
}

void FileWrites::remove(const std::string &path) { ask(Job{path, std::nullopt, "", ""}); }

void FileWrites::set_aside(const std::string &path, const std::string &aside) {
  ask(Job{path, std::nullopt, "", aside});
}

// Each ask is recorded as the newest for its path before it is queued, so pending() knows the
// outcome at once; an empty path is dropped.
void FileWrites::ask(Job job) {
  if (job.path.empty()) return;
  unsigned serial = 0;
  {
    std::lock_guard<std::mutex> hold(asked_->lock);
    // Serials tell asks apart: if file A is asked as serial 1, then again as serial 2, serial 1's
    // run finds 2 in the map and leaves that entry for the later ask.
    serial = ++asked_->asks;
    asked_->newest[job.path] = {serial, job.text};
  }
  // A newer write of the file replaces this one while it waits; removals
  // and moves aside always happen, in their turn.
  const bool replaceable = job.text.has_value();
  // The lambda holds its own copy of the shared Asked, so the map stays alive while the job waits;
  // its bool argument is unused.
  auto run = [asked = asked_, job, serial](bool) {
    carry_out(job);
    std::lock_guard<std::mutex> hold(asked->lock);
    const auto newest = asked->newest.find(job.path);
    if (newest != asked->newest.end() && newest->second.first == serial) asked->newest.erase(newest);
    return WriteStep::Done;
  };
  // No thread for the writer: the work is done here and now, late rather
  // than lost.
  if (!queue_write(job.path, run, replaceable)) run(false);
}

// The outer value is empty when no work waits; the inner one is empty for a removal or a move
// aside, as neither carries text.
std::optional<std::optional<std::string>> FileWrites::pending(const std::string &path) const {
  std::lock_guard<std::mutex> hold(asked_->lock);
  const auto newest = asked_->newest.find(path);
  if (newest == asked_->newest.end()) return std::nullopt;
  return newest->second.second;
}

void FileWrites::settle() { wait_for_writes(); }

void FileWrites::carry_out(const Job &job) {
  // Moves aside are checked first, because they carry no text and would otherwise be taken for
  // removals.
  if (!job.aside.empty()) {
    // A missing file (ENOENT) is not reported: there was nothing to move.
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
  // A path without a slash, or with its only slash first, has no folder to make.
  if (slash != std::string::npos && slash > 0 && !make_folders(job.path.substr(0, slash), job.keep_out)) {
    std::fprintf(stderr, "hoplar: cannot make the folder of %s: %s\n", job.path.c_str(), std::strerror(errno));
    return;
  }
  // Failures are only reported to standard error; the job is still done and its entry cleared.
  if (replace_file(job.path.c_str(), *job.text) != WriteFault::None)
    std::fprintf(stderr, "hoplar: cannot write %s: %s\n", job.path.c_str(), std::strerror(errno));
}
