// The results screen and the high-score browser, driven by a scripted player.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kits/weblink.h"
#include "screens/scores/scores.h"
#include "assets/catalogue.h"
#include "assets/resources.h"
#include "app/dispatch.h"
#include "screens/play/play_screen.h"
#include "screens/scores/screens.h"
#include "screenkit/next.h"
#include "tests/support/game_env.h"
#include "tests/support/lock_patience.h"
#include "tests/support/strange_lists.h"
#include "tests/support/text_file.h"
#include "tests/support/script_seam.h"

namespace {

using testenv::slurp;
using testenv::spit;

std::string describe(const std::optional<Next> &n) {
  if (!n) return "the screen went on";
  return "screen " + std::to_string(static_cast<int>(n->screen)) + " (" + std::to_string(n->arg) + ", " +
         std::to_string(n->arg2) + ")";
}

// A press at (px, py) held over one frame, released, then a few idle frames.
// Returns what the screen opened, or nothing when it went on past the script.
std::optional<Next> click_outcome(const std::function<Next()> &screen_fn, int px, int py) {
  ScriptedSeam player;
  player.press(px, py).idle().release().idle(3);
  try {
    return screen_fn();
  } catch (const ScriptEnded &) {
    return std::nullopt;
  }
}

struct ClickCase {
  int x, y;
  std::optional<Next> expected;
};

void expect_clicks(const std::function<Next()> &screen_fn, const std::vector<ClickCase> &cases) {
  for (const ClickCase &c : cases)
    EXPECT_EQ(describe(click_outcome(screen_fn, c.x, c.y)), describe(c.expected)) << "click at " << c.x << "," << c.y;
}

// Each bitmap holds `text` drawn the same way at (tx, ty) over the same
// picture: true when `shown` matches `bare` with the text added, in the box.
bool text_drawn(BITMAP *shown, BITMAP *bare, int tx, int ty, int colour, const char *fmt, ...)
    __attribute__((format(printf, 6, 7)));
bool text_drawn(BITMAP *shown, BITMAP *bare, int tx, int ty, int colour, const char *fmt, ...) {
  char text[256];
  va_list args;
  va_start(args, fmt);
  vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  BITMAP *ref = create_bitmap(800, 600);
  blit(bare, ref, 0, 0, 0, 0, 800, 600);
  alfont_textout_aa_ex(ref, assets().main_font, text, tx, ty, colour, -1);
  const int w = alfont_text_length(assets().main_font, text) + 4, h = alfont_text_height(assets().main_font) + 4;
  const int differ = testenv::diff_pixels(shown, ref, tx, ty, std::min(799, tx + w), std::min(599, ty + h));
  const int inked = testenv::diff_pixels(bare, ref, tx, ty, std::min(799, tx + w), std::min(599, ty + h));
  destroy_bitmap(ref);
  return differ == 0 && inked > 0;
}

class ScoreScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    alfont_set_font_size(assets().main_font, 25);
    std::memset(name, 0, sizeof name);
    playtemp1 = 1;
    playtemp2 = 0;
    highn = 0;
    selected = 0;
  }
};

// ---------------------------------------------------------------------------
// Results screen.

// One frame with the mouse out of the way, then Esc.
void one_results_frame(int board) {
  ScriptedSeam player;
  player.move(760, 560).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(show_success(board), Next::menu());
}

