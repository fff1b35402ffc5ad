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

// Writes e as one line: "%s\t%d\t%d\n".
void write_score_line(FILE *out, const score &e);

// Replacing a file whole: the new content goes to a temporary file in the
// same folder, which is flushed, synced and then renamed over `path`, so the
// old file stays as it was until the new one is complete.
//
// Opens the temporary file; fills `tmp` with its name. nullptr on failure.
FILE *open_replacement(const char *path, std::string &tmp);
// Flushes, syncs and closes `out`, then renames `tmp` over `path`. On any
// failure the temporary file is removed, `path` is untouched and the result
// is false. `out` is closed in every case.
bool commit_replacement(FILE *out, const std::string &tmp, const char *path);

// The rename used by commit_replacement (std::rename unless a test swaps it
// to stand for a crash or a failing file system).
extern int (*score_rename)(const char *from, const char *to);
