// State that the screens share for the whole run.
#pragma once

#include <allegro.h>

#include <atomic>
#include <cstddef>

#include "ground/data_items.h"
#include "kits/alfont.h"

// Clock counters: seconds (x) and whole minutes (y) since the last reset,
// advanced by the timer callbacks (ground/clock.h) and reset by the main
// thread. Atomic so a reset is never lost to an increment running at the
// same moment.
extern std::atomic<int> x;
extern std::atomic<int> y;

// Index (0..12) of the board being played.
extern int selected;

// A finished game, as the end-of-game test copied it: its seconds, the whole
// minutes in them and (strategy boards) the pegs left.
extern int ssec, smin, prem;

// The sprite set (see ground/resources.cpp for the files).
extern BITMAP *buffer;
extern BITMAP *replay, *img2, *cur2, *cur3, *b, *r, *s, *star, *instrn1;
extern BITMAP *menub, *exitb, *cursor, *ins, *high, *cred;
extern BITMAP *tim[10];
extern BITMAP *pt;

// "images/test1.dat": backgrounds and larger pictures, used by index.
extern DATAFILE *datafile;

// Main font and the name-entry font.
extern ALFONT_FONT *myfont;
extern ALFONT_FONT *myfont2;

// A sprite of the set at its fixed place on a screen.
struct Placed {
  BITMAP *const *sprite;
  int x, y;
};
// Draws each in turn into the target.
template <size_t N>
void draw_all(BITMAP *target, const Placed (&placed)[N]) {
  for (const Placed &p : placed) draw_sprite(target, *p.sprite, p.x, p.y);
}

// Datafile item n as a bitmap.
inline BITMAP *item(int n) { return static_cast<BITMAP *>(datafile[n].dat); }

// Game files, relative to the working directory.
#define MAIN_FONT_FILE "images/Garrison Sans BOLD.ttf"
#define NAME_FONT_FILE "images/ink.TTF"
#define DATAFILE_FILE "images/test1.dat"
