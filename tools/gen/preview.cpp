/*
 * Composes one preview BMP per screen from the pictures in `shown` and the loaded fonts. Each
 * datafile item is first saved alone over grey. A single Screen then keeps one 800 x 600 buffer
 * and a cache of converted sprites, and each screen is painted into that buffer and saved in turn.
 * The buffer is never cleared, so each screen begins with a background at (0, 0), and the hot-spot
 * view is the saved menu with outlines added on top.
 */
#include "tools/gen/preview.h"

#include <allegro.h>
#include <sys/stat.h>

#include <stdexcept>

#include "tools/gen/layouts.h"

namespace gen {
namespace {

// Pixels under half alpha become magenta (255, 0, 255), the colour draw_sprite skips in 32-bit
// sprites, so transparency is all-or-nothing.
BITMAP *sprite_of(const Img &img) {
  BITMAP *bmp = create_bitmap_ex(32, img.w, img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const Col &c = img.at(x, y);
      // Maps a 0..1 channel to 0..255 with rounding and clamping: 0.5 gives lround(127.5) = 128,
      // and values outside the range become 0 or 255.
      auto q = [](float v) { return std::min(255, std::max(0, static_cast<int>(std::lround(v * 255)))); };
      putpixel(bmp, x, y, c.a < 0.5f ? makecol32(255, 0, 255) : makecol32(q(c.r), q(c.g), q(c.b)));
    }
  return bmp;
}

// Owns the shared buffer and the converted sprites, and its destructor frees both, so the bitmaps
// last only as long as the Screen.
struct Screen {
  const std::map<std::string, Img> &shown;
  std::map<std::string, BITMAP *> cache;
  BITMAP *buf = create_bitmap_ex(32, 800, 600);
  ~Screen() {
    for (auto &c : cache) destroy_bitmap(c.second);
    destroy_bitmap(buf);
  }
  // Converts a picture on first use and reuses the cached bitmap after that; a name missing from
  // `shown` throws.
  void draw(const std::string &name, int x, int y) {
    auto it = cache.find(name);
    if (it == cache.end()) {
      auto s = shown.find(name);
      if (s == shown.end()) throw std::runtime_error("no picture " + name);
      it = cache.emplace(name, sprite_of(s->second)).first;
    }
    draw_sprite(buf, it->second, x, y);
  }
  void save(const std::string &path) {
    if (save_bitmap(path.c_str(), buf, nullptr) != 0) throw std::runtime_error("cannot write " + path);
  }
};

}  // namespace

void write_previews(const std::string &dir, const std::map<std::string, Img> &shown, const Fonts &f) {
  // The result is unchecked, so a folder that already exists is accepted.
  mkdir(dir.c_str(), 0755);
  Screen s{shown, {}};
  // Each datafile item on its own, over a neutral grey.
  for (int k = 0; k < 8; ++k) {
    // shown.at throws if any of item0 to item7 is missing.
    const Img &it = shown.at("item" + std::to_string(k));
    BITMAP *one = create_bitmap_ex(32, it.w, it.h);
    clear_to_color(one, makecol32(127, 127, 127));
    BITMAP *spr = sprite_of(it);
    draw_sprite(one, spr, 0, 0);
    save_bitmap((dir + "/item" + std::to_string(k) + ".bmp").c_str(), one, nullptr);
    destroy_bitmap(spr);
    destroy_bitmap(one);
  }
  // Labels for the browser's left column, one per star drawn there.
  const char *names[13] = {"Small Cross", "Plus",         "Fire Place",    "Arrow",        "Pyramid",
                           "Diamond",     "Full Cross",   "E Symbol",      "Small Square", "Medium Square",
                           "Large Square", "Small Round", "Big Round"};

  // Main menu.
  s.draw("item2", 0, 0);
  s.draw("exitb.gif", 600, 530);
  s.draw("instructions.gif", 230, 530);
  s.draw("highscore.gif", 50, 530);
  s.draw("credits.gif", 420, 530);
  s.draw("cy.gif", 300, 420);
  s.save(dir + "/menu.bmp");
  // ... with its hot spots outlined.
  const int spots[][4] = {{114, 220, 132, 149}, {114, 172, 155, 177}, {114, 209, 183, 201}, {114, 183, 213, 232},
                          {114, 201, 242, 262}, {114, 204, 278, 294}, {114, 211, 311, 328}, {114, 206, 338, 358},
                          {456, 580, 133, 150}, {456, 592, 156, 174}, {456, 576, 183, 200}, {456, 574, 210, 229},
                          {456, 557, 236, 255}, {229, 350, 529, 562}, {419, 540, 529, 562}, {47, 164, 529, 562},
                          {599, 720, 529, 562}, {37, 153, 16, 35}};
  // Each spot is {x0, x1, y0, y1}, and the outline runs one pixel past the far column and row, so
  // {114, 220, 132, 149} is outlined from (114, 132) to (221, 150).
  for (auto &h : spots) rect(s.buf, h[0], h[2], h[1] + 1, h[3] + 1, makecol32(0, 255, 255));
  s.save(dir + "/menu-hotspots.bmp");

  // Play screen: Full Cross part-way through, one peg selected, clock 1:23:45.
  s.draw("item3", 0, 0);
  s.draw("item7", 660, 55);
  s.draw("exitb.gif", 358, 530);
  s.draw("menuok.gif", 58, 530);
  s.draw("restart.gif", 624, 530);
  auto layouts = all_layouts();
  // Each of the 15 rows has 15 characters: '.' draws blank.gif, 'o' draws red.gif, '*' draws
  // red-b.gif, and any other character draws nothing.
  const Layout &l = layouts[6];
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c) {
      char ch = l.rows[r][c];
      // Three middle-column cells are overridden whatever the layout holds: (5, 7) and (6, 7)
      // become '.', and (7, 7) becomes '*'.
      if (r == 5 && c == 7) ch = '.';
      if (r == 6 && c == 7) ch = '.';
      if (r == 7 && c == 7) ch = '*';
      // Cells sit 20 pixels apart from (230, 130), so cell (7, 7) lands at (370, 270).
      if (ch == '.') s.draw("blank.gif", 230 + 20 * c, 130 + 20 * r);
      if (ch == 'o') s.draw("red.gif", 230 + 20 * c, 130 + 20 * r);
      if (ch == '*') s.draw("red-b.gif", 230 + 20 * c, 130 + 20 * r);
    }
  const int digits[5] = {1, 2, 3, 4, 5};
  const int dx[5] = {619, 647, 672, 700, 725};
  // red1.gif is placed after the first and third digits, grouping the digits 1 to 5 as 1, 23, 45.
  for (int k = 0; k < 5; ++k) s.draw("n" + std::to_string(digits[k]) + ".gif", dx[k], 80);
  s.draw("red1.gif", 638, 80);
  s.draw("red1.gif", 692, 80);
  s.draw("cy.gif", 400, 300);
  s.save(dir + "/play.bmp");

