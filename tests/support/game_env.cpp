/*
 * Sets up an in-process game for screen tests, keeping shared process state between them.
 * start_game calls start_allegro before it enters a fresh folder and loads resources.
 * start_allegro is the first caller of frames(), so the FrameRun is built after the library. Each
 * enter_fresh_folder call replaces the previous test folder. The remaining helpers read and
 * compare pixels, or put a recording xdg-open first on PATH.
 */
#include "tests/support/game_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "kits/alfont.h"
#include "kits/writer.h"
#include "screenkit/focus.h"
#include "assets/resources.h"

namespace testenv {

std::string game_dir() {
  // The environment variable, when set, takes the place of the compiled-in folder.
  const char *env = std::getenv("HOPLAR_GAME_DIR");
  return env ? env : HOPLAR_GAME_DIR;
}

void start_allegro() {
  // Set only once every step has succeeded, so a failed install throws and a later call tries
  // again.
  static bool started = false;
  if (started) return;
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) throw std::runtime_error("allegro");
  set_color_depth(32);
  screen = create_bitmap(800, 600);
  clear_to_color(screen, makecol(0, 0, 0));
  alfont_init();
  started = true;
  // Called here so the FrameRun's static is built only after Allegro and the screen exist.
  frames();
}

FrameRun &frames() {
  // Made once, after the library, for the whole process.
  static FrameRun run;
  return run;
}

std::string enter_fresh_folder() {
  // The writes a test left on the writer's thread end in the folder they
  // were meant for: their files are named from the working folder.
  wait_for_writes();
  // Holding the last folder keeps it alive; the assignment below destroys the previous TempFolder
  // only after the chdir has left it.
  static std::unique_ptr<TempFolder> working;  // the one entered last
  auto fresh = std::make_unique<TempFolder>("test");
  const std::string dir = fresh->path();
  std::string g = game_dir();
  if (symlink((g + "/images").c_str(), (dir + "/images").c_str()) != 0 ||
      symlink((g + "/sounds").c_str(), (dir + "/sounds").c_str()) != 0 ||
      symlink((g + "/hints").c_str(), (dir + "/hints").c_str()) != 0 ||
      mkdir((dir + "/txtfiles").c_str(), 0755) != 0 || chdir(dir.c_str()) != 0)
    throw std::runtime_error("cannot make test folder " + dir);
  // What the game keeps between runs (unfinished games) stays in the
  // folder too: a test never plays on from another's.
  setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
  working = std::move(fresh);
  return dir;
}

void start_game() {
  start_allegro();
  frames().focus.reset();  // as at start-up: no focus mark until a key shows it
  enter_fresh_folder();
  load_main_font();
  load_sprites();
  load_datafile_items();
  if (!missing_resources().empty()) throw std::runtime_error("game files missing in " + game_dir());
}

std::string write_layout(const std::vector<std::string> &rows, const std::string &path) {
  BITMAP *pic = create_bitmap(15, 15);
  clear_to_color(pic, makecol(255, 255, 255));
  // Any character other than '.' and 'o' paints black, so the row "x.o" gives black at column 0,
  // white at 1 and red at 2.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] != '.') putpixel(pic, int(c), int(r), rows[r][c] == 'o' ? makecol(255, 0, 0) : makecol(0, 0, 0));
  const int saved = save_bitmap(path.c_str(), pic, nullptr);
  destroy_bitmap(pic);
  if (saved != 0) throw std::runtime_error("cannot write the layout " + path);
  return path;
}

bool sprite_at(BITMAP *target, BITMAP *sprite, int x, int y) {
  const int mask = bitmap_mask_color(sprite);
  for (int sy = 0; sy < sprite->h; ++sy)
    for (int sx = 0; sx < sprite->w; ++sx) {
      int c = getpixel(sprite, sx, sy);
      // Mask-coloured pixels are the sprite's transparent ones, so they may differ in the target.
      if (c == mask) continue;
      if (getpixel(target, x + sx, y + sy) != c) return false;
    }
  return true;
}

int rgb_at(BITMAP *bmp, int x, int y) {
  int c = getpixel(bmp, x, y);
  // A pixel with red 0x12, green 0x34 and blue 0x56 gives 0x123456.
  return (getr32(c) << 16) | (getg32(c) << 8) | getb32(c);
}

int count_colour(BITMAP *bmp, int x0, int y0, int x1, int y1, int rgb, int tol) {
  int n = 0;
  // Both corners are inclusive, so (0,0)-(1,1) checks four pixels.
  for (int yy = y0; yy <= y1; ++yy)
    for (int xx = x0; xx <= x1; ++xx) {
      int c = rgb_at(bmp, xx, yy);
      // Each channel is compared on its own: with rgb 0xFF0000 and tol 10, the pixel 0xF50A00
      // counts.
      if (std::abs(((c >> 16) & 255) - ((rgb >> 16) & 255)) <= tol &&
          std::abs(((c >> 8) & 255) - ((rgb >> 8) & 255)) <= tol && std::abs((c & 255) - (rgb & 255)) <= tol)
        ++n;
    }
  return n;
}

int diff_pixels(BITMAP *a, BITMAP *b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int yy = y0; yy <= y1; ++yy)
    for (int xx = x0; xx <= x1; ++xx)
      if (getpixel(a, xx, yy) != getpixel(b, xx, yy)) ++n;
  return n;
}

void save_shot(BITMAP *bmp, const std::string &name) { save_bitmap(name.c_str(), bmp, nullptr); }

BrowserStub::BrowserStub() : dir_("browser") {
  const std::string stub = dir_.path() + "/xdg-open";
  // The script appends its arguments as one line to calls. The >> redirection creates the file
  // again after clear() has removed it.
  std::ofstream(stub) << "#!/bin/sh\necho \"$@\" >> " << dir_.path() << "/calls\n";
  chmod(stub.c_str(), 0755);
  // An unset PATH is saved as empty, so the destructor restores it as empty rather than unset.
  old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir_.path() + ":" + old_path_).c_str(), 1);
}

BrowserStub::~BrowserStub() { setenv("PATH", old_path_.c_str(), 1); }

std::string BrowserStub::calls(int want) const {
  std::string text;
  // 500 tries of 10 ms make the 5 s wait. When fewer lines have arrived, or no file exists,
  // whatever was read is returned.
  for (int i = 0; i < 500; ++i) {
    std::stringstream in;
    in << std::ifstream(dir_.path() + "/calls").rdbuf();
    text = in.str();
    if (std::count(text.begin(), text.end(), '\n') >= want) break;
    usleep(10000);
  }
  return text;
}

void BrowserStub::clear() const { unlink((dir_.path() + "/calls").c_str()); }

}  // namespace testenv
