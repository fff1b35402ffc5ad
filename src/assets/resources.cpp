// Loading, checking and freeing the game's one set of resources.
#include "assets/resources.h"

#include <cstdio>
#include <new>

#include "kits/algif.h"
#include "kits/filecheck.h"

namespace {

// A sprite's file and where it is kept: a named sprite, or (sprite null)
// the clock's digit `digit`.
struct SpriteFile {
  // A pointer to a member of Sprites. When it is null, `digit` picks the entry of clock_digits
  // instead.
  BITMAP *Sprites::*sprite;
  const char *file;
  int digit = -1;
};

// Returns the slot itself, so the one table both fills the sprites (load_sprites) and checks them
// (missing_resources).
BITMAP *&slot_of(Sprites &sprites, const SpriteFile &f) {
  return f.sprite ? sprites.*f.sprite : sprites.clock_digits[f.digit];
}

// The sprite set, in the order it is loaded.
const SpriteFile sprite_files[] = {
    {&Sprites::restart_button, "images/restart.gif"},
    {&Sprites::name_pad, "images/ippad.gif"},
    {&Sprites::caret_lit, "images/blink.gif"},
    {&Sprites::caret_dim, "images/blink1.gif"},
    {&Sprites::hole, "images/blank.gif"},
    {&Sprites::peg, "images/red.gif"},
    {&Sprites::selected_peg, "images/red-b.gif"},
    {&Sprites::board_star, "images/star.gif"},
    {&Sprites::instructions_picture, "images/instrn1.gif"},
    {&Sprites::menu_button, "images/menuok.gif"},
    {&Sprites::exit_button, "images/exitb.gif"},
    {&Sprites::pointer, "images/cy.gif"},
    {&Sprites::instructions_button, "images/instructions.gif"},
    {&Sprites::high_scores_button, "images/highscore.gif"},
    {&Sprites::credits_button, "images/credits.gif"},
    {nullptr, "images/n0.gif", 0},
    {nullptr, "images/n1.gif", 1},
    {nullptr, "images/n2.gif", 2},
    {nullptr, "images/n3.gif", 3},
    {nullptr, "images/n4.gif", 4},
    {nullptr, "images/n5.gif", 5},
    {nullptr, "images/n6.gif", 6},
    {nullptr, "images/n7.gif", 7},
    {nullptr, "images/n8.gif", 8},
    {nullptr, "images/n9.gif", 9},
    {&Sprites::clock_colon, "images/red1.gif"},
    {&Sprites::undo_button, "images/undo.gif"},
    {&Sprites::hint_button, "images/hint.gif"},
};

// Characters that must each leave ink for the main font to count as able to
// draw: a damaged font file can load and still render nothing.
const char FONT_PROBE_TEXT[] = "Hoplar0123456789";
// Room for one character at any size the screens use.
constexpr int FONT_PROBE_SIDE = 64;

// Draws each probe character alone, white on a black 32-bit square, and scans for any pixel that
// is not black. It stops at the first character that leaves none. A probe square that cannot be
// created counts as no ink, so the font is reported.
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

// Counts the items up to the DAT_END marker. Fewer than DATA_ITEMS (8) fails, and so does any item
// named by drawn_data_items that is not a bitmap with data. A datafile that was never loaded fails
// too.
bool datafile_usable() {
  const DATAFILE *datafile = assets().datafile;
  if (!datafile) return false;
  int count = 0;
  while (datafile[count].type != DAT_END) ++count;
  if (count < DATA_ITEMS) return false;
  for (int n : drawn_data_items())
    if (datafile[n].type != DAT_BITMAP || !datafile[n].dat) return false;
  return true;
}

}  // namespace

// A function-local static: the single GameAssets, made on the first call and kept until the
// program ends.
GameAssets &assets() {
  static GameAssets loaded;
  return loaded;
}

// A font that fails to load leaves main_font null, and missing_resources reports it later.
void load_main_font() {
  assets().main_font = alfont_load_font(MAIN_FONT_FILE);
  if (assets().main_font) alfont_set_font_size(assets().main_font, MAIN_FONT_SIZE);
}