  // Results, at the three sizes the main font may have then.
  for (int size : {25, 22, 17}) {
    s.draw("item3", 0, 0);
    s.draw("item4", 173, 158);
    alfont_set_font_size(f.main, size);
    int red = makecol32(100, 10, 20);
    alfont_textprintf_aa_ex(s.buf, f.main, 200, 260, red, -1, "Hi  %s\n", "MARGARETHA");
    alfont_textprintf_aa_ex(s.buf, f.main, 200, 305, red, -1, "Your Time: %d : %d : %d", 1, 23, 45);
    alfont_textprintf_aa_ex(s.buf, f.main, 200, 350, red, -1, "Pegs Remained: %d", 7);
    s.draw("cy.gif", 420, 395);
    s.save(dir + "/results-" + std::to_string(size) + ".bmp");
  }

  // Name entry.
  s.draw("item3", 0, 0);
  s.draw("ippad.gif", 200, 300);
  alfont_set_font_size(f.main, 25);
  alfont_textprintf_aa_ex(s.buf, f.main, 275, 275, makecol32(255, 34, 255), -1, "Enter Your Name ");
  alfont_set_font_size(f.hand, 25);
  alfont_textprintf_aa_ex(s.buf, f.hand, 300, 315, makecol32(0, 0, 0), -1, "%s", "ANNA 12");
  s.draw("blink.gif", 300 + 20 * 4 + 10 + 17 * 2, 340);
  s.save(dir + "/name.bmp");

