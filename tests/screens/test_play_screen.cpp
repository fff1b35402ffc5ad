// The play screen's real loop with a scripted player: its ways out, the
// clock's limit, a missing layout, moves as drawn and a game to its end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kits/weblink.h"
#include "screens/play/board.h"
#include "screens/play/draw.h"
#include "assets/catalogue.h"
#include "assets/resources.h"
#include "display/present.h"
#include "screens/play/play_screen.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"

namespace {

using testenv::sprite_at;

constexpr int AWAY_X = 790, AWAY_Y = 590;  // a mouse position that hits nothing
constexpr int PLUS = 1;

int cell_x(int col) { return 230 + 20 * col; }
int cell_y(int row) { return 130 + 20 * row; }

class PlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    x = 0;
    y = 0;
  }

  // A layout picture in the test's folder: '.' white, 'o' red, 'x' black.
  static std::string write_layout(const std::vector<std::string> &rows) {
    BITMAP *pic = create_bitmap(15, 15);
    clear_to_color(pic, makecol(255, 255, 255));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (rows[r][c] != '.') putpixel(pic, int(c), int(r), rows[r][c] == 'o' ? makecol(255, 0, 0) : makecol(0, 0, 0));
    const std::string path = "layout.bmp";
    EXPECT_EQ(save_bitmap(path.c_str(), pic, nullptr), 0);
    destroy_bitmap(pic);
    return path;
  }

  static ScriptedSeam &click_cell(ScriptedSeam &seam, int row, int col) {
    return seam.click(cell_x(col) + 10, cell_y(row) + 10);
  }

  static bool clock_reads_zero() {
    for (int slot : {CLOCK_HOURS, CLOCK_MIN_TENS, CLOCK_MIN_UNITS, CLOCK_SEC_TENS, CLOCK_SEC_UNITS})
      if (!sprite_at(assets().back_buffer, assets().sprites.clock_digits[0], 725 + clock_offsets[slot], 80)) return false;
    return true;
  }
};

// A copy of what the buffer shows now.
BITMAP *snapshot() {
  BITMAP *copy = create_bitmap(800, 600);
  blit(assets().back_buffer, copy, 0, 0, 0, 0, 800, 600);
  return copy;
}

TEST_F(PlayScreen, EscLeavesForTheMenuOnceReleased) {
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false);
  EXPECT_EQ(play(boards[PLUS].layout, PLUS), Next::menu());
  EXPECT_EQ(seam.step(), 4);  // not before the release
}

struct ButtonCase {
  int press_x, press_y, release_x, release_y;
  Next next;
};

TEST_F(PlayScreen, ButtonsActWhereThePressBegan) {
  const ButtonCase cases[] = {
      {58, 530, 58, 530, Next::menu()},       {178, 562, 178, 562, Next::menu()},
      {58, 530, 300, 300, Next::menu()},      {358, 530, 358, 530, Next::exit(1)},
      {478, 562, 478, 562, Next::exit(1)},    {624, 530, 624, 530, Next::play(PLUS)},
      {744, 562, 10, 10, Next::play(PLUS)},
  };
  for (const ButtonCase &c : cases) {
    SCOPED_TRACE("press at " + std::to_string(c.press_x) + "," + std::to_string(c.press_y));
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).press(c.press_x, c.press_y).release_at(c.release_x, c.release_y);
    EXPECT_EQ(play(boards[PLUS].layout, PLUS), c.next);
    EXPECT_NE(assets().sprites.exit_button, nullptr);  // nothing freed on the way out
  }
}

TEST_F(PlayScreen, ClicksBesideTheButtonsLeaveTheScreenRunning) {
  const int misses[][2] = {{357, 530}, {358, 529}, {479, 562}, {57, 530}, {179, 545}, {623, 540}, {745, 562}};
  for (const auto &m : misses) {
    SCOPED_TRACE("click at " + std::to_string(m[0]) + "," + std::to_string(m[1]));
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).click(m[0], m[1]).idle(2);
    EXPECT_THROW(play(boards[PLUS].layout, PLUS), ScriptEnded);  // still running
  }
}

TEST_F(PlayScreen, WebLinkOpensTheSiteAndTheScreenGoesOn) {
  testenv::BrowserStub browser;
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).click(17, 17).idle().click(16, 17).idle().click(170, 31).idle().click(170, 30).idle();
  seam.click(100, 545);
  EXPECT_EQ(play(boards[PLUS].layout, PLUS), Next::menu());  // the screen went on after the links
  const std::string want = web_address() + "\n" + web_address() + "\n";
  EXPECT_EQ(browser.calls(2), want);  // (17,17) and (170,30) only
}