BITMAP *results_background() {
  BITMAP *bare = create_bitmap(800, 600);
  draw_sprite(bare, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(bare, item(ITEM_RESULTS_PANEL), 173, 158);
  return bare;
}

struct ResultsCase {
  int board, smin, ssec, prem;
  const char *name;
  int hours, minutes, seconds;
};

TEST_F(ScoreScreens, ResultsShowNameTimeAndStrategyPegs) {
  const ResultsCase cases[] = {
      {0, 59, 3599, 0, "AB 12", 0, 59, 59},
      {3, 60, 3600, 0, "", 1, 0, 0},  // no name typed yet in this run
      {8, 1, 75, 4, "RED FOX", 0, 1, 15},
      {12, 130, 7805, 1, "Q", 2, 10, 5},
  };
  const int ink = makecol(100, 10, 20);
  BITMAP *bare = results_background();
  for (const ResultsCase &c : cases) {
    SCOPED_TRACE(c.name);
    selected = c.board;
    smin = c.smin;
    ssec = c.ssec;
    prem = c.prem;
    std::strcpy(name, c.name);
    one_results_frame(c.board);
    // The greeting's line end draws nothing (no missing-glyph box).
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 200, 260, ink, "Hi  %s", c.name));
    const int end = 200 + alfont_text_length(assets().main_font, (std::string("Hi  ") + c.name).c_str());
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, bare, end + 1, 255, end + 40, 295), 0);
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 200, 305, ink, "Your Time: %d : %d : %d", c.hours, c.minutes, c.seconds));
    if (is_strategy(c.board))
      EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 200, 350, ink, "Pegs Remained: %d", c.prem));
    else
      EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, bare, 173, 345, 600, 380), 0) << "no third line on a puzzle board";
  }
  destroy_bitmap(bare);
}

// The screen draws at the size the main font was left at, and sets none.
TEST_F(ScoreScreens, ResultsKeepTheFontSize) {
  BITMAP *bare = results_background();
  for (int size : {22, 17}) {
    alfont_set_font_size(assets().main_font, size);
    smin = 3;
    ssec = 9;
    one_results_frame(0);
    EXPECT_EQ(alfont_get_font_size(assets().main_font), size);
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 200, 305, makecol(100, 10, 20), "Your Time: 0 : 3 : 9")) << size;
  }
  destroy_bitmap(bare);
}

TEST_F(ScoreScreens, ResultsHotSpots) {
  const auto results = [] { return show_success(6); };
  const std::optional<Next> none;
  expect_clicks(results, {
                             {586, 381, Next::exit(1, true)},
                             {651, 409, Next::exit(1, true)},
                             {585, 395, none},
                             {652, 395, none},
                             {600, 380, none},
                             {600, 410, none},
                             {356, 381, Next::browser(6, 1)},
                             {505, 409, Next::browser(6, 1)},
                             {355, 395, none},
                             {506, 395, none},
                             {173, 381, Next::menu()},
                             {263, 409, Next::menu()},
                             {172, 395, none},
                             {264, 395, none},
                         });
  EXPECT_EQ(highn, 1);
}

// The click is handled after the frame and its pause, at the position read
// when the frame began.
TEST_F(ScoreScreens, ResultsClickActsWhereTheFrameBegan) {
  {
    ScriptedSeam player;
    player.press(600, 395).move(100, 100).release();
    EXPECT_EQ(show_success(0), Next::exit(1, true));
    EXPECT_EQ(player.pauses(), 1);
  }
  {
    ScriptedSeam player;
    player.press(100, 100).move(600, 395).release().idle(2);
    EXPECT_THROW(show_success(0), ScriptEnded);
  }
}

TEST_F(ScoreScreens, EscHeldAtOpenLeavesBeforeTheFirstFrame) {
  for (const auto &screen_fn : std::vector<std::function<Next()>>{[] { return show_success(2); },
                                                                  [] { return show_highscoredetails(2, 1); }}) {
    ScriptedSeam player;
    player.key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false);
    EXPECT_EQ(screen_fn(), Next::menu());
    EXPECT_EQ(player.pauses(), 0);
    EXPECT_GE(player.polls(), 3);
  }
}

TEST_F(ScoreScreens, WebLinkOpensAndTheScreensGoOn) {
  testenv::BrowserStub browser;
  const auto count = [&](int want) {
    const std::string calls = browser.calls(want);
    return static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
  };
  EXPECT_FALSE(click_outcome([] { return show_success(1); }, 17, 17).has_value());
  EXPECT_FALSE(click_outcome([] { return show_success(1); }, 170, 30).has_value());
  EXPECT_FALSE(click_outcome([] { return show_highscoredetails(1, 0); }, 17, 17).has_value());
  EXPECT_FALSE(click_outcome([] { return show_highscoredetails(1, 0); }, 170, 30).has_value());
  EXPECT_FALSE(click_outcome([] { return show_success(1); }, 171, 30).has_value());
  EXPECT_FALSE(click_outcome([] { return show_highscoredetails(1, 0); }, 100, 31).has_value());
  EXPECT_EQ(count(4), 4);
  usleep(200000);
  EXPECT_EQ(count(0), 4) << "a click outside the link opened it";
}

