// One line of a high-score list: "name<TAB>pegs<TAB>seconds" and a line end,
// read and written. This part knows nothing of files on disk, Allegro or the
// boards, so the reader can be fuzzed alone.
#pragma once

#include <cstddef>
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

// What a finished game can give, the bounds of a result the game wrote
// itself (a kept result, see keptresults.h):
// the name entry takes ten characters, upper-case letters, digits and spaces
// (none at all when Return is pressed with no name ever typed);
constexpr int MOST_NAME_CHARACTERS = 10;
// a board is a 15 x 15 grid, so no board starts with more pegs than that;
constexpr int MOST_PEGS = 15 * 15;
// a board played for ten hours is abandoned and never ranked; a puzzle won
// within its first second takes 0 seconds and is a result all the same.
constexpr int CLOCK_LIMIT_SECONDS = 10 * 60 * 60;

// Reads `bytes` as exactly one line the game writes for a result it made:
// "NAME<TAB>PEGS<TAB>SECONDS<LF>", the name as the name entry gives it,
// PEGS from 1 to MOST_PEGS and SECONDS from 0 to below CLOCK_LIMIT_SECONDS,
// plain decimal digits, nothing before, between or after. False (the entry
// cleared) for anything else.
bool parse_result_line(const char *bytes, std::size_t size, ScoreEntry &entry);

// The entry as one line: "%s\t%d\t%d\n".
std::string score_line(const ScoreEntry &entry);
void write_score_line(FILE *out, const ScoreEntry &entry);
