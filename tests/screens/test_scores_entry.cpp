// Ranking a finished game with the name entry, driven by a scripted player:
// what is typed, what is drawn, and what ends up in the score file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screens/play/board.h"
#include "screens/scores/scores.h"
#include "assets/catalogue.h"
#include "screens/play/clock.h"
#include "assets/resources.h"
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

int code(int scancode, int ascii) { return scancode << 8 | (ascii & 0xff); }

// Keyboard-buffer codes for a string: letters, digits, space, '\b', '\r'.
std::vector<int> keys(const std::string &text) {
  std::vector<int> out;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') out.push_back(code(KEY_A + (c - 'a'), c));
    else if (c >= 'A' && c <= 'Z') out.push_back(code(KEY_A + (c - 'A'), c));
    else if (c >= '1' && c <= '9') out.push_back(code(KEY_1 + (c - '1'), c));
    else if (c == '0') out.push_back(code(KEY_0, c));
    else if (c == ' ') out.push_back(code(KEY_SPACE, ' '));
    else if (c == '\b') out.push_back(code(KEY_BACKSPACE, 8));
    else if (c == '\r') out.push_back(code(KEY_ENTER, 13));
    else out.push_back(code(KEY_SLASH, c));
  }
  return out;
}

class NameEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    std::memset(name, 0, sizeof name);
    smin = 0;
    ssec = 47;
    prem = 0;
    selected = 0;
  }
};

// Dark pixels in the name's box, above the caret.
int name_ink(BITMAP *bmp) { return testenv::count_colour(bmp, 300, 315, 420, 338, 0x000000, 60); }

// The same box with only the background and the pad drawn.
int pad_ink() {
  BITMAP *ref = create_bitmap(800, 600);
  draw_sprite(ref, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(ref, assets().sprites.name_pad, 200, 300);
  const int n = name_ink(ref);
  destroy_bitmap(ref);
  return n;
}

}  // namespace

TEST_F(NameEntry, TypedLettersDigitsAndSpaceMoveTheCaret) {
  ScriptedSeam player;
  player.idle().type_all(keys("ab 12")).type(KEY_ENTER, 13);
  EXPECT_EQ(win_inf(0), Next::results(0));
  EXPECT_STREQ(name, "AB 12");
  EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.caret_lit, 384, 340));  // 300 + 20 + 20 + 10 + 17 + 17
  EXPECT_TRUE(testenv::sprite_at(screen, assets().sprites.caret_lit, 384, 340));
  EXPECT_GT(name_ink(assets().back_buffer), pad_ink() + 20);
  EXPECT_EQ(slurp(boards[0].scorefile), "AB 12\t1\t47\n");
}

struct TypingCase {
  const char *what;
  std::vector<int> typed;  // all in the buffer once typing has begun
  const char *name;        // as stored
};

TEST_F(NameEntry, TypingRules) {
  const TypingCase cases[] = {
      {"the key after ten characters ends the entry unused", keys("abcdefghij\b"), "ABCDEFGHIJ"},
      {"deletions do not lower the typed count", keys("abc\b\b\b1234567z"), "1234567"},
      {"a character typed and deleted gives the empty name", keys("a\b\r"), ""},
      {"backspace at the start does nothing", keys("\b\bq\r"), "Q"},
      {"keypad Enter is not Enter", {code(KEY_ENTER_PAD, 13), code(KEY_A, 'a'), code(KEY_ENTER, 13)}, "A"},
      {"ignored codes, Esc and codes above 127 included",
       {code(KEY_SLASH, '/'), code(KEY_ESC, 27), code(KEY_A, 0xe9), code(KEY_STOP, '.'), code(KEY_X, 'x'),
        code(KEY_ENTER, 13)},
       "X"},
      {"upper-case letters are kept", keys("Hi 9\r"), "HI 9"},
  };
  for (const TypingCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::strcpy(name, "EARLIER");
    unlink(boards[0].scorefile);
    ScriptedSeam player;
    player.idle().type_all(c.typed);
    EXPECT_EQ(win_inf(0), Next::results(0));
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(slurp(boards[0].scorefile), std::string(c.name) + "\t1\t47\n");
  }
}

// Enter as the first key keeps the name of the last entry; keys pressed
// before the screen opened are not taken.
TEST_F(NameEntry, EnterFirstKeepsTheEarlierName) {
  for (const char *earlier : {"", "EARLIER"}) {
    std::strcpy(name, earlier);
    unlink(boards[0].scorefile);
    ScriptedSeam player;
    player.type(KEY_Q, 'q').idle(2).type(KEY_ENTER, 13);
    EXPECT_EQ(win_inf(0), Next::results(0));
    EXPECT_STREQ(name, earlier);
    EXPECT_EQ(slurp(boards[0].scorefile), std::string(earlier) + "\t1\t47\n");
  }
}

