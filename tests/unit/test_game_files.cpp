// The generated game folder: every file the game names is there, loads, and
// has what the screens rely on (sizes, transparency, readable zones, layouts
// that decode and can be solved).
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/palette.h"
#include "kits/alfont.h"
#include "kits/algif.h"
#include "tests/support/game_env.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/play_layout.h"
#include "screens/play/rules.h"
#include "screens/presentation/info_layout.h"
#include "screens/scores/scores_layout.h"
#include "tests/support/solver_run.h"
#include "tools/gen/instructions_rows.h"

namespace {

const int MASK = 0xFF00FF;

std::string path(const std::string &rel) { return testenv::game_dir() + "/" + rel; }

struct BitmapDeleter {
  void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Bmp = std::unique_ptr<BITMAP, BitmapDeleter>;

Bmp gif(const std::string &file) { return Bmp(load_gif(path("images/" + file).c_str(), nullptr)); }

class GameFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testenv::start_allegro();
    data = load_datafile(path("images/test1.dat").c_str());
  }
  static void TearDownTestSuite() {
    if (data) unload_datafile(data);
    data = nullptr;
  }
  static BITMAP *item(int n) { return static_cast<BITMAP *>(data[n].dat); }
  static DATAFILE *data;
};
DATAFILE *GameFiles::data = nullptr;

double luminance(int rgb) {
  return 0.299 * ((rgb >> 16) & 255) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255);
}

double mean_luminance(BITMAP *bmp, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      sum += luminance(testenv::rgb_at(bmp, x, y));
      ++n;
    }
  return sum / n;
}

// ---- Sprites --------------------------------------------------------------

struct SpriteSize {
  const char *file;
  int min_w, max_w, min_h, max_h;
};

TEST_F(GameFiles, EverySpriteLoadsAtTheSizeItsScreenNeeds) {
  const SpriteSize table[] = {
      // buttons cover their hot spots exactly
      {"menuok.gif", 121, 121, 33, 33},
      {"exitb.gif", 121, 121, 33, 33},
      {"instructions.gif", 121, 121, 33, 33},
      {"credits.gif", 121, 121, 33, 33},
      {"restart.gif", 121, 121, 33, 33},
      {"highscore.gif", 115, 115, 33, 33},
      {"undo.gif", 100, 100, 33, 33},
      {"hint.gif", 100, 100, 33, 33},
      // board cells on the 20-pixel pitch
      {"blank.gif", 20, 20, 20, 20},
      {"red.gif", 20, 20, 20, 20},
      {"red-b.gif", 20, 20, 20, 20},
      // clock: digits 25 apart, separators in 8-pixel gaps
      {"n0.gif", 10, 18, 20, 30}, {"n1.gif", 10, 18, 20, 30}, {"n2.gif", 10, 18, 20, 30},
      {"n3.gif", 10, 18, 20, 30}, {"n4.gif", 10, 18, 20, 30}, {"n5.gif", 10, 18, 20, 30},
      {"n6.gif", 10, 18, 20, 30}, {"n7.gif", 10, 18, 20, 30}, {"n8.gif", 10, 18, 20, 30},
      {"n9.gif", 10, 18, 20, 30}, {"red1.gif", 2, 8, 10, 30},
      // browser bullet before names at x 52
      {"star.gif", 6, 16, 6, 20},
      // name entry: the pad holds text from (300, 315) and the caret to about x 520
      {"ippad.gif", 330, 600, 60, 120},
      {"blink.gif", 4, 30, 2, 12},
      {"blink1.gif", 4, 30, 2, 12},
      // instructions picture at (150, 420), clear of the menu button at (550, 530)
      {"instrn1.gif", 100, 380, 40, 100},
      {"cy.gif", 8, 32, 12, 32},
      // intro
      {"i.gif", 800, 800, 600, 600}, {"i1.gif", 800, 800, 600, 600}, {"i2.gif", 800, 800, 600, 600},
      {"i3.gif", 800, 800, 600, 600}, {"fly1.gif", 10, 60, 6, 40}, {"fly2.gif", 10, 60, 6, 40},
      {"fly3.gif", 10, 60, 6, 40},
  };
  for (const SpriteSize &s : table) {
    SCOPED_TRACE(s.file);
    Bmp b = gif(s.file);
    ASSERT_TRUE(b) << "load_gif failed";
    EXPECT_GE(b->w, s.min_w);
    EXPECT_LE(b->w, s.max_w);
    EXPECT_GE(b->h, s.min_h);
    EXPECT_LE(b->h, s.max_h);
  }
}

