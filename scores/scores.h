// High scores: the score table of one board, the ranking of a finished game,
// the name entry, the results screen and the high-score browser.
#pragma once

#include <cstdio>

#include "scores/scorefile.h"

// The score table: the list of the board read last, filled entries first.
extern score show1[an];
// The new result of a finished game, and exchange space for the sort.
extern score insert1, temp;
// Loop indices shared by the table operations (nothing carries over in them).
extern int ai, j;
// The stream through which score files are read and written.
extern FILE *fp;

// Loads the board's score file into show1 (at most an lines). A missing file
// is created empty; a file that cannot be read gives an empty table.
void fileread(int board);
// Replaces the board's score file whole with the filled entries of show1.
// When the file cannot be written the old one stays as it was.
void filewrite(int board);

// Slot of the last ranked result, or an when it had none.
extern int desvalue;
// Slot for insert1 in show1, or an when it gets none.
int check_time();
// Places insert1 into show1; returns its index.
int insertvalue();
// Sorts show1: filled entries by pegs then time (stable), empty ones last.
void decending();

// The name typed last (at most 10 characters), kept between entries.
extern char name[80];
// Asks for the player's name. False when the player left with Esc: the game
// then goes back to the main menu and the result is not stored.
bool getname();
// Draws the name-entry screen with `text` and the caret at caretx.
void show2(int caretx, const char *text);

// The replay argument the results screen gives the browser.
extern int highn;
// Which board the browser's replay button plays: while playtemp1 is not 0
// (no board name clicked yet) the board shown, remembered in playtemp2;
// afterwards the board in playtemp2.
extern int playtemp1, playtemp2;
