// The play screen, and its hot spots as a plain function of the mouse position.
#pragma once

#include "ground/next.h"

// Plays `board` from its layout bitmap until the game ends or the player leaves.
Next play(const char *layout, int board);

enum class PlaySpot { None, Board, Exit, Menu, Restart, WebLink };

struct PlayHit {
  PlaySpot spot = PlaySpot::None;
  int row = 0, col = 0;  // the clicked cell, for PlaySpot::Board
};

// What a click at (mx, my) hits: the board area first, then the buttons and
// the web link.
PlayHit play_hit(int mx, int my);