TEST_F(GameFiles, OpaqueAndCutOutSpritesHaveTheRightTransparency) {
  // Cells, buttons, digits and backgrounds of the intro cover their whole box:
  // a see-through pixel there would let the screen's background show through.
  for (const char *file : {"blank.gif", "red.gif", "red-b.gif", "menuok.gif", "exitb.gif", "instructions.gif",
                           "credits.gif", "restart.gif", "highscore.gif", "undo.gif", "hint.gif", "n0.gif", "n8.gif", "ippad.gif", "i.gif",
                           "i1.gif", "i2.gif", "i3.gif"}) {
    SCOPED_TRACE(file);
    Bmp b = gif(file);
    ASSERT_TRUE(b);
    EXPECT_EQ(testenv::count_colour(b.get(), 0, 0, b->w - 1, b->h - 1, MASK), 0);
  }
  // Shapes with a transparent surround: corners see-through, some of the shape drawn.
  for (const char *file : {"star.gif", "fly1.gif", "fly2.gif", "fly3.gif", "red1.gif"}) {
    SCOPED_TRACE(file);
    Bmp b = gif(file);
    ASSERT_TRUE(b);
    EXPECT_EQ(testenv::rgb_at(b.get(), 0, 0), MASK);
    EXPECT_EQ(testenv::rgb_at(b.get(), b->w - 1, b->h - 1), MASK);
    int drawn = b->w * b->h - testenv::count_colour(b.get(), 0, 0, b->w - 1, b->h - 1, MASK);
    EXPECT_GT(drawn, b->w * b->h / 10);
  }
  // The cursor's hot spot is its tip, the top-left pixel; the rest of its box is mostly clear.
  Bmp cur = gif("cy.gif");
  ASSERT_TRUE(cur);
  EXPECT_NE(testenv::rgb_at(cur.get(), 0, 0), MASK);
  EXPECT_EQ(testenv::rgb_at(cur.get(), cur->w - 1, 0), MASK);
  EXPECT_EQ(testenv::rgb_at(cur.get(), 0, cur->h - 1), MASK);
}

TEST_F(GameFiles, PictureVariantsAreVisiblyDifferent) {
  // Each pair must tell apart on screen: hole/peg/selected, the ten digits,
  // the caret's two blink phases, the storm frames.
  const std::vector<std::vector<const char *>> groups = {
      {"blank.gif", "red.gif", "red-b.gif"},
      {"n0.gif", "n1.gif", "n2.gif", "n3.gif", "n4.gif", "n5.gif", "n6.gif", "n7.gif", "n8.gif", "n9.gif"},
      {"blink.gif", "blink1.gif"},
      {"i.gif", "i1.gif", "i2.gif", "i3.gif"},
      {"fly1.gif", "fly2.gif", "fly3.gif"}};
  for (const auto &g : groups)
    for (size_t a = 0; a < g.size(); ++a)
      for (size_t b = a + 1; b < g.size(); ++b) {
        SCOPED_TRACE(std::string(g[a]) + " vs " + g[b]);
        Bmp p = gif(g[a]), q = gif(g[b]);
        ASSERT_TRUE(p && q);
        ASSERT_EQ(p->w, q->w);
        ASSERT_EQ(p->h, q->h);
        int differ = 0, strong = 0;
        for (int y = 0; y < p->h; ++y)
          for (int x = 0; x < p->w; ++x) {
            int c1 = testenv::rgb_at(p.get(), x, y), c2 = testenv::rgb_at(q.get(), x, y);
            if (c1 == c2) continue;
            ++differ;
            if (std::abs(luminance(c1) - luminance(c2)) > 40 || c1 == MASK || c2 == MASK) ++strong;
          }
        EXPECT_GT(strong, std::max(4, p->w * p->h / 100)) << differ << " pixels differ";
      }
}

// ---- Datafile -------------------------------------------------------------

