// High scores: the score table of one board, the ranking of a finished game,
// the name entry, the results screen and the high-score browser.
#pragma once

#include <cstdio>

#include "screens/scores/scorefile.h"

// The score table: the list of the board read last, filled entries first.
extern score show1[an];
// The new result of a finished game, and exchange space for the sort.
extern score insert1, temp;
// Loop indices shared by the table operations (nothing carries over in them).
extern int ai, j;

// Loads the board's score file into show1 (at most an lines). A missing file
// is created empty; a file that cannot be read gives an empty table, and one
// read only in part (see read_list) gives what was read.
void fileread(int board);
// Replaces the board's score file whole with the filled entries of show1
// (see replace_list). When the file cannot be written the old one stays as
// it was; a list that the last fileread of the board could not read whole is
// never written.
void filewrite(int board);

// Slot of the last ranked result, or an when it had none.
extern int desvalue;
// Slot for insert1 in show1, or an when it gets none.
int check_time();
// Places insert1 into show1; returns its index.
int insertvalue();
// Sorts show1: filled entries by pegs then time (stable), empty ones last.
void decending();
// Under the list's lock (ListLock), so that another window's result written
// meanwhile is kept: re-reads the board's list as it is now, ranks insert1
// into it when `with_result` and it still has a place there, sorts it and
// writes it back. False, with the list left as it is, when the lock could
// not be had.
bool sort_and_store(int board, bool with_result);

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
