// In-process game environment for screen tests: Allegro without a display,
// 32-bit colour, a memory `screen`, and a fresh game folder whose images/
// and sounds/ are the generated ones and whose txtfiles/ starts empty.
#pragma once

#include <allegro.h>

#include <string>
#include <vector>

#include "screenkit/frame.h"
#include "tests/support/temp_folder.h"

namespace testenv {

// Once per process: Allegro (no display), 32 bits, memory screen, text kit.
void start_allegro();
// A new temporary folder with images/, sounds/ (links to the generated game
// files) and an empty txtfiles/; it becomes the working directory, once the
// writes still under way have ended, and its state/ the player's state
// folder (XDG_STATE_HOME).
// Returns its path. The folder made before it is removed then, and the last
// one when the process ends.
std::string enter_fresh_folder();
// start_allegro, enter_fresh_folder, then the resource set, datafile and main
// font at size 25, as start-up leaves them.
void start_game();

// The tests' run of frames, made by start_allegro (as the game's main makes
// its own), which the tests hand to the screens they run: the display's
// state every screen test shows on, and the focus mark.
FrameRun &frames();
inline DisplayState &display() { return frames().display; }

// Folder of the generated game files.
std::string game_dir();

// Writes a board's layout picture to `path` in the working folder and
// returns the path: rows from the grid's top, '.' off the board (white), 'o'
// a hole (red), 'x' a peg (black).
std::string write_layout(const std::vector<std::string> &rows, const std::string &path = "layout.bmp");

// True when every non-mask pixel of `sprite` appears in `target` at (x, y).
bool sprite_at(BITMAP *target, BITMAP *sprite, int x, int y);
// Pixel as 0xRRGGBB.
int rgb_at(BITMAP *bmp, int x, int y);
// Counts pixels in the rectangle whose colour is within `tol` of 0xRRGGBB per channel.
int count_colour(BITMAP *bmp, int x0, int y0, int x1, int y1, int rgb, int tol = 0);
// Number of pixels that differ between two rectangles of the same place.
int diff_pixels(BITMAP *a, BITMAP *b, int x0, int y0, int x1, int y1);
// Writes a bitmap to a PNG-viewable BMP for a failing test to look at.
void save_shot(BITMAP *bmp, const std::string &name);

// A recording stand-in for xdg-open, first on PATH while it lives: the web
// link opens no browser, and each address it is given becomes a line.
class BrowserStub {
 public:
  BrowserStub();
  ~BrowserStub();
  BrowserStub(const BrowserStub &) = delete;
  BrowserStub &operator=(const BrowserStub &) = delete;

  // The addresses opened so far, one a line, after waiting up to 5 s for
  // `want` of them (the stand-in runs on its own).
  std::string calls(int want) const;
  // Forgets the calls so far.
  void clear() const;

 private:
  TempFolder dir_;
  std::string old_path_;
};

}  // namespace testenv