// Finds a jump on a fresh layout: a peg, a peg next to it and a hole beyond.
bool find_jump(const Grid &g, int &r1, int &c1, int &r2, int &c2) {
  const int dirs[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int row = 0; row < size; ++row)
    for (int col = 0; col < size; ++col)
      for (const auto &d : dirs) {
        const int mr = row + d[0], mc = col + d[1], er = row + 2 * d[0], ec = col + 2 * d[1];
        if (er < 0 || ec < 0 || er >= size || ec >= size) continue;
        if (cell(g, row, col) == PEG && cell(g, mr, mc) == PEG && cell(g, er, ec) == HOLE) {
          r1 = row, c1 = col, r2 = er, c2 = ec;
          return true;
        }
      }
  return false;
}

TEST_F(PlayScreen, RestartStartsTheBoardAfresh) {
  Grid g = make_grid();
  ASSERT_TRUE(load_layout(boards[PLUS].layout, g));
  int r1, c1, r2, c2;
  ASSERT_TRUE(find_jump(g, r1, c1, r2, c2));

  BITMAP *fresh = nullptr;
  int changed_cells = 0;
  {
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).then([&](ScriptedSeam::State &) { fresh = snapshot(); });
    click_cell(seam, r1, c1);
    click_cell(seam, r2, c2).move(AWAY_X, AWAY_Y);
    seam.then([&](ScriptedSeam::State &) {
      changed_cells = testenv::diff_pixels(fresh, assets().back_buffer, 230, 130, 529, 429);
      x = 125;
      y = 3;
    });
    seam.click(700, 545);
    EXPECT_EQ(play(boards[PLUS].layout, PLUS), Next::play(PLUS));
  }
  ASSERT_NE(fresh, nullptr);
  EXPECT_GT(changed_cells, 0);  // the jump was made before the restart
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  // The dispatcher opens the board again; the clock reads zero whatever
  // the counters held.
  x = 500;
  y = 70;
  {
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).then([&](ScriptedSeam::State &) {
      EXPECT_EQ(testenv::diff_pixels(fresh, assets().back_buffer, 230, 130, 529, 429), 0);
      EXPECT_TRUE(clock_reads_zero());
    });
    EXPECT_THROW(play(boards[PLUS].layout, PLUS), ScriptEnded);
  }
  destroy_bitmap(fresh);
}

TEST_F(PlayScreen, TenHoursOnTheClockGoesBackToTheMenu) {
  const int marker = makecol(1, 2, 3);
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).then([](ScriptedSeam::State &) {
    x = 35999;
    y = 599;
  });
  seam.then([&](ScriptedSeam::State &) {
    EXPECT_TRUE(sprite_at(assets().back_buffer, assets().sprites.clock_digits[9], 619, 80));
    x = 36000;
    y = 600;
    clear_to_color(screen, marker);
    forget_shown_frame();  // drawn on behind the copy's back
  });
  EXPECT_EQ(play(boards[PLUS].layout, PLUS), Next::menu());
  EXPECT_EQ(seam.pauses(), 2);
  EXPECT_EQ(getpixel(screen, 400, 300), marker);  // the last frame was not shown
}

TEST_F(PlayScreen, MissingLayoutShowsTheMessageAndGoesBackToTheMenu) {
  ScriptedSeam seam;
  seam.idle(3);
  x = 42;
  testing::internal::CaptureStdout();
  const Next next = play("images/nothere.bmp", 4);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(next, Next::menu());
  EXPECT_NE(said.find("Couldn't load image.pcx!"), std::string::npos);
  EXPECT_EQ(seam.pauses(), 0);  // no frame of a game on an empty board
  EXPECT_EQ(x, 42);
}

