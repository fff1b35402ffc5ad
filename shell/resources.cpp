/*
 * Loads the GIF sprites into their globals and the datafile, then lists every file that did not
 * load. The table sprite_files drives both the loading and the check, so an entry added there is
 * loaded and reported alike. load and load_data must run before missing_resources.
 */
#include "shell/resources.h"

#include "kits/algif.h"
#include "shell/globals.h"

namespace {

struct SpriteFile {
  BITMAP **global;
  const char *file;
};

// The sprite set, in the order it is loaded.
const SpriteFile sprite_files[] = {
    {&replay, "images/restart.gif"},
    {&img2, "images/ippad.gif"},
    {&cur2, "images/blink.gif"},
    {&cur3, "images/blink1.gif"},
    {&b, "images/blank.gif"},
    {&r, "images/red.gif"},
    {&s, "images/red-b.gif"},
    {&star, "images/star.gif"},
    {&instrn1, "images/instrn1.gif"},
    {&menub, "images/menuok.gif"},
    {&exitb, "images/exitb.gif"},
    {&cursor, "images/cy.gif"},
    {&ins, "images/instructions.gif"},
    {&high, "images/highscore.gif"},
    {&cred, "images/credits.gif"},
    {&tim[0], "images/n0.gif"},
    {&tim[1], "images/n1.gif"},
    {&tim[2], "images/n2.gif"},
    {&tim[3], "images/n3.gif"},
    {&tim[4], "images/n4.gif"},
    {&tim[5], "images/n5.gif"},
    {&tim[6], "images/n6.gif"},
    {&tim[7], "images/n7.gif"},
    {&tim[8], "images/n8.gif"},
    {&tim[9], "images/n9.gif"},
    {&pt, "images/red1.gif"},
};

// Items the screens draw as bitmaps (item 1 is never drawn).
const int drawn_items[] = {0, 2, 3, 4, 5, 6, 7};

// Usable means at least DATA_ITEMS entries before DAT_END, and a bitmap with data at each index in
// drawn_items.
bool datafile_usable() {
  if (!datafile) return false;
  int count = 0;
  while (datafile[count].type != DAT_END) ++count;
  if (count < DATA_ITEMS) return false;
  for (int n : drawn_items)
    if (datafile[n].type != DAT_BITMAP || !datafile[n].dat) return false;
  return true;
}

}  // namespace

void load() {
  buffer = create_bitmap(800, 600);
  // A GIF that fails to load leaves nullptr, which missing_resources reports.
  for (const SpriteFile &f : sprite_files) *f.global = load_gif(f.file, nullptr);
}

void destroy() {
  // Only these seven are freed. Each is set to nullptr afterwards, so a second call frees nothing
  // twice.
  BITMAP **freed[] = {&b, &r, &s, &cursor, &buffer, &exitb, &menub};
  for (BITMAP **p : freed) {
    if (*p) destroy_bitmap(*p);
    *p = nullptr;
  }
}

void load_data() { datafile = load_datafile(DATAFILE_FILE); }

std::vector<std::string> missing_resources() {
  std::vector<std::string> missing;
  for (const SpriteFile &f : sprite_files)
    if (!*f.global) missing.push_back(f.file);
  // The datafile is named once, whether it is absent, short or holds a wrong item type.
  if (!datafile_usable()) missing.push_back(DATAFILE_FILE);
  if (!myfont) missing.push_back(MAIN_FONT_FILE);
  return missing;
}