// ---------------------------------------------------------------------------
// High-score browser.

// One frame of the browser, the mouse out of the way, then Esc. The frame
// ends in the 16 ms pause that every screen takes.
void one_browser_frame(int board, int replay_arg) {
  ScriptedSeam player;
  player.move(780, 20).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(show_highscoredetails(board, replay_arg), Next::menu());
  EXPECT_EQ(player.pause_ms(), std::vector<int>{16});
}

struct Shown {
  std::string player;
  int pegs, hours, minutes, seconds;
};

struct RowsCase {
  const char *what;
  std::string file;
  std::vector<Shown> rows;
};

TEST_F(ScoreScreens, BrowserRowsAndColumns) {
  std::string long_list;
  std::vector<Shown> first_twenty;
  for (int i = 0; i < 25; ++i) {
    long_list += "P" + std::to_string(i) + "\t1\t" + std::to_string(100 + i) + "\n";
    if (i < 20) first_twenty.push_back({"P" + std::to_string(i), 1, 0, 1, 40 + i});
  }
  const RowsCase cases[] = {
      {"times 59, 60, 3600, 3661",
       "ACE\t1\t59\nRED FOX\t1\t60\nLONG\t1\t3600\nZ\t1\t3661\n",
       {{"ACE", 1, 0, 0, 59}, {"RED FOX", 1, 0, 1, 0}, {"LONG", 1, 1, 0, 0}, {"Z", 1, 1, 1, 1}}},
      {"lines without a time leave no gap", "A\t3\t5\nGONE\t1\t0\n\nNO TAB\nB\t7\t4000\r\n",
       {{"A", 3, 0, 0, 5}, {"B", 7, 1, 6, 40}}},
      {"hand-edited file shown as read", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\tx\t65", {{"ABCDEFGHIJKLMNOPQRS", 0, 0, 1, 5}}},
      {"only the first 20 lines", long_list, first_twenty},
      {"empty file", "", {}},
  };
  const int board = 2;
  spit(boards[board].scorefile, "");
  one_browser_frame(board, 0);
  BITMAP *bare = create_bitmap(800, 600);
  blit(assets().back_buffer, bare, 0, 0, 0, 0, 800, 600);  // everything but the rows
  const int name_ink = makecol(238, 64, 57), number_ink = makecol(9, 54, 174);
  for (const RowsCase &c : cases) {
    SCOPED_TRACE(c.what);
    spit(boards[board].scorefile, c.file);
    one_browser_frame(board, 0);
    EXPECT_EQ(alfont_get_font_size(assets().main_font), 22);
    BITMAP *ref = create_bitmap(800, 600);
    blit(bare, ref, 0, 0, 0, 0, 800, 600);
    for (size_t k = 0; k < c.rows.size(); ++k) {
      const Shown &r = c.rows[k];
      const int ry = 160 + 20 * static_cast<int>(k);
      alfont_textprintf_aa_ex(ref, assets().main_font, 200, ry, name_ink, -1, "%s", r.player.c_str());
      alfont_textprintf_aa_ex(ref, assets().main_font, 450, ry, number_ink, -1, "%d", r.pegs);
      alfont_textprintf_aa_ex(ref, assets().main_font, 585, ry, number_ink, -1, "%d", r.hours);
      alfont_textprintf_aa_ex(ref, assets().main_font, 610, ry, number_ink, -1, ":%2d", r.minutes);
      alfont_textprintf_aa_ex(ref, assets().main_font, 650, ry, number_ink, -1, ":%2d", r.seconds);
    }
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, ref, 0, 0, 799, 599), 0);
    EXPECT_EQ(slurp(boards[board].scorefile), c.file) << "showing a list never rewrites it";
    destroy_bitmap(ref);
  }
  destroy_bitmap(bare);
}

