// Writing a high-score list to disk: the safe writer (kits/safewrite.h)
// with the results kept aside that the new list ranks in handed over on the
// way (keptresults.h).
#pragma once

#include <string>
#include <vector>

#include "kits/safewrite.h"

// Replaces the list at `path` with `text` the safe way (see safewrite.h): a
// symbolic link is followed, the new list is written whole beside its target
// and renamed over it, its mode kept; where the folder refuses a temporary
// file, the list is rewritten in place. A list that exists but is no
// regular file, or that the player may not write, is left as it is.
//
// `taken` names results kept aside (keep_result) that `text` ranks in: they
// go exactly when the new list is in place, never before and never after a
// crash that leaves the old list (see pending_results). A list with results
// to take is never rewritten in place: they wait for a folder that takes
// files again.
WriteFault replace_list(const char *path, const std::string &text, const std::vector<std::string> &taken = {});
