// hoplar_gen <game dir> [--icons <dir>]: makes every picture, sound, layout,
// font and the datafile of the game under <game dir>/images and
// <game dir>/sounds, with the window's icon pictures. With --icons it also
// writes the desktop icons as <dir>/hicolor/NxN/apps/hoplar.png.
#include <allegro.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/icon.h"
#include "assets/data_items.h"
#include "screens/menu/menu_layout.h"
#include "tools/gen/art.h"
#include "tools/gen/art_icon.h"
#include "tools/gen/art_intro.h"
#include "tools/gen/art_scenes.h"
#include "tools/gen/art_ui.h"
#include "tools/gen/gifout.h"
#include "tools/gen/iconout.h"
#include "tools/gen/layouts.h"
#include "tools/gen/sound.h"
#include "tools/gen/text.h"

namespace gen {
namespace {

// The system's fonts, which the build names (HOPLAR_MAIN_FONT_SOURCE and
// HOPLAR_NAME_FONT_SOURCE, the same an install links to).
const char *const MAIN_FONT_SOURCE = HOPLAR_MAIN_FONT_SOURCE;  // fonts-lato
const char *const HAND_FONT_SOURCE = HOPLAR_NAME_FONT_SOURCE;  // fonts-dancingscript

void make_dir(const std::string &d) {
  if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("cannot create " + d);
}

// Every folder on the way to d, as mkdir -p.
void make_dirs(const std::string &d) {
  for (size_t slash = d.find('/', 1); slash != std::string::npos; slash = d.find('/', slash + 1))
    make_dir(d.substr(0, slash));
  make_dir(d);
}

// The sizes of the window's icon pictures, and of the desktop's icon theme.
const int WINDOW_ICON_SIZES[] = {16, 32, 48, 64, 128};
const int THEME_ICON_SIZES[] = {16, 32, 48, 64, 128, 256};

void write_icons(const std::string &root, const std::string &icons_dir) {
  std::map<int, Img> icon;
  for (int n : THEME_ICON_SIZES) icon[n] = game_icon(n);
  std::vector<Img> window;
  for (int n : WINDOW_ICON_SIZES) window.push_back(icon.count(n) ? icon[n] : game_icon(n));
  save_icon_words(root + "/" + WINDOW_ICON_FILE, window);
  if (icons_dir.empty()) return;
  for (int n : THEME_ICON_SIZES) {
    const std::string dir = icons_dir + "/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
    make_dirs(dir);
    save_png(dir + "/hoplar.png", icon[n]);
  }
}

void copy_file(const std::string &from, const std::string &to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + from + " (install its Debian font package)");
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  if (!out) throw std::runtime_error("cannot write " + to);
}

// Runs a program with arguments, without a shell; throws unless it exits 0.
void run(const std::vector<std::string> &argv) {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    int devnull = open("/dev/null", 1);
    if (devnull >= 0) dup2(devnull, 1);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + std::string(" failed"));
}

// A 24-bit Allegro bitmap of an opaque picture (for save_bitmap and dat).
BITMAP *to_bitmap(const Img &img) {
  BITMAP *bmp = create_bitmap_ex(24, img.w, img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const Col &c = img.at(x, y);
      auto q = [](float v) { return std::min(255, std::max(0, static_cast<int>(std::lround(v * 255)))); };
      putpixel(bmp, x, y, makecol24(q(c.r), q(c.g), q(c.b)));
    }
  return bmp;
}

void sprite(const std::string &images, const std::string &file, const Img &img, GifOptions opt) {
  save_gif(images + "/" + file, img, opt);
  chmod((images + "/" + file).c_str(), 0644);
}

GifOptions opaque(Col matte) {
  GifOptions o;
  o.matte = matte;
  return o;
}
GifOptions cutout(Col matte) {
  GifOptions o;
  o.transparent = true;
  o.matte = matte;
  return o;
}

