// One line of a high-score list: "name<TAB>pegs<TAB>seconds" and a line end,
// read and written. This part knows nothing of files on disk, Allegro or the
// boards, so the reader can be fuzzed alone.
#pragma once

#include <cstdio>
#include <string>

// One result. An entry whose time is 0 is empty.
struct ScoreEntry {
  char player[20];  // terminated; at most 19 characters
  int pegs;         // 1 on a won puzzle, pegs left on a strategy board
  int time;         // seconds
};

// Entries in a list, and the bound of every loop over one.
constexpr int SCORE_LIST_LENGTH = 20;

// Reads one line of a score file into entry. The entry is cleared first;
// the name is everything up to the first tab (cut to 19 characters, NUL
// bytes dropped), then the pegs value and the time, each a decimal integer
// that fits an int, with optional spaces around it. A field that is missing
// or cannot be read stays 0. A line ends at LF, at CR LF or at the end of
// the file; a blank line is a line (it leaves the entry empty). Reads with
// getc only, so a line of any length costs memory for 19 characters and two
// short numbers. Returns false, leaving the entry cleared, when the file is
// already at its end.
bool read_score_line(FILE *in, ScoreEntry &entry);

// The entry as one line: "%s\t%d\t%d\n".
std::string score_line(const ScoreEntry &entry);
void write_score_line(FILE *out, const ScoreEntry &entry);