// Only the back buffer is fatal here. A sprite that fails to load stays null, and
// missing_resources names its file.
void load_sprites() {
  GameAssets &a = assets();
  a.back_buffer = create_bitmap(FRAME_W, FRAME_H);
  if (!a.back_buffer) throw std::bad_alloc();  // nothing could be drawn
  for (const SpriteFile &f : sprite_files) slot_of(a.sprites, f) = load_gif(f.file, nullptr);
}

void free_sprites() {
  GameAssets &a = assets();
  // Only these seven are freed, and every other sprite is kept. Each is set to null, so a second
  // call frees nothing twice.
  BITMAP **freed[] = {&a.sprites.hole,    &a.sprites.peg,         &a.sprites.selected_peg, &a.sprites.pointer,
                      &a.back_buffer,     &a.sprites.exit_button, &a.sprites.menu_button};
  for (BITMAP **p : freed) {
    if (*p) destroy_bitmap(*p);
    *p = nullptr;
  }
}

void load_board_previews() {
  GameAssets &a = assets();
  if (a.board_previews_loaded) return;
  // The flag is set before loading, so a board whose picture fails is left null and is not tried
  // again. For example, board 3 reads "images/preview3.gif".
  a.board_previews_loaded = true;
  for (int board = 0; board < BOARD_COUNT; ++board) {
    char file[64];
    std::snprintf(file, sizeof file, BOARD_PREVIEW_FILE, board);
    a.board_previews[board] = load_gif(file, nullptr);
  }
}

void load_datafile_items() {
  // The library's reader trusts every size in the file, so it only gets a
  // datafile whose structure has been walked first.
  const DatafileNeeds needs{DATA_ITEMS, drawn_data_items()};
  // A file that fails the walk leaves the datafile null. datafile_usable then turns that into
  // DATAFILE_FILE being named as missing.
  assets().datafile = datafile_file_sound(DATAFILE_FILE, needs) ? load_datafile(DATAFILE_FILE) : nullptr;
}

// Files come in a fixed order: the sprites as the table lists them, then the datafile, then the
// main font. The font's ink is checked only once the font has loaded.
std::vector<std::string> missing_resources() {
  std::vector<std::string> missing;
  for (const SpriteFile &f : sprite_files)
    if (!slot_of(assets().sprites, f)) missing.push_back(f.file);
  if (!datafile_usable()) missing.push_back(DATAFILE_FILE);
  ALFONT_FONT *main_font = assets().main_font;
  if (!main_font || !font_leaves_ink(main_font)) missing.push_back(MAIN_FONT_FILE);
  return missing;
}

std::vector<std::string> load_intro() {
  IntroAssets &intro = assets().intro;
  std::vector<std::string> missing;
  // A picture already loaded is kept, so a second call loads only what is still missing. A file
  // that keeps failing is named on every call.
  auto load_picture = [&](BITMAP *&picture, const char *file) {
    if (!picture) picture = load_gif(file, nullptr);
    if (!picture) missing.push_back(file);
  };
  for (int k = 0; k < 4; ++k) load_picture(intro.backgrounds[k], INTRO_BACKGROUND_FILES[k]);
  for (int k = 0; k < 3; ++k) load_picture(intro.wings[k], INTRO_WING_FILES[k]);
  if (!intro.canvas) intro.canvas = create_bitmap(FRAME_W, FRAME_H);
  if (!intro.canvas) throw std::bad_alloc();  // the intro could draw nothing
  if (!intro.fanfare) intro.fanfare = load_sample(INTRO_FANFARE_FILE);
  if (!intro.storm) intro.storm = load_sample(INTRO_STORM_FILE);
  return missing;
}

void free_intro() {
  IntroAssets &intro = assets().intro;
  for (BITMAP *&b : intro.backgrounds) {
    if (b) destroy_bitmap(b);
    b = nullptr;
  }
  for (BITMAP *&b : intro.wings) {
    if (b) destroy_bitmap(b);
    b = nullptr;
  }
  if (intro.canvas) destroy_bitmap(intro.canvas);
  intro.canvas = nullptr;
  // The two samples are reached by pointer to member. Each is nulled, like every item above, so
  // load_intro loads it anew.
  for (SAMPLE *IntroAssets::*s : {&IntroAssets::fanfare, &IntroAssets::storm}) {
    if (intro.*s) destroy_sample(intro.*s);
    intro.*s = nullptr;
  }
}