TEST_F(GameFiles, DatafileHoldsEightBitmapsSizedForTheirPlaces) {
  ASSERT_NE(data, nullptr);
  int count = 0;
  while (data[count].type != DAT_END) ++count;
  ASSERT_EQ(count, 8);
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(data[n].type, DAT_BITMAP);
    EXPECT_EQ(bitmap_color_depth(item(n)), 32);
  }
  EXPECT_EQ(item(2)->w, 800);
  EXPECT_EQ(item(2)->h, 600);
  EXPECT_EQ(item(3)->w, 800);
  EXPECT_EQ(item(3)->h, 600);
  // the results panel spans its three buttons
  for (const ResultsPlace &place : RESULTS_PLACES)
    if (place.action != ResultsAction::WebLink) {
      EXPECT_GE(item(ITEM_RESULTS_PANEL)->w, place.area.right - RESULTS_PANEL_X + 1);
      EXPECT_GE(item(ITEM_RESULTS_PANEL)->h, place.area.bottom - RESULTS_PANEL_Y + 1);
    }

  // Pictures drawn at fixed places stay in the window and clear of the
  // buttons and web link drawn on the same screen.
  std::vector<PlacedItem> placed(std::begin(CREDITS_PICTURES), std::end(CREDITS_PICTURES));
  const size_t credits = placed.size();
  placed.push_back({ITEM_PLAY_PICTURE, PLAY_PICTURE_X, PLAY_PICTURE_Y});
  placed.push_back({ITEM_RESULTS_PANEL, RESULTS_PANEL_X, RESULTS_PANEL_Y});
  for (size_t i = 0; i < placed.size(); ++i) {
    const PlacedItem &p = placed[i];
    SCOPED_TRACE(p.item);
    BITMAP *b = item(p.item);
    EXPECT_LE(p.x + b->w, 800);
    EXPECT_LE(p.y + b->h, 600);
    if (i < credits) {
      for (const InfoPlace &place : INFO_PLACES) {
        const HotSpot &r = place.area;
        EXPECT_TRUE(p.x + b->w - 1 < r.left || p.x > r.right || p.y + b->h - 1 < r.top || p.y > r.bottom);
      }
    }
  }
}

TEST_F(GameFiles, ResultsPanelShowsItsThreeButtonsOverTheHotSpots) {
  ASSERT_NE(data, nullptr);
  BITMAP *panel = item(4);
  // The buttons' places on the screen, where the panel is drawn.
  const int label = 0xF8EED0;  // the buttons' cream lettering
  for (const ResultsPlace &place : RESULTS_PLACES) {
    if (place.action == ResultsAction::WebLink) continue;
    SCOPED_TRACE(place.area.left);
    const int x0 = place.area.left - RESULTS_PANEL_X, x1 = place.area.right - RESULTS_PANEL_X;
    const int y0 = place.area.top - RESULTS_PANEL_Y, y1 = place.area.bottom - RESULTS_PANEL_Y;
    EXPECT_EQ(testenv::count_colour(panel, x0, y0, x1, y1, MASK), 0);
    // lettering inside the hot spot, none on the frame just above it
    EXPECT_GT(testenv::count_colour(panel, x0, y0, x1, y1, label, 40), 15);
    EXPECT_EQ(testenv::count_colour(panel, x0, y0 - 3, x1, y0 - 1, label, 40), 0);
    // and the lettering of that row is centred on the hot spot
    double sum = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = std::max(0, x0 - 40); x <= std::min(panel->w - 1, x1 + 40); ++x)
        if (testenv::count_colour(panel, x, y, x, y, label, 40)) {
          sum += x;
          ++n;
        }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(sum / n, (x0 + x1) / 2.0, 6.0);
  }
}

// Texts the screens draw over the common background and the results panel
// need a light ground (dark text) or a dark ground (white text).
TEST_F(GameFiles, BackgroundZonesSuitTheTextsDrawnOnThem) {
  ASSERT_NE(data, nullptr);
  struct Zone {
    const char *what;
    int n, x0, y0, x1, y1;
    bool light;
  };
  const Zone zones[] = {
      {"browser board names (white)", 3, 52, 166, 140, 390, false},
      {"browser long board names (white)", 3, 52, 406, 195, 545, false},
      {"browser heading and rows (dark, blue)", 3, 205, 100, 700, 515, true},
      {"instructions text (dark brown)", 3, 152, 100, 700, 385, true},
      {"name-entry prompt (magenta)", 3, 275, 275, 480, 299, true},
      {"results text (dark red)", 4, 200 - 173, 260 - 158, 560 - 173, 372 - 158, true},
  };
  for (const Zone &z : zones) {
    SCOPED_TRACE(z.what);
    double l = mean_luminance(item(z.n), z.x0, z.y0, z.x1, z.y1);
    if (z.light) EXPECT_GT(l, 170.0);
    else EXPECT_LT(l, 90.0);
  }
}

