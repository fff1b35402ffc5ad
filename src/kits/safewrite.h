// The one way the game replaces a file on disk (the score lists, the results
// kept beside them, the settings file), so that a crash, a full disk or a
// failing file system never leaves half a file:
//
//   a symbolic link is followed, and its target replaced in its own folder;
//   the new bytes go to a temporary file there, TARGET.new-PID-TAG (a name no
//   player picks, see ownnames.h), written whole and synced;
//   the temporary is renamed over the target, and the folder synced, so the
//   old file stays whole until the new one is.
//
// Temporaries of the target that no running writer uses any more (their
// writer is gone, or they are a day old) are removed first. A replaced file
// keeps its mode; a new one gets what the umask allows, or a mode asked for.
// Where the folder refuses a temporary file (read-only), an existing file
// may be rewritten in place instead. A file that exists but is no regular
// file, or that the user may not write, is left as it is.
#pragma once

#include <string>

// Why a file was not written.
enum class WriteFault {
  None,
  ReadOnly,   // the file exists and the player may not write it
  NotAFile,   // the file is no regular file
  DiskFull,   // no room (or the quota is spent)
  Folder,     // its folder cannot be used: missing, not writable, read-only
  Failed,     // any other failure of the system
};

// The fault an errno value stands for.
WriteFault write_fault_of(int err);

// The rename that puts every new file in place (std::rename unless a test
// swaps it to stand for a crash or a failing file system).
extern int (*file_rename)(const char *from, const char *to);
// The sync that makes every new file and rename durable (fsync unless a test
// swaps it to stand for a slow disk).
extern int (*file_sync)(int fd);

struct ReplaceOptions {
  // The mode of a file made where there was none; -1: what the umask allows.
  int new_file_mode = -1;
  // Where the folder refuses a temporary file, an existing file is written
  // over in place (and cut to its new length) rather than not at all.
  bool in_place_when_folder_refuses = true;
};

// A new version of a file, written whole and synced beside its target but
// not yet put in place: for a writer that has something to do between the
// two (the score lists mark the results they take in).
class StagedReplacement {
 public:
  StagedReplacement(const char *path, const std::string &bytes, const ReplaceOptions &options = {});
  ~StagedReplacement();  // a temporary never put in place is removed
  StagedReplacement(const StagedReplacement &) = delete;
  StagedReplacement &operator=(const StagedReplacement &) = delete;

  // None when the new bytes are ready (or already written in place); else
  // why not, with error() the errno of the failure.
  WriteFault fault() const { return fault_; }
  int error() const { return error_; }
  // The file was rewritten in place: there is nothing to put in place.
  bool written_in_place() const { return in_place_; }
  // The temporary file holding the new bytes ("" when there is none).
  const std::string &temporary() const { return temporary_; }
  // The file replaced: the path with its links followed.
  const std::string &target() const { return target_; }

  // Renames the temporary over the target and syncs its folder. On a
  // failure (errno set) the temporary stays until discard() or the end of
  // this object, so the caller can undo its own steps first.
  WriteFault put_in_place();
  // Removes the temporary, if any is left.
  void discard();

 private:
  void fail(int err);
  std::string target_, temporary_;
  WriteFault fault_ = WriteFault::None;
  int error_ = 0;
  bool in_place_ = false;
};

// Makes renames in `folder` durable; a failure here loses nothing.
void sync_folder(const std::string &folder);

// Replaces the file at `path` with `bytes` in one go. On a failure the old
// file is as it was, nothing is left beside it, and errno tells why.
WriteFault replace_file(const char *path, const std::string &bytes, const ReplaceOptions &options = {});
