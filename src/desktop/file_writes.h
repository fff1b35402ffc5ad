// Files the game writes beside its frames, by name: each write (the whole
// file, by the one safe writer, its folder made when missing), removal or
// move aside goes to the game's writer thread (kits/writer.h), in the order
// asked; a file asked for again before its last write began is written
// once, with the newest text: the last one wins. What a file will hold is
// known at once, before the disk has it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class FileWrites {
 public:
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
  // The work asked for and not yet done, by file: its newest ask.
  struct Asked {
    std::mutex lock;
    std::map<std::string, std::pair<unsigned, std::optional<std::string>>> newest;
    unsigned asks = 0;
  };
  void ask(Job job);
  static void carry_out(const Job &job);

  std::shared_ptr<Asked> asked_ = std::make_shared<Asked>();
};
