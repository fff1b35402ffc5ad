/*
 * Defines the state every screen shares, each item starting empty: zeroed counters and null
 * pointers, until the loaders fill them.
 */
#include "ground/globals.h"

std::atomic<int> x{0};
std::atomic<int> y{0};

int selected = 0;
int ssec = 0, smin = 0, prem = 0;

BITMAP *buffer = nullptr;
BITMAP *replay = nullptr, *img2 = nullptr, *cur2 = nullptr, *cur3 = nullptr;
BITMAP *b = nullptr, *r = nullptr, *s = nullptr, *star = nullptr, *instrn1 = nullptr;
BITMAP *menub = nullptr, *exitb = nullptr, *cursor = nullptr, *ins = nullptr, *high = nullptr, *cred = nullptr;
// All ten digit sprites start null; load() fills them from images/n0.gif to images/n9.gif.
BITMAP *tim[10] = {};
BITMAP *pt = nullptr;

DATAFILE *datafile = nullptr;

ALFONT_FONT *myfont = nullptr;
ALFONT_FONT *myfont2 = nullptr;
