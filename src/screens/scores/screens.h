// The screens of the high scores: the ranking of a finished game (with the
// name entry), the results and the high-score browser.
#pragma once

#include "ground/next.h"

// Ranks the finished game of `board` into its list, asking for a name when
// it has a place, then opens the results.
Next win_inf(int board);
// The results of the game just played on `board`.
Next show_success(int board);
// The browser showing `board`'s list; `replay` 1 adds the replay button.
Next show_highscoredetails(int board, int replay);