TEST_F(NameEntry, EscLeavesForTheMenuAndStoresNothing) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  std::strcpy(name, "EARLIER");
  {
    SCOPED_TRACE("Esc while the caret blinks");
    ScriptedSeam player;
    player.idle(3).key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false);
    EXPECT_EQ(win_inf(0), Next::menu());
    EXPECT_GE(player.polls(), 2);  // waited for the release
    EXPECT_FALSE(player.key_down(KEY_ESC));
  }
  {
    SCOPED_TRACE("Esc held when Enter ends the typing");
    ScriptedSeam player;
    player.idle().type(KEY_A, 'a').key_down(KEY_ESC, true).type(KEY_ENTER, 13).key_down(KEY_ESC, false);
    EXPECT_EQ(win_inf(0), Next::menu());
  }
  EXPECT_EQ(slurp(boards[0].scorefile), "OLD\t1\t50\n");
  {
    SCOPED_TRACE("Esc typed, then released, is just an ignored key");
    ScriptedSeam player;
    player.idle().type(KEY_B, 'b').type(KEY_ESC, 27).type(KEY_ENTER, 13);
    EXPECT_EQ(win_inf(0), Next::results(0));
  }
  EXPECT_EQ(slurp(boards[0].scorefile), "B\t1\t47\nOLD\t1\t50\n");
}

// 10 frames of cur2, 10 of cur3, one without a caret, then again.
TEST_F(NameEntry, CaretBlinksUntilTheFirstKey) {
  std::string seen;
  ScriptedSeam player;
  for (int i = 0; i < 22; ++i)
    player.then([&](ScriptedSeam::State &) {
      const bool on2 = testenv::sprite_at(screen, assets().sprites.caret_lit, 300, 340);
      const bool on3 = testenv::sprite_at(screen, assets().sprites.caret_dim, 300, 340);
      seen += on2 && !on3 ? '2' : on3 && !on2 ? '3' : !on2 && !on3 ? '-' : '?';
    });
  player.type(KEY_ENTER, 13);
  EXPECT_EQ(win_inf(0), Next::results(0));
  // The first step is applied when the script is built, before any frame.
  EXPECT_EQ(seen.substr(1), std::string(10, '2') + std::string(10, '3') + "-");
  for (int ms : player.pause_ms()) EXPECT_EQ(ms, 16);
}

struct TimeCase {
  int board;
  int before, game;  // seconds the program ran before the board; the game's length
  int pegs_left;     // strategy boards
  const char *line;
};

// Games played to their end on a clock driven as the timer drives it: the
// stored time is the game's length, whenever in the timer's minute the
// board began.
TEST_F(NameEntry, RankingStoresTheGamesTrueTimeAndPegs) {
  const TimeCase cases[] = {
      {0, 0, 47, 0, "N\t1\t47\n"},
      {0, 48, 19, 0, "N\t1\t19\n"},  // the timer's minute mark falls inside the game
      {0, 50, 135, 0, "N\t1\t135\n"},
      {7, 59, 5, 0, "N\t1\t5\n"},
      {8, 10, 65, 4, "N\t4\t65\n"},  // strategy boards store the pegs left
      {12, 3599, 3661, 2, "N\t2\t3661\n"},
  };
  for (const TimeCase &c : cases) {
    SCOPED_TRACE(c.line);
    x = 0;
    y = 0;
    for (int i = 0; i < c.before; ++i) inc_xx();
    y = 0;  // as the play screen does when the board opens
    x = 0;
    for (int i = 0; i < c.game; ++i) inc_xx();
    selected = c.board;
    Grid end = make_grid();
    for (int k = 0; k < c.pegs_left; ++k) cell(end, 0, 2 * k) = PEG;
    if (c.pegs_left == 0) cell(end, 0, 0) = SELECTED_PEG;
    ASSERT_NE(chkresult(end), 0);
    unlink(boards[c.board].scorefile);
    ScriptedSeam player;
    player.idle().type_all(keys("n\r"));
    EXPECT_EQ(win_inf(c.board), Next::results(c.board));
    EXPECT_EQ(slurp(boards[c.board].scorefile), c.line);
  }
}

// A result without a slot asks for no name (the script has no frame for it)
// and the list is written back unchanged.
TEST_F(NameEntry, ResultWithoutSlotAsksNothing) {
  std::string full;
  for (int i = 0; i < 20; ++i) full += "P" + std::to_string(i) + "\t1\t" + std::to_string(10 + i) + "\n";
  spit(boards[3].scorefile, full);
  std::strcpy(name, "EARLIER");
  ScriptedSeam player;
  EXPECT_EQ(win_inf(3), Next::results(3));
  EXPECT_EQ(player.pauses(), 0);
  EXPECT_EQ(slurp(boards[3].scorefile), full);
  EXPECT_STREQ(name, "EARLIER");
}