// The datafile's items as 32-bit bitmaps, in the order of DataItem, made
// with Allegro's own `dat` tool, unpacked (-c0) so that start-up can walk its
// structure before the library reads it. The files are named so that any
// sorting keeps the order.
void write_datafile(const std::string &images, const std::vector<Img> &items) {
  std::string work = images + "/.datafile-work";
  make_dir(work);
  std::string dat = images + "/test1.dat";
  std::remove(dat.c_str());
  std::vector<std::string> argv = {"dat", "-c0", "-n0", "-s1", "-bpp", "32", "-t", "BMP", "-a", dat};
  std::vector<std::string> files;
  for (size_t k = 0; k < items.size(); ++k) {
    std::string f = work + "/item" + std::to_string(k) + ".bmp";
    BITMAP *bmp = to_bitmap(items[k]);
    int rc = save_bitmap(f.c_str(), bmp, nullptr);
    destroy_bitmap(bmp);
    if (rc != 0) throw std::runtime_error("cannot write " + f);
    argv.push_back(f);
    files.push_back(f);
  }
  run(argv);
  for (const std::string &f : files) std::remove(f.c_str());
  rmdir(work.c_str());
  // Check what the game will load.
  DATAFILE *d = load_datafile(dat.c_str());
  if (!d) throw std::runtime_error("cannot read back " + dat);
  for (size_t k = 0; k < items.size(); ++k) {
    BITMAP *b = d[k].type == DAT_BITMAP ? static_cast<BITMAP *>(d[k].dat) : nullptr;
    if (!b || b->w != items[k].w || b->h != items[k].h) {
      unload_datafile(d);
      throw std::runtime_error(std::string("datafile item ") + DATA_ITEM_ROLES[k].role + " is not where it belongs");
    }
  }
  if (d[items.size()].type != DAT_END) {
    unload_datafile(d);
    throw std::runtime_error("datafile has extra objects");
  }
  unload_datafile(d);
}

// The intro's title over the sky.
void intro_title(Img &img, const Fonts &f) {
  TextMask t = text_mask(f.main, 96, "Hoplar");
  TextStyle st;
  st.fill = [](float, float y) {
    float k = clamp01((y - 215) / 90.0f);
    return mix(rgb(255, 240, 180), rgb(196, 130, 44), k);
  };
  st.shadow = rgb(0, 0, 0, 0.8f);
  st.shadow_dx = 4;
  st.shadow_dy = 5;
  st.shadow_blur = 5;
  st.outline = rgb(60, 30, 10, 0.8f);
  draw_text_centred(img, t, 400, 262, st);
  TextMask sub = text_mask(f.hand, 30, "press any key");
  TextStyle s2;
  s2.fill = solid(rgb(255, 236, 200));
  s2.shadow = rgb(0, 0, 0, 0.8f);
  draw_text_centred(img, sub, 400, 556, s2);
}

// The board names as the main menu shows them, by board.
const char *const BOARD_NAMES[] = {
    "Small Cross",  "Plus",          "Fire Place",   "Arrow",       "Pyramid",  "Diamond", "Full Cross", "E Symbol",
    "Small Square", "Medium Square", "Large Square", "Small Round", "Big Round"};

// Each board's name in its click area of the menu, in the menu's order.
std::vector<NameSpot> menu_names() {
  std::vector<NameSpot> names;
  for (const MenuPlace &spot : MENU_PLACES)
    if (spot.action == MenuAction::Board) names.push_back({BOARD_NAMES[spot.board], spot.area});
  return names;
}

// The menu's web link area.
HotSpot menu_web_link() {
  for (const MenuPlace &spot : MENU_PLACES)
    if (spot.action == MenuAction::WebLink) return spot.area;
  throw std::runtime_error("the menu has no web link");
}