// Counts pixels of the label colour in a rectangle (inclusive).
int ink(BITMAP *bmp, int x0, int y0, int x1, int y1, int rgb) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  return testenv::count_colour(bmp, x0, y0, std::min(bmp->w - 1, x1), std::min(bmp->h - 1, y1), rgb, 30);
}

struct Label {
  std::string name;
  HotSpot area;  // where a click acts on it
};

// The label's ink lies in its clickable rectangle: plenty inside, none in a
// band of three pixels around it, and far less in the same-size area beside it.
void expect_label_inside(BITMAP *bmp, const Label &l, int rgb) {
  SCOPED_TRACE(l.name);
  const int x0 = l.area.left, x1 = l.area.right, y0 = l.area.top, y1 = l.area.bottom;
  const int in = ink(bmp, x0, y0, x1, y1, rgb);
  EXPECT_GT(in, 25);
  const int band = ink(bmp, x0 - 3, y0 - 3, x1 + 3, y1 + 3, rgb) - in;
  EXPECT_EQ(band, 0);
  const int w = x1 - x0 + 1;
  const int beside = ink(bmp, x1 + 4, y0, x1 + 4 + w - 1, y1, rgb);
  EXPECT_GT(in, 3 * beside + 20);
}

TEST_F(GameFiles, MenuBackgroundShowsEachBoardNameInsideItsHotSpot) {
  ASSERT_NE(data, nullptr);
  // The names are printed in the dark brown ink of the game's texts.
  int names = 0;
  for (const MenuPlace &place : MENU_PLACES)
    if (place.action == MenuAction::Board) {
      ++names;
      expect_label_inside(item(2), {boards[place.board].name, place.area}, BROWN_INK.rgb());
    }
  EXPECT_EQ(names, BOARD_COUNT);
}

TEST_F(GameFiles, WebLinkTextLiesInsideEachScreensLinkRectangle) {
  ASSERT_NE(data, nullptr);
  const int link_colour = 0xF0D68C;
  for (const MenuPlace &place : MENU_PLACES)
    if (place.action == MenuAction::WebLink) expect_label_inside(item(2), {"menu web link", place.area}, link_colour);
  expect_label_inside(item(3), {"common web link", WEB_LINK_AREA}, link_colour);
}

// ---- Layouts --------------------------------------------------------------

enum Cell { OFF = 0, HOLE = 1, PEG = 2 };
using Grid = std::array<std::array<int, 15>, 15>;

// Decodes a layout by the game's colour rule (exact pure red / pure black).
bool decode(const std::string &file, Grid &g) {
  Bmp bmp(load_bitmap(path("images/" + file).c_str(), nullptr));
  if (!bmp) return false;
  const int depth = bitmap_color_depth(bmp.get());
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c) {
      g[r][c] = OFF;
      if (c >= bmp->w || r >= bmp->h) continue;
      int p = getpixel(bmp.get(), c, r);
      int R = getr_depth(depth, p), G = getg_depth(depth, p), B = getb_depth(depth, p);
      if (R == 255 && G == 0 && B == 0) g[r][c] = HOLE;
      else if (R == 0 && G == 0 && B == 0) g[r][c] = PEG;
    }
  return true;
}

int count(const Grid &g, int v) {
  int n = 0;
  for (auto &row : g)
    for (int c : row) n += c == v;
  return n;
}

bool on_english_cross(int r, int c) {
  if (r < 4 || r > 10 || c < 4 || c > 10) return false;
  return (r >= 6 && r <= 8) || (c >= 6 && c <= 8);
}

bool any_jump(const Grid &g) {
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c) {
      if (g[r][c] != PEG) continue;
      const int d[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
      for (auto &v : d) {
        int mr = r + v[0], mc = c + v[1], tr = r + 2 * v[0], tc = c + 2 * v[1];
        if (tr >= 0 && tr < 15 && tc >= 0 && tc < 15 && g[mr][mc] == PEG && g[tr][tc] == HOLE) return true;
      }
    }
  return false;
}

struct LayoutCase {
  const char *file;
  int pegs;
  bool puzzle;
};
const LayoutCase LAYOUTS[] = {
    {"asmallcross.bmp", 6, true},    {"aplus.bmp", 9, true},          {"afireplace.bmp", 16, true},
    {"aarrow.bmp", 16, true},        {"apyramid.bmp", 16, true},      {"adiamond.bmp", 24, true},
    {"afullcross.bmp", 32, true},    {"e.bmp", 17, true},             {"smallsquare.bmp", 24, false},
    {"mediumsquare.bmp", 48, false}, {"largesquare.bmp", 78, false},  {"smallround.bmp", 36, false},
    {"biground.bmp", 86, false},
};

