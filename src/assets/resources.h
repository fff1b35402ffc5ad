// The game's loaded resources and their one owner: the back buffer every
// screen draws into, the sprite set, the datafile of backgrounds and the two
// fonts. They are loaded once at start-up and kept for the whole run; the
// screens read them through assets().
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/data_items.h"
#include "display/scale.h"  // FRAME_W, FRAME_H: the game's own picture
#include "kits/alfont.h"

// Game files, relative to the game folder (the working directory).
#define MAIN_FONT_FILE "images/Garrison Sans BOLD.ttf"
#define NAME_FONT_FILE "images/ink.TTF"
#define DATAFILE_FILE "images/test1.dat"


// The sprites, each loaded from its GIF file (resources.cpp lists them).
struct Sprites {
  BITMAP *restart_button = nullptr;       // PLAY AGAIN
  BITMAP *name_pad = nullptr;             // the name entry's writing pad
  BITMAP *caret_lit = nullptr;            // the name entry's caret, lit
  BITMAP *caret_dim = nullptr;            // ... and dimmed while it blinks
  BITMAP *hole = nullptr;                 // an empty hole of a board
  BITMAP *peg = nullptr;                  // a peg
  BITMAP *selected_peg = nullptr;         // the peg picked to jump
  BITMAP *board_star = nullptr;           // the bullet before a board's name in the high scores
  BITMAP *instructions_picture = nullptr; // the board drawn under the instructions
  BITMAP *menu_button = nullptr;          // MENU
  BITMAP *exit_button = nullptr;          // EXIT
  BITMAP *pointer = nullptr;              // the mouse pointer the game draws
  BITMAP *instructions_button = nullptr;  // INSTRUCTIONS
  BITMAP *high_scores_button = nullptr;   // HIGH SCORES
  BITMAP *credits_button = nullptr;       // CREDITS
  BITMAP *clock_digits[10] = {};          // the clock's digits 0 to 9
  BITMAP *clock_colon = nullptr;          // the clock's separator
  BITMAP *undo_button = nullptr;          // UNDO
  BITMAP *hint_button = nullptr;          // HINT
};

// The intro's pictures, in the order they are loaded, and its sounds.
inline const char *const INTRO_BACKGROUND_FILES[] = {"images/i.gif", "images/i1.gif", "images/i2.gif", "images/i3.gif"};
inline const char *const INTRO_WING_FILES[] = {"images/fly1.gif", "images/fly2.gif", "images/fly3.gif"};
#define INTRO_FANFARE_FILE "sounds/fanfare.wav"
#define INTRO_STORM_FILE "sounds/storm.wav"

// The intro's pictures and sounds, loaded for the intro and freed once it
// has run.
struct IntroAssets {
  BITMAP *backgrounds[4] = {};  // "images/i.gif", then "images/i1.gif" .. "images/i3.gif"
  BITMAP *wings[3] = {};        // a bird's three wing positions: up, level, down
  BITMAP *canvas = nullptr;     // the intro's own picture, drawn over frame after frame
  SAMPLE *fanfare = nullptr;    // "sounds/fanfare.wav"
  SAMPLE *storm = nullptr;      // "sounds/storm.wav"
};

struct GameAssets {
  BITMAP *back_buffer = nullptr;  // the FRAME_W x FRAME_H picture a frame is drawn into
  Sprites sprites;
  IntroAssets intro;              // load_intro, free_intro
  // Each board's picture for the main menu's board square (BOARD_PREVIEW_FILE),
  // loaded when the menu first opens; null for a board without one.
  BITMAP *board_previews[BOARD_COUNT] = {};
  bool board_previews_loaded = false;
  DATAFILE *datafile = nullptr;   // DATAFILE_FILE: backgrounds and larger pictures, by DataItem
  ALFONT_FONT *main_font = nullptr;
};

// The one set of loaded resources.
GameAssets &assets();

// Datafile item n as a bitmap.
inline BITMAP *item(int n) { return static_cast<BITMAP *>(assets().datafile[n].dat); }

// The main font's size at start-up, and the one the name entry and the
// results draw at (every screen that draws text sets the size it draws at).
constexpr int MAIN_FONT_SIZE = 25;

// Loads the main font at MAIN_FONT_SIZE.
void load_main_font();
// Creates the back buffer and loads the sprites, in their fixed order.
// Throws std::bad_alloc when there is no memory for the back buffer.
void load_sprites();
// Frees the back buffer and the sprites the exit paths that ask for it free.
void free_sprites();
// Loads the boards' pictures for the menu's board square, once: the first
// call loads them, and they are kept for the whole run.
void load_board_previews();
// Loads the datafile, or leaves it empty when the file is missing or
// damaged (its structure is checked before the library reads it).
void load_datafile_items();
// Loads the intro's pictures, creates its canvas and loads its two samples,
// each only while it is not loaded yet, so start-up and the intro may both
// call it. Returns the picture files that could not be loaded (empty when
// all are there). A missing sample is not reported: it only silences that
// sound. Throws std::bad_alloc when there is no memory for the canvas.
std::vector<std::string> load_intro();
// Frees the intro's pictures, canvas and sounds: nothing shows them again
// once it has run (start-up frees them then; a later intro loads them anew).
void free_intro();
// Names every file of the set that is missing or unusable: sprites,
// datafile (8 items, bitmaps where the screens draw them) and the main font
// (missing, or unable to draw: each of a few test characters must leave ink).
std::vector<std::string> missing_resources();

