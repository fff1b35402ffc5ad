// Results kept aside beside a list, for when the list itself cannot be
// written now (another program holds it, the disk is full, it cannot be
// read), and ranked in with a later write of the list, exactly once even
// across a crash.
//
// A result kept aside is a small file .LIST.result-PID-TAG holding its line.
// A write that ranks it in marks it taken first, renaming it to
// .LIST.result-PID-TAG.in-TEMPORARY (TEMPORARY: the new list's temporary
// file), then puts the new list in place, then removes it. A crash between
// leaves both names on disk: pending_results settles it by whether the
// temporary is still there.
//
// Only the game's own kept results are ranked: a regular file of that name
// (a link is never followed), one line as the game writes it with values a
// finished game can give (parse_result_line). Anything else found under
// that name is renamed to .LIST.rejected-PID-TAG, out of every reader's
// way, and never ranked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "screens/scores/scoreline.h"

// A kept result is one short line: far more than any the game writes.
constexpr std::size_t KEPT_RESULT_MAX_BYTES = 256;

// Keeps `entry` aside for the list at `path`. `file` is the file made. False
// (errno set) when nothing could be written.
bool keep_result(const char *path, const ScoreEntry &entry, std::string &file);

struct PendingResult {
  std::string file;
  ScoreEntry result;
};

// The results kept aside for the list at `path` that are not in it yet,
// oldest first. Call under the list's lock: a write that crashed between
// taking results and putting its list in place is settled first (taken
// results whose list was put in place are removed, the others kept).
// A kept result's temporary left by a writer that is gone is put in place
// when whole, removed when not. `own` is read even when the folder cannot be listed (a folder the player
// may write but not read).
std::vector<PendingResult> pending_results(const char *path, const std::string &own = "");

// The steps of a list write that ranks in results kept aside (replace_list),
// `temporary` being its new list not yet in place:
// marks the results taken (false, errno set and none marked, on a failure),
bool take_results(const std::vector<std::string> &files, const std::string &temporary);
// puts them back when the list could not be put in place (before its
// temporary goes),
void put_back_results(const std::vector<std::string> &files, const std::string &temporary);
// or removes them once it is.
void remove_taken_results(const std::vector<std::string> &files, const std::string &temporary);