  // High-score browser with a full list and the replay button.
  s.draw("item3", 0, 0);
  s.draw("menuok.gif", 255, 530);
  s.draw("exitb.gif", 600, 530);
  // Thirteen stars 30 pixels apart, from y = 166 to 526, one beside each name.
  for (int i = 0; i < 13; ++i) s.draw("star.gif", 33, 166 + 30 * i);
  s.draw("restart.gif", 420, 530);
  alfont_set_font_size(f.main, 18);
  for (int i = 0; i < 13; ++i)
    alfont_textprintf_aa_ex(s.buf, f.main, 52, 166 + 30 * i, makecol32(255, 255, 255), -1, "%s", names[i]);
  alfont_set_font_size(f.main, 22);
  alfont_textprintf_aa_ex(s.buf, f.main, 261, 100, makecol32(41, 22, 0), -1, "High Score for Medium Square");
  int mag = makecol32(255, 34, 255);
  alfont_textprintf_aa_ex(s.buf, f.main, 213, 137, mag, -1, "Name ");
  alfont_textprintf_aa_ex(s.buf, f.main, 401, 137, mag, -1, "Remaining Pegs ");
  alfont_textprintf_aa_ex(s.buf, f.main, 587, 137, mag, -1, "Time ");
  // Twenty rows 20 pixels apart from y = 160. Pegs run 1 + k / 3, so 1 for k = 0 to 2 and 7 at k =
  // 19, and the time fields run 3 to 22 and 59 down to 40.
  for (int k = 0; k < 20; ++k) {
    int y = 160 + 20 * k, blue = makecol32(9, 54, 174);
    alfont_textprintf_aa_ex(s.buf, f.main, 200, y, makecol32(238, 64, 57), -1, "%s", k % 2 ? "BARTHOLOMEW" : "ANNA 12");
    alfont_textprintf_aa_ex(s.buf, f.main, 450, y, blue, -1, "%d", 1 + k / 3);
    alfont_textprintf_aa_ex(s.buf, f.main, 585, y, blue, -1, "%d", 0);
    alfont_textprintf_aa_ex(s.buf, f.main, 610, y, blue, -1, ":%2d", 3 + k);
    alfont_textprintf_aa_ex(s.buf, f.main, 650, y, blue, -1, ":%2d", 59 - k);
  }
  s.draw("cy.gif", 100, 200);
  s.save(dir + "/browser.bmp");

  // Instructions.
  s.draw("item3", 0, 0);
  alfont_set_font_size(f.main, 17);
  s.draw("instrn1.gif", 150, 420);
  const struct {
    int y;
    const char *t;
  } lines[] = {{100, "This is a free downloadable PC game. Hoplar game has derived"},
               {130, "its concept from Peg Solitaire, a board game involving"},
               {160, "movement of pegs on board with holes called Brainvita."},
               {210, "There are two levels of play:"},
               {240, "Puzzle Level (remove all the pegs but one)"},
               {270, "Strategy Level (remove as many pegs as possible)"},
               {320, "Strategy: To remove a peg click a peg and click the empty"},
               {350, "space nearby in the same row. "}};
  // The fifth line (k == 4) gets (41, 7, 0), and the rest get (41, 22, 0).
  for (int k = 0; k < 8; ++k)
    alfont_textprintf_aa_ex(s.buf, f.main, 150, lines[k].y, k == 4 ? makecol32(41, 7, 0) : makecol32(41, 22, 0), -1,
                            "%s", lines[k].t);
  s.draw("menuok.gif", 550, 530);
  s.save(dir + "/instructions.bmp");

  // Credits.
  s.draw("item3", 0, 0);
  s.draw("item0", 390, 50);
  s.draw("item6", 64, 100);
  s.draw("item5", 470, 380);
  s.draw("menuok.gif", 550, 530);
  s.save(dir + "/credits.bmp");

  // Intro: the calm sky and the flash, with the three birds.
  for (const char *bg : {"i.gif", "i2.gif"}) {
    s.draw(bg, 0, 0);
    s.draw("fly2.gif", 300, 100);
    s.draw("fly1.gif", 345, 120);
    s.draw("fly3.gif", 300, 140);
    // Dropping the last four characters strips ".gif", giving intro-i.bmp and intro-i2.bmp.
    s.save(dir + "/intro-" + std::string(bg).substr(0, std::string(bg).size() - 4) + ".bmp");
  }
}

}  // namespace gen