TEST_F(GameFiles, LayoutsDecodeToTheirBoards) {
  for (const LayoutCase &l : LAYOUTS) {
    SCOPED_TRACE(l.file);
    Grid g;
    ASSERT_TRUE(decode(l.file, g));
    EXPECT_EQ(count(g, PEG), l.pegs);
    EXPECT_GT(count(g, HOLE), 0);
    EXPECT_TRUE(any_jump(g)) << "no move at the start";
    if (l.puzzle) {
      // the 33 holes of the English cross, centred; nothing outside it
      for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c) EXPECT_EQ(g[r][c] != OFF, on_english_cross(r, c)) << r << "," << c;
    }
  }
  // Full Cross: every hole filled but the centre.
  Grid full;
  ASSERT_TRUE(decode("afullcross.bmp", full));
  EXPECT_EQ(full[7][7], HOLE);
}

#ifdef HOPLAR_SOLVER
using testenv::SolverRun;

SolverRun run_solver(const std::string &layout) { return testenv::run_solver(HOPLAR_SOLVER, {layout}); }

// Every puzzle board can be cleared to one peg: replay the solver's moves by
// the game's rules on the decoded layout.
TEST_F(GameFiles, EveryPuzzleLayoutIsSolvableToOnePeg) {
  for (const LayoutCase &l : LAYOUTS) {
    if (!l.puzzle) continue;
    SCOPED_TRACE(l.file);
    Grid g;
    ASSERT_TRUE(decode(l.file, g));
    SolverRun run = run_solver(path(std::string("images/") + l.file));
    ASSERT_EQ(run.status, 0);
    int moves = 0, r1, c1, r2, c2, used = 0;
    const char *s = run.out.c_str();
    while (std::sscanf(s, "%d %d %d %d%n", &r1, &c1, &r2, &c2, &used) == 4) {
      s += used;
      ++moves;
      SCOPED_TRACE(moves);
      ASSERT_TRUE(r1 >= 0 && r1 < 15 && c1 >= 0 && c1 < 15 && r2 >= 0 && r2 < 15 && c2 >= 0 && c2 < 15);
      ASSERT_EQ(g[r1][c1], PEG);
      ASSERT_EQ(g[r2][c2], HOLE);
      ASSERT_TRUE((r1 == r2 && std::abs(c1 - c2) == 2) || (c1 == c2 && std::abs(r1 - r2) == 2));
      int mr = (r1 + r2) / 2, mc = (c1 + c2) / 2;
      ASSERT_EQ(g[mr][mc], PEG);
      g[r1][c1] = HOLE;
      g[mr][mc] = HOLE;
      g[r2][c2] = PEG;
    }
    EXPECT_EQ(moves, l.pegs - 1);
    EXPECT_EQ(count(g, PEG), 1);
  }
}

TEST_F(GameFiles, SolverReportsUnsolvableAndUnreadableLayouts) {
  // Two pegs side by side with no hole to land in: no move at all.
  const testenv::TempFolder dir("solver");
  const std::string stuck = dir.path() + "/stuck.bmp";
  Bmp bmp(create_bitmap_ex(24, 15, 15));
  clear_to_color(bmp.get(), makecol24(255, 255, 255));
  putpixel(bmp.get(), 5, 5, makecol24(0, 0, 0));
  putpixel(bmp.get(), 6, 5, makecol24(0, 0, 0));
  putpixel(bmp.get(), 8, 5, makecol24(255, 0, 0));  // a hole, but not behind a neighbour
  ASSERT_EQ(save_bitmap(stuck.c_str(), bmp.get(), nullptr), 0);
  EXPECT_EQ(run_solver(stuck).status, 1);
  EXPECT_EQ(run_solver(dir.path() + "/missing.bmp").status, 2);
}
#endif

// ---- Sounds and fonts ------------------------------------------------------

