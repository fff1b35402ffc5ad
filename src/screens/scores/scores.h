// High scores: the score table of one board, the ranking of a finished game,
// the name entry, the results screen and the high-score browser.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "screens/scores/scorefile.h"

// The score table: the list of the board read last, filled entries first.
extern ScoreEntry show1[SCORE_LIST_LENGTH];
// The new result of a finished game, and exchange space for the sort.
extern ScoreEntry insert1, temp;
// Loop indices shared by the table operations (nothing carries over in them).
extern int ai, j;

// Loads the board's score file into show1: its first an lines by the line
// rules, whatever the rest of the file holds. A missing file is created
// empty. False when the list could not be read (not a regular file, not
// readable, a read error): the table then holds what was read before.
bool fileread(int board);
// Replaces the board's score file whole with the filled entries of show1
// (see replace_list; `taken` are results kept aside that the table ranks
// in). When the file cannot be written the old one stays as it was; a list
// that the last fileread of the board could not read is never written.
WriteFault filewrite(int board, const std::vector<std::string> &taken = {});

// Slot of the last ranked result, or an when it had none.
extern int desvalue;
// Slot for insert1 in show1, or an when it gets none.
int check_time();
// Places insert1 into show1; returns its index.
int insertvalue();
// Sorts show1: filled entries by pegs then time (stable), empty ones last.
void decending();
// Under the list's lock (ListLock), so that another window's result written
// meanwhile is kept: re-reads the board's list as it is now, ranks into it
// the results kept aside for it (keep_result) and, when `with_result`,
// insert1 where they still have a place, sorts it and writes it back. False,
// with the list left as it is, when the lock could not be had within the
// patience.
bool sort_and_store(int board, bool with_result);

// The same without a result and without waiting: one attempt at the lock.
bool sort_now(int board);

// What became of a finished game's result on its way into its list.
enum class Saving {
  Done,        // in the list (or it had no place there any more)
  Waiting,     // the list is locked; the next attempt comes next frame
  Busy,        // another program held the list past the patience
  Unreadable,  // the list could not be read, so it is left as it is
  ReadOnly,    // the list may not be written
  NotAFile,    // the list is no plain file
  DiskFull,    // no room on the disk
  Folder,      // the score folder cannot be used
  Failed,      // the system refused the write for another reason
};

// Starts storing the result in insert1 (`with_result`) or just the sorted
// list of `board`: keeps the result aside first where anything can be
// written, then makes one attempt. Never waits.
Saving begin_saving(int board, bool with_result);
// One more attempt while the last one is Waiting; the state otherwise.
// Called once a frame by the results screen.
Saving saving_step();
// Stops trying (the results screen is left): a result kept aside goes into
// its list with the next write of that list.
void end_saving();
// The player's message when the result did not go into its list: a few
// short lines, the list's file named; empty when there is nothing to tell.
std::vector<std::string> saving_message();

// The name typed last (at most 10 characters), kept between entries.
extern char name[80];
// Asks for the player's name. False when the player left with Esc: the game
// then goes back to the main menu and the result is not stored.
bool getname();
// Draws the name-entry screen with `text` and the caret at caretx.
void show2(int caretx, const char *text);

// The replay argument the results screen gives the browser.
extern int highn;
// The browser's replay bookkeeping: playtemp1 is 1 until a board name is
// clicked in the browser; playtemp2 is the board the replay button played
// last. The replay button always plays the board whose list is shown.
extern int playtemp1, playtemp2;