TEST_F(ScoreScreens, BrowserFrameNamesHeadingsAndButtons) {
  const char *headings[] = {"High Score for Small Cross ", "High Score for Plus", "High Score for Medium Square"};
  const int shown_boards[] = {0, 1, 9};
  BITMAP *bare = create_bitmap(800, 600);
  draw_sprite(bare, item(ITEM_COMMON_BG), 0, 0);
  for (int i = 0; i < 3; ++i) {
    const int board = shown_boards[i];
    SCOPED_TRACE(headings[i]);
    const int replay_arg = board == 9 ? 1 : 0;
    alfont_set_font_size(assets().main_font, 17);  // as the instructions leave it
    one_browser_frame(board, replay_arg);
    EXPECT_EQ(alfont_get_font_size(assets().main_font), 22);
    // Heading and column titles at 22, over the plain background.
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 261, 100, makecol(41, 22, 0), "%s", headings[i]));
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 213, 137, makecol(255, 34, 255), "Name "));
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 401, 137, makecol(255, 34, 255), "Remaining Pegs "));
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 587, 137, makecol(255, 34, 255), "Time "));
    EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.menu_button, 255, 530));
    EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.exit_button, 600, 530));
    EXPECT_EQ(testenv::sprite_at(assets().back_buffer, assets().sprites.restart_button, 420, 530), replay_arg == 1);
    // The 13 bullets and board names (drawn at 18).
    alfont_set_font_size(assets().main_font, 18);
    for (int k = 0; k < BOARD_COUNT; ++k) {
      EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.board_star, 33, 166 + 30 * k)) << k;
      EXPECT_TRUE(text_drawn(assets().back_buffer, bare, 52, 166 + 30 * k, makecol(255, 255, 255), "%s", boards[k].name))
          << boards[k].name;
    }
    alfont_set_font_size(assets().main_font, 22);
  }
  destroy_bitmap(bare);
}

TEST_F(ScoreScreens, BrowserHotSpots) {
  // The name spots, corner to corner, as uneven as they are drawn.
  const int spots[BOARD_COUNT][4] = {
      {33, 166, 157, 179}, {33, 196, 95, 210},  {33, 226, 143, 239}, {33, 256, 130, 269}, {33, 288, 130, 300},
      {33, 316, 139, 330}, {33, 348, 143, 359}, {33, 376, 137, 388}, {33, 409, 173, 420}, {33, 439, 194, 451},
      {33, 467, 174, 480}, {33, 496, 169, 509}, {33, 527, 145, 540},
  };
  std::vector<ClickCase> cases;
  const std::optional<Next> none;
  for (int k = 0; k < BOARD_COUNT; ++k) {
    cases.push_back({spots[k][0], spots[k][1], Next::browser(k, 1)});
    cases.push_back({spots[k][2], spots[k][3], Next::browser(k, 1)});
    cases.push_back({spots[k][2] + 1, spots[k][3], none});
  }
  cases.insert(cases.end(), {
                                {32, 170, none},
                                {100, 287, none},  // above Pyramid's spot
                                {100, 341, none},  // between Diamond and Full Cross
                                {255, 530, Next::menu()},
                                {375, 562, Next::menu()},
                                {254, 540, none},
                                {600, 530, Next::exit(0)},
                                {720, 562, Next::exit(0)},
                                {721, 540, none},
                                {541, 540, none},
                                {420, 529, none},
                            });
  expect_clicks([] { return show_highscoredetails(4, 1); }, cases);
  // Before any board name is clicked, the replay plays the board shown.
  for (const ClickCase &c : {ClickCase{420, 530, Next::play(4)}, ClickCase{540, 562, Next::play(4)}}) {
    playtemp1 = 1;
    expect_clicks([] { return show_highscoredetails(4, 1); }, {c});
  }
  // Without the replay button its area does nothing.
  playtemp1 = 1;
  expect_clicks([] { return show_highscoredetails(4, 0); }, {{420, 530, none}, {540, 562, none}});
}