TEST_F(GameFiles, SamplesLoadAndAreCleanAtTheirEnds) {
  for (const char *file : {"sounds/fanfare.wav", "sounds/storm.wav"}) {
    SCOPED_TRACE(file);
    SAMPLE *s = load_sample(path(file).c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bits, 16);
    EXPECT_TRUE(s->freq == 22050 || s->freq == 44100);
    const int channels = s->stereo ? 2 : 1;
    const unsigned long n = s->len * channels;
    EXPECT_GT(static_cast<unsigned long>(s->len), static_cast<unsigned long>(s->freq));  // longer than a second
    // Allegro keeps 16-bit samples unsigned, centred on 0x8000.
    const unsigned short *d = static_cast<const unsigned short *>(s->data);
    int peak = 0;
    for (unsigned long k = 0; k < n; ++k) peak = std::max(peak, std::abs(static_cast<int>(d[k]) - 0x8000));
    EXPECT_LT(peak, 32767);  // no clipping
    EXPECT_GT(peak, 32768 / 3);  // not near silence
    // Both ends close to silence: no click at the start, the end or the loop point.
    for (unsigned long k = 0; k < 8UL * channels; ++k) {
      EXPECT_LT(std::abs(static_cast<int>(d[k]) - 0x8000), 600);
      EXPECT_LT(std::abs(static_cast<int>(d[n - 1 - k]) - 0x8000), 600);
    }
    destroy_sample(s);
  }
}

TEST_F(GameFiles, FontsLoadAndDrawText) {
  for (const char *file : {"images/Garrison Sans BOLD.ttf", "images/ink.TTF"}) {
    SCOPED_TRACE(file);
    ALFONT_FONT *f = alfont_load_font(path(file).c_str());
    ASSERT_NE(f, nullptr);
    alfont_set_font_size(f, 25);
    EXPECT_GT(alfont_text_length(f, "Hoplar"), 40);
    Bmp b(create_bitmap_ex(32, 120, 40));
    clear_to_color(b.get(), makecol32(255, 255, 255));
    alfont_textout_aa_ex(b.get(), f, "Hoplar", 2, 2, makecol32(0, 0, 0), -1);
    EXPECT_GT(testenv::count_colour(b.get(), 0, 0, 119, 39, 0x000000, 60), 60);
    alfont_destroy_font(f);
  }
}

}  // namespace

namespace {

// A cell of the instructions' picture as the eye reads it: a hole (dark in
// its middle), a peg (red), or the selected peg (red in a golden rim).
char cell_seen(BITMAP *pic, int x0, int y0) {
  const int c = gen::INSTRUCTIONS_CELL, middle = getpixel(pic, x0 + c / 2, y0 + c / 2);
  if (getr(middle) < 120) return '.';
  const int rim = getpixel(pic, x0 + 1, y0 + c / 2);
  return getr(rim) > 200 && getg(rim) > 170 ? '*' : 'o';
}

std::string row_seen(BITMAP *pic, int x0) {
  std::string row;
  for (int i = 0; i < 3; ++i)
    row += cell_seen(pic, x0 + gen::INSTRUCTIONS_CELL * i, gen::INSTRUCTIONS_ROWS_Y);
  return row;
}

// A row of cells as a grid of the rules (one row of a 3 x 3 grid).
::Grid row_grid(const std::string &row, Selection &sel) {
  ::Grid g(9, OFF_BOARD);
  for (int i = 0; i < 3; ++i) {
    g[i] = row[i] == '.' ? HOLE : row[i] == 'o' ? PEG : SELECTED_PEG;
    if (row[i] == '*') sel = Selection{1, 0, i};
  }
  return g;
}

// The instructions' picture shows a true jump, cell by cell: the outer peg
// selected, the peg beside it, the hole beyond; after it, the jumper two
// holes on, selected, and the jumped peg gone. The rules agree.
TEST_F(GameFiles, TheInstructionsPictureShowsATrueJump) {
  Bmp pic = gif("instrn1.gif");
  ASSERT_TRUE(pic);
  const std::string before = row_seen(pic.get(), gen::INSTRUCTIONS_BEFORE_X);
  const std::string after = row_seen(pic.get(), gen::INSTRUCTIONS_AFTER_X);
  EXPECT_EQ(before, gen::INSTRUCTIONS_BEFORE);
  EXPECT_EQ(after, gen::INSTRUCTIONS_AFTER);
  Selection sel, unused;
  ::Grid grid = row_grid(before, sel);
  ASSERT_EQ(sel.flag, 1) << "a peg is selected before the jump";
  bool jumped = false;
  for (int to = 0; to < 3; ++to)
    if (grid[to] == HOLE && play_click(grid, 3, sel, 0, to) == Move::Jump) jumped = true;
  EXPECT_TRUE(jumped);
  EXPECT_EQ(grid, row_grid(after, unused)) << "the row after is the jump's";
}

}  // namespace