void generate(const std::string &root, const std::string &icons_dir) {
  const std::string images = root + "/images", sounds = root + "/sounds";
  make_dir(root);
  make_dir(images);
  make_dir(sounds);

  copy_file(MAIN_FONT_SOURCE, images + "/Garrison Sans BOLD.ttf");
  copy_file(HAND_FONT_SOURCE, images + "/ink.TTF");
  Fonts fonts = load_fonts(images);

  write_layouts(images);
  write_fanfare(sounds + "/fanfare.wav");
  write_storm(sounds + "/storm.wav");

  // Board cells: squares of wood, so the board's shape comes from its cells.
  sprite(images, "blank.gif", cell_hole(20), opaque(pal::wood()));
  sprite(images, "red.gif", cell_peg(20, false), opaque(pal::wood()));
  sprite(images, "red-b.gif", cell_peg(20, true), opaque(pal::wood()));

  // Buttons, on the baize below the boards and lists.
  struct Button {
    const char *file, *label;
    int w;
  };
  const Button buttons[] = {{"menuok.gif", "MENU", 121},         {"exitb.gif", "EXIT", 121},
                            {"instructions.gif", "INSTRUCTIONS", 121}, {"credits.gif", "CREDITS", 121},
                            {"restart.gif", "PLAY AGAIN", 121},  {"highscore.gif", "HIGH SCORES", 115},
                            {"undo.gif", "UNDO", 100},           {"hint.gif", "HINT", 100}};
  uint32_t seed = 1;
  for (const Button &b : buttons) {
    TextMask m;
    for (int size = 16; size >= 10; --size) {  // the label keeps clear of the rim
      m = text_mask(fonts.main, size, b.label);
      if (m.ink_x1 - m.ink_x0 + 1 <= b.w - 18) break;
    }
    sprite(images, b.file, button_face(b.w, 33, &m, pal::baize_dark(), seed++), opaque(pal::baize_dark()));
  }

  sprite(images, "cy.gif", cursor_arrow(), cutout(rgb(28, 16, 6)));
  for (int d = 0; d < 10; ++d) sprite(images, "n" + std::to_string(d) + ".gif", clock_digit(d), opaque(rgb(20, 14, 10)));
  sprite(images, "red1.gif", clock_separator(), cutout(pal::card()));
  sprite(images, "star.gif", star_bullet(), cutout(pal::baize()));
  sprite(images, "ippad.gif", name_pad(400, 80), opaque(pal::card()));
  sprite(images, "blink.gif", caret(true), opaque(rgb(252, 249, 238)));
  sprite(images, "blink1.gif", caret(false), opaque(rgb(252, 249, 238)));
  sprite(images, "instrn1.gif", instructions_picture(fonts), cutout(pal::walnut()));

  // The intro.
  Img calm = intro_calm();
  intro_title(calm, fonts);
  GifOptions full;
  sprite(images, "i.gif", calm, full);
  for (int k = 1; k <= 3; ++k) {
    Img storm = intro_storm(k);
    intro_title(storm, fonts);
    sprite(images, "i" + std::to_string(k) + ".gif", storm, full);
  }
  for (int k = 0; k < 3; ++k) sprite(images, "fly" + std::to_string(k + 1) + ".gif", bird(k), cutout(rgb(70, 52, 98)));

  // The datafile, each item in its place.
  std::vector<Img> items(DATA_ITEMS);
  items[ITEM_CREDITS_A] = credits_title(fonts);
  items[ITEM_SPARE] = spare_picture();
  Img bare_board;
  items[ITEM_MENU_BG] = menu_background(fonts, menu_names(), menu_web_link(), &bare_board);
  // Each board's picture for the menu's board square, shown while its name
  // has the keyboard's focus.
  const std::vector<Layout> layouts = all_layouts();
  for (size_t k = 0; k < layouts.size(); ++k) {
    char file[64];
    std::snprintf(file, sizeof file, BOARD_PREVIEW_FILE, static_cast<int>(k));
    sprite(images, std::string(file).substr(std::strlen("images/")), menu_board_preview(bare_board, layouts[k].rows),
           GifOptions{});
  }
  items[ITEM_COMMON_BG] = common_background(fonts);
  items[ITEM_RESULTS_PANEL] = results_panel(fonts);
  items[ITEM_CREDITS_C] = credits_fonts(fonts);
  items[ITEM_CREDITS_B] = credits_people(fonts);
  items[ITEM_PLAY_PICTURE] = time_plaque(fonts);
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].px.empty())
      throw std::runtime_error(std::string("no picture for datafile item ") + DATA_ITEM_ROLES[k].role);
    // Opaque 32-bit pictures: flatten onto the table colour where a corner is see-through.
    GifOptions o = opaque(rgb(12, 44, 26));
    o.dither = false;
    Img flat(items[k].w, items[k].h);
    for (size_t p = 0; p < flat.px.size(); ++p) {
      const Col &c = items[k].px[p];
      flat.px[p] = c.a < 0.5f ? rgb(255, 0, 255) : over(c, with_alpha(o.matte, 1.0f));
    }
    items[k] = flat;
  }
  write_datafile(images, items);
  write_icons(root, icons_dir);
}

}  // namespace
}  // namespace gen

int main(int argc, char **argv) {
  std::string icons_dir;
  bool usage_ok = argc >= 2 && argc % 2 == 0;
  for (int i = 2; usage_ok && i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--icons") icons_dir = argv[i + 1];
    else usage_ok = false;
  }
  if (!usage_ok) {
    std::fprintf(stderr, "usage: %s <game dir> [--icons <dir>]\n", argv[0]);
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "hoplar_gen: cannot start Allegro\n");
    return 1;
  }
  set_color_depth(32);
  try {
    gen::generate(argv[1], icons_dir);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "hoplar_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
END_OF_MAIN()