TEST_F(ScoreScreens, BrowserExitEndsWithStatusZeroWithoutFreeing) {
  ScriptedSeam player;
  player.press(650, 540).idle().release();
  EXPECT_EQ(run_screens(Next::browser(1, 0)), 0);
  EXPECT_NE(assets().back_buffer, nullptr);
  EXPECT_NE(assets().sprites.pointer, nullptr);
}

TEST_F(ScoreScreens, BoardNameClickRewritesThatFileSorted) {
  spit(boards[4].scorefile, "C\t1\t30\n\nA\t1\t10\nJUNK\nB\t1\t20\r\n");
  ASSERT_EQ(describe(click_outcome([] { return show_highscoredetails(0, 0); }, 60, 290)),
            describe(Next::browser(4, 0)));
  EXPECT_EQ(slurp(boards[4].scorefile), "A\t1\t10\nB\t1\t20\nC\t1\t30\n");
  EXPECT_EQ(playtemp1, 0);
  // A board without a file: the click creates it empty.
  struct stat st;
  ASSERT_NE(stat(boards[11].scorefile, &st), 0);
  one_browser_frame(11, 0);
  EXPECT_NE(stat(boards[11].scorefile, &st), 0) << "showing a list creates nothing";
  click_outcome([] { return show_highscoredetails(0, 0); }, 60, 500);
  EXPECT_EQ(stat(boards[11].scorefile, &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

struct ReplayStep {
  int shown;     // board the browser shows
  int click_x, click_y;
  Next expected;
};

// The replay plays the board whose list is on screen, before and after a
// board's name has been clicked, and the play screen gets that board.
TEST_F(ScoreScreens, ReplayPlaysTheBoardShown) {
  const std::vector<std::vector<ReplayStep>> runs = {
      {{3, 450, 540, Next::play(3)}, {3, 450, 540, Next::play(3)}},
      {{3, 450, 540, Next::play(3)}, {3, 60, 322, Next::browser(5, 1)}, {5, 450, 540, Next::play(5)},
       {5, 60, 530, Next::browser(12, 1)}, {12, 450, 540, Next::play(12)}},
      {{7, 60, 380, Next::browser(7, 1)}, {7, 450, 540, Next::play(7)}},
  };
  for (const auto &run : runs) {
    playtemp1 = 1;
    playtemp2 = 0;
    for (const ReplayStep &st : run) {
      x = 77;
      y = 5;
      selected = -1;
      const int shown = st.shown;
      const auto got = click_outcome([shown] { return show_highscoredetails(shown, 1); }, st.click_x, st.click_y);
      EXPECT_EQ(describe(got), describe(st.expected)) << "browser on " << shown;
      if (st.expected.screen == Screen::Play) {
        EXPECT_EQ(x.load(), 0);
        EXPECT_EQ(y.load(), 0);
        EXPECT_EQ(selected, st.expected.arg);
      }
    }
  }
}

// From the results screen, through the dispatcher: Diamond's name, then the
// replay button, opens the play screen on Diamond.
TEST_F(ScoreScreens, ReplayAfterABoardNameClickPlaysThatBoard) {
  ScriptedSeam player;
  // A press acts where the frame read the mouse, before the press came.
  player.move(60, 322).press(60, 322).idle().release();
  player.move(450, 540).press(450, 540).idle().release().idle(2);
  EXPECT_THROW(run_screens(Next::browser(0, 1)), ScriptEnded);
  EXPECT_EQ(selected, 5);
  EXPECT_EQ(playtemp2, 5);
  EXPECT_EQ(playtemp1, 0);
}

// The browser on a strange list: frames keep coming, each with its pause,
// the list shows no rows, a click on its name leaves it alone, Esc works.
TEST_F(ScoreScreens, StrangeListsKeepTheBrowserResponsive) {
  const int board = 6;
  const char *path = boards[board].scorefile;
  spit(path, "");
  one_browser_frame(board, 0);
  BITMAP *empty = create_bitmap(800, 600);
  blit(assets().back_buffer, empty, 0, 0, 0, 0, 800, 600);
  for (const testenv::StrangeList &l : testenv::strange_lists()) {
    SCOPED_TRACE(l.what);
    unlink(path);
    ASSERT_TRUE(l.make(path));
    const std::string before = testenv::file_kind(path);
    {
      ScriptedSeam player;
      player.move(780, 20).idle(5).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
      EXPECT_EQ(show_highscoredetails(board, 1), Next::menu());
      EXPECT_EQ(player.pause_ms(), std::vector<int>(6, 16));
    }
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, empty, 150, 155, 799, 525), 0) << "no rows";
    EXPECT_EQ(describe(click_outcome([] { return show_highscoredetails(6, 1); }, 60, 350)),
              describe(Next::browser(board, 1)));
    EXPECT_EQ(testenv::file_kind(path), before);
  }
  unlink(path);
  destroy_bitmap(empty);
}

}  // namespace

