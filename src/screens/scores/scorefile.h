// One high-score list on disk: a text file of at most 20 lines, each
// "name<TAB>pegs<TAB>seconds" and a line end. This part knows nothing of
// Allegro or of the boards, so the reader can be built and fuzzed alone.
#pragma once

#include <cstdio>
#include <string>

// One result. An entry whose time is 0 is empty.
struct score {
  char player[20];  // terminated; at most 19 characters
  int pegs;         // 1 on a won puzzle, pegs left on a strategy board
  int time;         // seconds
};

// Entries in a list, and the bound of every loop over one.
constexpr int an = 20;

// Reads one line of a score file into e. The entry is cleared first; the
// name is everything up to the first tab (cut to 19 characters, NUL bytes
// dropped), then the pegs value and the time, each a decimal integer that
// fits an int, with optional spaces around it. A field that is missing or
// cannot be read stays 0. A line ends at LF, at CR LF or at the end of the
// file; a blank line is a line (it leaves e empty). Reads with getc only, so
// a line of any length costs memory for 19 characters and two short numbers.
// Returns false, leaving e cleared, when the file is already at its end.
bool read_score_line(FILE *in, score &e);

// e as one line: "%s\t%d\t%d\n".
std::string score_line(const score &e);
void write_score_line(FILE *out, const score &e);

// Reads up to `max` lines of `text` into lines[0..], each as
// read_score_line reads it; returns how many lines there were.
int read_score_lines(const std::string &text, score *lines, int max);

// Bounds of a list that is read, far above what 20 lines of a 19-character
// name need: bytes of one line (its line end included) and of the whole file.
// What lies beyond a bound counts as unreadable.
constexpr size_t SCORE_LINE_MAX = 4096;
constexpr size_t SCORE_FILE_MAX = 65536;

enum class ListRead {
  Missing,  // there is no such file
  Whole,    // read to its end within the bounds
  Part,     // not read whole: not a regular file, not openable, a read error
            // or past a bound; `text` holds the whole lines before the fault
};

// Reads the list at `path` into `text`. Only a regular file is read, opened
// without blocking (a named pipe or a device costs nothing), and reading
// stops at the bounds, so a strange list costs no more than a normal one.
ListRead read_list(const char *path, std::string &text);

// Replaces the list at `path` with `text`. A symbolic link is followed and
// its target replaced in the target's own folder. The new text goes to a
// temporary file there (path.new-XXXXXX), synced and renamed over the list,
// so the old list stays whole until the new one is; the list's temporary
// files left by a crash are removed first. A replaced list keeps its mode; a
// new one gets what the umask allows. Where the folder refuses a temporary
// file (read-only), the list is rewritten in place. A list that exists but
// is no regular file, or that the player may not write, is left as it is.
// False when the list was not written.
bool replace_list(const char *path, const std::string &text);

// The rename used by replace_list (std::rename unless a test swaps it to
// stand for a crash or a failing file system).
extern int (*score_rename)(const char *from, const char *to);

// How long a writer waits for a list's lock before it gives up: the game's
// three seconds, unless a test that holds a lock elsewhere makes it short.
constexpr int LIST_LOCK_PATIENCE_MS = 3000;
extern int list_lock_patience_ms;

// An advisory lock on a list, held while it is re-read, ranked and written,
// so that two windows of the game never lose each other's results. It is an
// flock on the folder holding the list's target: that survives the rename
// that replaces the list, works in a read-only folder, and leaves no file
// behind. Taking it polls without blocking, up to `patience_ms`.
class ListLock {
 public:
  explicit ListLock(const char *path, int patience_ms = list_lock_patience_ms);
  ~ListLock();
  ListLock(const ListLock &) = delete;
  ListLock &operator=(const ListLock &) = delete;
  // False when the lock could not be had: leave the list as it is.
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
