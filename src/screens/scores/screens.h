// The screens of the high scores: the ranking of a finished game with its
// name entry, the results, and the high-score browser.
#pragma once

#include <string>

#include "screenkit/next.h"

struct FrameRun;  // screenkit/frame.h: what the frames of a run share
#include "screens/scores/saving.h"

// Whether the finished game has a place in its board's list as it stands
// now: the name entry when it has, else its results (signed `last_name`).
// A game played with hints has none: its results, signed `last_name`.
// `score_folder` holds the lists (settle_game_files).
Next rank_finished_game(const FinishedGame &game, const std::string &last_name, const std::string &score_folder);
// Asks the name to sign the game with; Return alone keeps `last_name`.
// Esc leaves for the main menu, and the game is not kept.
Next run_name_entry(FrameRun &frames, const FinishedGame &game, const std::string &last_name);
// The results of the game just played; when `to_save`, the game goes into
// its list (otherwise the list is only sorted and written back). The saving
// goes on in `saves` when the screen is left before it ends; without them,
// the screen waits for it as it is left.
Next run_results(FrameRun &frames, const FinishedGame &game, bool to_save, const std::string &score_folder,
                 SavesUnderWay &saves);
Next run_results(FrameRun &frames, const FinishedGame &game, bool to_save, const std::string &score_folder);
// One board's list; `with_replay` adds PLAY AGAIN (opened from the
// results); `focus` the place the keyboard's focus starts on, -1 for the
// screen's first.
Next run_high_scores(FrameRun &frames, int board, bool with_replay, int focus, const std::string &score_folder);