// ---------------------------------------------------------------------------
// A result on its way into a busy list.

namespace {

// Another program holding the lock of the lists in txtfiles, as flock(1)
// does (no record of the game in the lock file).
int foreign_lock() {
  const int fd = open((std::string("txtfiles/") + LOCK_FILE).c_str(), O_RDWR | O_CREAT, 0600);
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Pixels under the buttons that differ from the bare results screen: the
// note's card and text.
int note_ink(BITMAP *bmp) {
  BITMAP *bare = results_background();
  const int n = testenv::diff_pixels(bmp, bare, 150, 415, 770, 540);
  destroy_bitmap(bare);
  return n;
}

}  // namespace

// While another window of the game writes the list, the results screen goes
// on frame after frame (the cursor follows the mouse, a note says the list
// is busy); once the list is free the result goes in and the note goes.
TEST_F(ScoreScreens, ResultsWaitForAWindowWritingWithFramesGoingOn) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  smin = 0;
  ssec = 20;
  std::optional<ListLock> other_window(std::in_place, boards[0].scorefile, 0);
  ASSERT_TRUE(other_window->held());
  insert1 = ScoreEntry{"NEW", 1, 20};
  ASSERT_EQ(begin_saving(0, true), Saving::Waiting);
  int waiting_ink = 0, done_ink = -1;
  bool cursor_followed = false;
  std::string while_waiting;
  ScriptedSeam player;
  player.move(120, 110)
      .move(310, 220)
      .then([&](ScriptedSeam::State &) {
        cursor_followed = testenv::sprite_at(assets().back_buffer, assets().sprites.pointer, 310, 220);
        waiting_ink = note_ink(assets().back_buffer);
        while_waiting = slurp(boards[0].scorefile);
        other_window.reset();  // that window is done
      })
      .move(760, 580)
      .idle()
      .then([&](ScriptedSeam::State &) { done_ink = note_ink(assets().back_buffer); })
      .key_down(KEY_ESC, true)
      .key_down(KEY_ESC, false);
  EXPECT_EQ(show_success(0), Next::menu());
  EXPECT_TRUE(cursor_followed);
  EXPECT_GT(waiting_ink, 0);
  EXPECT_EQ(done_ink, 0);
  EXPECT_EQ(while_waiting, "OLD\t1\t50\n");
  EXPECT_EQ(slurp(boards[0].scorefile), "NEW\t1\t20\nOLD\t1\t50\n");
}

// Another program holds the list past the patience: the results screen
// tells the player, and the result kept aside goes in with the list's next
// write (here the browser's sort of that board).
TEST_F(ScoreScreens, ResultsTellWhenAnotherProgramHoldsTheList) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  const testenv::LockPatience no_wait(0);
  const int held = foreign_lock();
  ASSERT_GE(held, 0);
  insert1 = ScoreEntry{"NEW", 1, 20};
  EXPECT_EQ(begin_saving(0, true), Saving::Busy);
  one_results_frame(0);
  EXPECT_GT(note_ink(assets().back_buffer), 200);
  if (const char *shot = std::getenv("HOPLAR_SHOT")) save_bitmap(shot, assets().back_buffer, nullptr);
  close(held);
  EXPECT_EQ(slurp(boards[0].scorefile), "OLD\t1\t50\n");
  EXPECT_TRUE(sort_now(0));
  EXPECT_EQ(slurp(boards[0].scorefile), "NEW\t1\t20\nOLD\t1\t50\n");
}
