#include "ground/resources.h"

#include "kits/algif.h"
#include "kits/filecheck.h"
#include "ground/globals.h"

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

// Characters that must each leave ink for the main font to count as able to
// draw: a damaged font file can load and still render nothing.
const char FONT_PROBE_TEXT[] = "Hoplar0123456789";
// Room for one character at any size the screens use.
constexpr int FONT_PROBE_SIDE = 64;

bool font_leaves_ink(ALFONT_FONT *font) {
  BITMAP *probe = create_bitmap_ex(32, FONT_PROBE_SIDE, FONT_PROBE_SIDE);
  if (!probe) return false;
  const int ink = makecol32(255, 255, 255);
  bool every = true;
  for (const char *p = FONT_PROBE_TEXT; *p && every; ++p) {
    clear_to_color(probe, makecol32(0, 0, 0));
    const char one[2] = {*p, 0};
    alfont_textout_aa_ex(probe, font, one, 0, 0, ink, -1);
    bool inked = false;
    for (int py = 0; py < probe->h && !inked; ++py)
      for (int px = 0; px < probe->w && !inked; ++px) inked = getpixel(probe, px, py) != 0;
    every = inked;
  }
  destroy_bitmap(probe);
  return every;
}

bool datafile_usable() {
  if (!datafile) return false;
  int count = 0;
  while (datafile[count].type != DAT_END) ++count;
  if (count < DATA_ITEMS) return false;
  for (int n : drawn_data_items())
    if (datafile[n].type != DAT_BITMAP || !datafile[n].dat) return false;
  return true;
}

}  // namespace

void load() {
  buffer = create_bitmap(800, 600);
  for (const SpriteFile &f : sprite_files) *f.global = load_gif(f.file, nullptr);
}

void destroy() {
  BITMAP **freed[] = {&b, &r, &s, &cursor, &buffer, &exitb, &menub};
  for (BITMAP **p : freed) {
    if (*p) destroy_bitmap(*p);
    *p = nullptr;
  }
}

void load_data() {
  // The library's reader trusts every size in the file, so it only gets a
  // datafile whose structure has been walked first.
  const DatafileNeeds needs{DATA_ITEMS, drawn_data_items()};
  datafile = datafile_file_sound(DATAFILE_FILE, needs) ? load_datafile(DATAFILE_FILE) : nullptr;
}

std::vector<std::string> missing_resources() {
  std::vector<std::string> missing;
  for (const SpriteFile &f : sprite_files)
    if (!*f.global) missing.push_back(f.file);
  if (!datafile_usable()) missing.push_back(DATAFILE_FILE);
  if (!myfont || !font_leaves_ink(myfont)) missing.push_back(MAIN_FONT_FILE);
  return missing;
}