TEST_F(PlayScreen, DamagedLayoutShowsTheMessageAndGoesBackToTheMenu) {
  // The board's own picture with its size changed in the header: negative,
  // zero and huge sizes once crashed the picture reader or ate gigabytes.
  std::ifstream in(testenv::game_dir() + "/" + boards[PLUS].layout, std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(good.size(), 26u);
  struct Size {
    const char *what;
    uint32_t width, height;
  };
  const Size sizes[] = {{"negative width", 0xFFFFFFF1, 15}, {"negative height", 15, 0xFFFFFFF1},
                        {"zero width", 0, 15},              {"zero height", 15, 0},
                        {"huge width", 0x7FFFFFFF, 15},     {"huge both", 0x40000000, 0x40000000}};
  for (const Size &sz : sizes) {
    SCOPED_TRACE(sz.what);
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) {
      bytes[18 + i] = char((sz.width >> (8 * i)) & 0xff);
      bytes[22 + i] = char((sz.height >> (8 * i)) & 0xff);
    }
    std::ofstream("damaged.bmp", std::ios::binary | std::ios::trunc) << bytes;
    ScriptedSeam seam;
    seam.idle(3);
    testing::internal::CaptureStdout();
    const Next next = play("damaged.bmp", PLUS);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(next, Next::menu());
    EXPECT_NE(said.find("Couldn't load image.pcx!"), std::string::npos);
    EXPECT_EQ(seam.pauses(), 0);
  }
}

// Swaps the cursor for an invisible one so every cell can be checked in the
// very frame that handled a click.
class PlayScreenMoves : public PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    saved_cursor_ = assets().sprites.pointer;
    assets().sprites.pointer = create_bitmap(1, 1);
    clear_to_color(assets().sprites.pointer, bitmap_mask_color(assets().sprites.pointer));
  }
  void TearDown() override {
    destroy_bitmap(assets().sprites.pointer);
    assets().sprites.pointer = saved_cursor_;
  }
  BITMAP *saved_cursor_ = nullptr;
};

bool shows(BITMAP *target, BITMAP *sprite, int row, int col) { return sprite_at(target, sprite, cell_x(col), cell_y(row)); }

TEST_F(PlayScreenMoves, SelectReselectAndJumpAsDrawn) {
  const std::string path = write_layout({"xxo", "", "", "", "", ".....x"});
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y);
  click_cell(seam, 0, 0).then([](ScriptedSeam::State &) {
    EXPECT_TRUE(shows(assets().back_buffer, s, 0, 0));
    EXPECT_TRUE(shows(assets().back_buffer, r, 0, 1));
    EXPECT_TRUE(shows(assets().back_buffer, b, 0, 2));
    EXPECT_TRUE(shows(assets().back_buffer, r, 5, 5));
  });
  click_cell(seam, 5, 5).then([](ScriptedSeam::State &) {
    EXPECT_TRUE(shows(assets().back_buffer, s, 5, 5));
    EXPECT_TRUE(shows(assets().back_buffer, r, 0, 0));  // the earlier peg, plain again
  });
  click_cell(seam, 0, 0);
  click_cell(seam, 0, 2).then([](ScriptedSeam::State &) {
    for (BITMAP *target : {assets().back_buffer, screen}) {
      EXPECT_TRUE(shows(target, s, 0, 2));
      EXPECT_TRUE(shows(target, b, 0, 0));
      EXPECT_TRUE(shows(target, b, 0, 1));
      EXPECT_TRUE(shows(target, r, 5, 5));
    }
  });
  EXPECT_THROW(play(path.c_str(), 0), ScriptEnded);  // one peg besides the selected: not over
  EXPECT_EQ(selected, 0);
}

struct EndCase {
  const char *what;
  int board;
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> clicks;  // cells; only the last one ends the game
  int prem_after;
};

TEST_F(PlayScreenMoves, GamesPlayedToTheEndGoToTheRanking) {
  const EndCase cases[] = {
      {"puzzle, last jump", 0, {"xxo", "ooo"}, {{0, 0}, {1, 1}, {0, 2}}, -7},
      {"puzzle, single peg selected", 5, {"x.o"}, {{0, 2}, {0, 1}, {0, 0}}, -7},
      {"strategy, first click on an off-board cell", 8, {"x.x"}, {{7, 7}}, 2},
      {"strategy, after a jump", 12, {"xxo", "...", "..x"}, {{0, 0}, {0, 2}}, 2},
  };
  for (const EndCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write_layout(c.rows);
    selected = 0;
    ssec = smin = prem = -7;
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).then([](ScriptedSeam::State &) {
      x = 125;
      y = 2;
    });
    for (const auto &k : c.clicks) click_cell(seam, k.first, k.second);
    EXPECT_EQ(play(path.c_str(), c.board), Next::ranking(c.board));
    EXPECT_EQ(seam.step(), 1 + 2 * int(c.clicks.size()));  // ended by the last click
    EXPECT_EQ(selected, c.board);
    EXPECT_EQ(ssec, 125);
    EXPECT_EQ(smin, 2);
    EXPECT_EQ(prem, c.prem_after);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

}  // namespace