// The entry draws in whatever size the main font has and sets none; without
// the name font the name is drawn in the main font.
TEST_F(NameEntry, FontSizeUntouchedAndMissingNameFontFallsBack) {
  alfont_set_font_size(assets().main_font, 17);
  {
    ScriptedSeam player;
    player.idle().type_all(keys("ab\r"));
    EXPECT_EQ(win_inf(0), Next::results(0));
  }
  EXPECT_EQ(alfont_get_font_size(assets().main_font), 17);
  EXPECT_EQ(alfont_get_font_size(assets().name_font), 25);

  // An images folder without ink.TTF.
  ASSERT_EQ(unlink("images"), 0);
  ASSERT_EQ(mkdir("images", 0755), 0);
  const std::string src = testenv::game_dir() + "/images/";
  for (const char *f : {"Garrison Sans BOLD.ttf", "test1.dat"})
    ASSERT_EQ(symlink((src + f).c_str(), (std::string("images/") + f).c_str()), 0);
  ScriptedSeam player;
  player.idle().type_all(keys("xyz\r"));
  EXPECT_EQ(win_inf(1), Next::results(1));
  EXPECT_EQ(assets().name_font, nullptr);
  EXPECT_STREQ(name, "XYZ");
  EXPECT_GT(name_ink(assets().back_buffer), pad_ink() + 20);
}

TEST_F(NameEntry, MissingScoreFolderStillRanks) {
  ASSERT_EQ(rmdir("txtfiles"), 0);
  ScriptedSeam player;
  player.idle().type_all(keys("ok\r"));
  EXPECT_EQ(win_inf(0), Next::results(0));
  EXPECT_STREQ(name, "OK");
  struct stat st;
  EXPECT_NE(stat("txtfiles", &st), 0);
}

// Another window writes the list while the name is typed: the result is
// ranked into the list as it is then, and both results are kept.
TEST_F(NameEntry, ListWrittenMeanwhileKeepsBothResults) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  ScriptedSeam player;
  player.idle()
      .then([](ScriptedSeam::State &) { spit(boards[0].scorefile, "OLD\t1\t50\nOTHER\t1\t30\n"); })
      .type_all(keys("me\r"));
  EXPECT_EQ(win_inf(0), Next::results(0));
  EXPECT_EQ(slurp(boards[0].scorefile), "OTHER\t1\t30\nME\t1\t47\nOLD\t1\t50\n");
}

// The list had room when the name was asked, but another window filled it
// with faster results meanwhile: the result has no place any more and is
// not stored; the list stays whole.
TEST_F(NameEntry, ResultWithoutAPlaceInTheListReReadIsNotStored) {
  std::string nineteen, twenty;
  for (int i = 0; i < 19; ++i) nineteen += "P" + std::to_string(i) + "\t1\t" + std::to_string(10 + i) + "\n";
  twenty = "FAST\t1\t5\n" + nineteen;
  spit(boards[0].scorefile, nineteen);
  ScriptedSeam player;
  player.idle().then([&](ScriptedSeam::State &) { spit(boards[0].scorefile, twenty); }).type_all(keys("late\r"));
  EXPECT_EQ(win_inf(0), Next::results(0));
  EXPECT_EQ(slurp(boards[0].scorefile), twenty);
  EXPECT_STREQ(name, "LATE");
}

// A list whose lock another window holds for too long: the game goes on to
// the results once the lock's patience is spent, and the list stays as it is.
TEST_F(NameEntry, ListLockedElsewhereIsLeftAndTheGameGoesOn) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  const testenv::LockPatience short_wait(100);
  const ListLock other_window(boards[0].scorefile, 0);
  ASSERT_TRUE(other_window.held());
  ScriptedSeam player;
  player.idle().type_all(keys("n\r"));
  EXPECT_EQ(win_inf(0), Next::results(0));
  EXPECT_EQ(slurp(boards[0].scorefile), "OLD\t1\t50\n");
}

// The end of a game on a strange list: the name entry runs its frames, the
// ranking leaves the list alone and the results screen opens.
TEST_F(NameEntry, StrangeListsKeepTheEndOfAGameResponsive) {
  for (const testenv::StrangeList &l : testenv::strange_lists()) {
    SCOPED_TRACE(l.what);
    unlink(boards[0].scorefile);
    ASSERT_TRUE(l.make(boards[0].scorefile));
    const std::string before = testenv::file_kind(boards[0].scorefile);
    ScriptedSeam player;
    player.idle(3).type_all(keys("n\r"));
    EXPECT_EQ(win_inf(0), Next::results(0));
    EXPECT_EQ(player.pauses(), 3);  // frames came while the name was awaited
    EXPECT_EQ(testenv::file_kind(boards[0].scorefile), before);
  }
  unlink(boards[0].scorefile);
}
