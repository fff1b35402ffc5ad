// The high-score lists on disk, all of it for a screen that needs it: a
// list is a text file of at most SCORE_LIST_LENGTH (20) lines, each
// "name<TAB>pegs<TAB>seconds". Each part has its own header:
//
//   scoreline.h    the line format, read and written
//   listreader.h   a list's first lines, read with a bound
//   listwriter.h   a list replaced safely (over kits/safewrite.h)
//   keptresults.h  results kept aside beside a list, ranked in once
//   listlock.h     the lock two windows of the game share
//
// None of it knows Allegro or the boards, so it can be built and fuzzed alone.
#pragma once

#include "screens/scores/keptresults.h"
#include "screens/scores/listlock.h"
#include "screens/scores/listreader.h"
#include "screens/scores/listwriter.h"
#include "screens/scores/scoreline.h"
