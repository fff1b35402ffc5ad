// Reading a high-score list from disk: its first lines only, through the
// bounded reader (kits/files.h), so a strange or huge file costs little time
// and no memory.
#pragma once

#include <cstddef>

#include "screens/scores/scoreline.h"

// How far into a list the reader goes for its first lines: far beyond any
// list a player edits by hand (a name is cut to 19 characters, so a long
// line costs reading time, never memory). A list whose first lines reach
// past it counts as one that could not be read.
constexpr std::size_t SCORE_SCAN_MAX = std::size_t(4) << 20;

enum class ListRead {
  Missing,     // there is no such file
  Read,        // its first lines (up to `max`) read by the line rules
  Unreadable,  // not a regular file, not readable, a read error, or first
               // lines beyond SCORE_SCAN_MAX; `lines` holds those read before
};

// Reads the first `max` lines of the list at `path` into lines[0..] and
// their number into `count`; the rest of the file is never looked at. Only
// a regular file is read, opened without blocking (a named pipe or a device
// costs nothing).
ListRead read_list(const char *path, ScoreEntry *lines, int max, int &count);
