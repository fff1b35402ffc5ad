// The end of a game: the name entry's typing, what the entry draws, the
// screens from the ranking to the results as the game runs them, and what
// ends up in the score file, driven by a scripted player.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "assets/catalogue.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "screenkit/next.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/play_layout.h"
#include "screens/presentation/info.h"
#include "screens/scores/name_entry.h"
#include "screens/scores/score_list.h"
#include "screens/scores/scores_layout.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/next_text.h"
#include "tests/support/place_points.h"
#include "tests/support/script_seam.h"
#include "tests/support/strange_lists.h"
#include "tests/support/text_file.h"
#include "tests/support/score_folder.h"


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

}  // namespace

// ---------------------------------------------------------------------------
// The typing, key by key.

namespace {

struct TypingCase {
  const char *what;
  const char *last_name;
  std::vector<int> typed;
  const char *name;  // as shown and signed
  int caret_x;
  bool finished;
};

}  // namespace

TEST(NameTyping, KeysAsTyped) {
  const int X = NAME_TEXT_X;
  const TypingCase cases[] = {
      {"letters are taken upper-case", "", keys("ab"), "AB", X + 40, false},
      {"upper-case letters stay so", "", keys("Hi\r"), "HI", X + 40, true},
      {"digits and a space, each with its width", "", keys("ab 12\r"), "AB 12", X + 20 + 20 + 10 + 17 + 17, true},
      {"Backspace erases the last, the caret goes back its width", "", keys("a1 \b\b"), "A", X + 20, false},
      {"a character typed and erased leaves the empty name", "EARLIER", keys("a\b\r"), "", X, true},
      {"Backspace before any character does nothing", "EARLIER", keys("\b\bq\r"), "Q", X + 20, true},
      {"Return alone keeps the last name", "EARLIER", keys("\r"), "EARLIER", X, true},
      {"Return alone keeps no name when there was none", "", keys("\r"), "", X, true},
      {"Backspace then Return keeps the last name", "EARLIER", keys("\b\r"), "EARLIER", X, true},
      {"ten characters do not end the entry", "", keys("abcdefghij"), "ABCDEFGHIJ", X + 200, false},
      {"the key after ten characters ends it, unused", "", keys("abcdefghij\b"), "ABCDEFGHIJ", X + 200, true},
      {"erasing gives no room back", "", keys("abc\b\b\b1234567z"), "1234567", X + 7 * 17, true},
      {"keys after the end are not taken", "", keys("ab\rcd\b"), "AB", X + 40, true},
      {"keypad Enter is not Return", "", {code(KEY_ENTER_PAD, 13), code(KEY_A, 'a')}, "A", X + 20, false},
      {"ignored characters: punctuation, Esc, Tab, codes above 127", "EARLIER",
       {code(KEY_SLASH, '/'), code(KEY_ESC, 27), code(KEY_TAB, 9), code(KEY_A, 0xe9), code(KEY_STOP, '.'),
        code(KEY_X, 'x'), code(KEY_ENTER, 13)},
       "X", X + 20, true},
      {"ignored characters alone keep the last name", "EARLIER", {code(KEY_SLASH, '/'), code(KEY_ENTER, 13)},
       "EARLIER", X, true},
  };
  for (const TypingCase &c : cases) {
    SCOPED_TRACE(c.what);
    NameTyping typing(c.last_name, X);
    for (const int event : c.typed) typing.key(event);
    EXPECT_EQ(typing.name, c.name);
    EXPECT_EQ(typing.caret_x, c.caret_x);
    EXPECT_EQ(typing.finished, c.finished);
  }
}

// ---------------------------------------------------------------------------
// The entry's frames.

namespace {

// A won puzzle on board 0: 47 seconds.
const FinishedGame PUZZLE_GAME{0, 47, 1, ""};

FinishedGame signed_as(FinishedGame game, const std::string &player) {
  game.player = player;
  return game;
}

class NameEntryScreen : public ::testing::Test {
 protected:
  void SetUp() override { testenv::start_game(); }
};

// Dark pixels in the name's box, above the caret.
int name_ink(BITMAP *bmp) {
  return testenv::count_colour(bmp, NAME_TEXT_X, NAME_TEXT_Y, NAME_TEXT_X + 120, NAME_CARET_Y - 2, BLACK_INK.rgb(), 60);
}

// The name entry's font as the entry draws in it (its own copy), or null
// when the game folder has none.
ALFONT_FONT *name_font_at_25() {
  ALFONT_FONT *ink = alfont_load_font(NAME_FONT_FILE);
  if (ink) alfont_set_font_size(ink, 25);
  return ink;
}

// The entry's picture as it should be: the background, the pad, the prompt
// in the main font at its size 25, then `name` in `name_font` and the caret.
BITMAP *entry_picture(const char *name, ALFONT_FONT *name_font, BITMAP *caret, int caret_x) {
  BITMAP *picture = create_bitmap(800, 600);
  ALFONT_FONT *main_font = assets().main_font;
  const int size = alfont_get_font_size(main_font);
  alfont_set_font_size(main_font, 25);
  draw_sprite(picture, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(picture, assets().sprites.name_pad, NAME_PAD_X, NAME_PAD_Y);
  alfont_textout_aa_ex(picture, main_font, "Enter Your Name ", NAME_PROMPT_X, NAME_PROMPT_Y, PINK_INK.colour(), -1);
  if (name) alfont_textout_aa_ex(picture, name_font, name, NAME_TEXT_X, NAME_TEXT_Y, BLACK_INK.colour(), -1);
  if (caret) draw_sprite(picture, caret, caret_x, NAME_CARET_Y);
  alfont_set_font_size(main_font, size);
  return picture;
}

// Pixels that differ from the picture, the whole screen.
int differs_from(BITMAP *shown, BITMAP *picture) {
  const int n = testenv::diff_pixels(shown, picture, 0, 0, 799, 599);
  destroy_bitmap(picture);
  return n;
}

// An images folder in place of the generated one: the same files, linked,
// but `left_out`.
void images_without(const std::string &left_out) {
  ASSERT_EQ(unlink("images"), 0);
  ASSERT_EQ(mkdir("images", 0755), 0);
  const std::string from = testenv::game_dir() + "/images/";
  DIR *dir = opendir(from.c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent *e = readdir(dir)) {
    const std::string file = e->d_name;
    if (file == "." || file == ".." || file == left_out) continue;
    ASSERT_EQ(symlink((from + file).c_str(), ("images/" + file).c_str()), 0) << file;
  }
  closedir(dir);
}

}  // namespace

// The name as typed, the caret after it, in the back buffer and on the
// screen; the last name is neither drawn while the caret waits nor kept.
TEST_F(NameEntryScreen, TypedNameAndCaretAsDrawn) {
  int ink_while_waiting = -1;
  ScriptedSeam player;
  player.idle()
      .then([&](ScriptedSeam::State &) { ink_while_waiting = name_ink(assets().back_buffer); })
      .type_all(keys("ab 12"))
      .type(KEY_ENTER, 13);
  EXPECT_EQ(run_name_entry(testenv::frames(), PUZZLE_GAME, "EARLIER"), Next::results(signed_as(PUZZLE_GAME, "AB 12"), true));
  ALFONT_FONT *ink = name_font_at_25();
  ASSERT_NE(ink, nullptr);
  for (BITMAP *shown : {assets().back_buffer, screen})
    EXPECT_EQ(differs_from(shown, entry_picture("AB 12", ink, assets().sprites.caret_lit, 384)), 0);
  alfont_destroy_font(ink);
  BITMAP *pad = entry_picture(nullptr, nullptr, nullptr, 0);
  const int pad_only = name_ink(pad);
  destroy_bitmap(pad);
  EXPECT_EQ(ink_while_waiting, pad_only);
  EXPECT_GT(name_ink(assets().back_buffer), pad_only + 20);
}

// Return as the first key keeps the name signed last; a key typed before
// the entry opened (in the frame the screen before was left) is not taken.
TEST_F(NameEntryScreen, ReturnFirstKeepsTheLastName) {
  for (const char *last : {"", "EARLIER"}) {
    SCOPED_TRACE(last);
    ScriptedSeam player;
    // The instructions' MENU button clicked, then Q, between two frames.
    player.idle().then([](ScriptedSeam::State &st) {
      st.tapped_at.push_back({600, 545});
      st.typed.push_back(KEY_Q << 8 | 'q');
    });
    ASSERT_EQ(run_instructions(testenv::frames()), Next::main_menu());
    player.idle(2).type(KEY_ENTER, 13);
    EXPECT_EQ(run_name_entry(testenv::frames(), PUZZLE_GAME, last), Next::results(signed_as(PUZZLE_GAME, last), true));
    EXPECT_EQ(player.pauses(), 4);
  }
}

// 10 frames of the lit caret, 10 of the dim one, one without a caret, then
// again; each frame ends in the 16 ms pause.
TEST_F(NameEntryScreen, CaretBlinksUntilTheFirstKey) {
  std::string seen;
  ScriptedSeam player;
  for (int i = 0; i < 23; ++i)
    player.then([&](ScriptedSeam::State &) {
      const bool lit = testenv::sprite_at(screen, assets().sprites.caret_lit, 300, 340);
      const bool dim = testenv::sprite_at(screen, assets().sprites.caret_dim, 300, 340);
      seen += lit && !dim ? 'L' : dim && !lit ? 'D' : !lit && !dim ? '-' : '?';
    });
  player.type(KEY_ENTER, 13);
  EXPECT_EQ(run_name_entry(testenv::frames(), PUZZLE_GAME, ""), Next::results(PUZZLE_GAME, true));
  // The first step is applied when the script is built, before any frame.
  EXPECT_EQ(seen.substr(1), std::string(10, 'L') + std::string(10, 'D') + "-L");
  EXPECT_EQ(player.pause_ms(), std::vector<int>(23, 16));
}

// The entry draws at the main font's size 25, whatever size the screen
// before it left; without its name font the name is drawn in the main font.
TEST_F(NameEntryScreen, DrawnAtSize25WithTheNameFontOrWithoutIt) {
  for (const bool name_font_there : {true, false}) {
    SCOPED_TRACE(name_font_there ? "with the name font" : "without the name font");
    if (!name_font_there) images_without("ink.TTF");
    alfont_set_font_size(assets().main_font, 17);  // as the instructions leave it
    BITMAP *waiting = create_bitmap(800, 600);
    ScriptedSeam player;
    player.idle()
        .then([&](ScriptedSeam::State &) { blit(assets().back_buffer, waiting, 0, 0, 0, 0, 800, 600); })
        .type_all(keys("xyz"))
        .type(KEY_ENTER, 13);
    EXPECT_EQ(run_name_entry(testenv::frames(), PUZZLE_GAME, ""), Next::results(signed_as(PUZZLE_GAME, "XYZ"), true));
    EXPECT_EQ(differs_from(waiting, entry_picture(nullptr, nullptr, assets().sprites.caret_lit, 300)), 0);
    destroy_bitmap(waiting);
    ALFONT_FONT *ink = name_font_at_25();
    EXPECT_EQ(ink != nullptr, name_font_there);
    ALFONT_FONT *drawn_in = ink ? ink : assets().main_font;
    alfont_set_font_size(assets().main_font, 25);
    EXPECT_EQ(differs_from(assets().back_buffer, entry_picture("XYZ", drawn_in, assets().sprites.caret_lit, 360)), 0);
    alfont_destroy_font(ink);
  }
}

// ---------------------------------------------------------------------------
// From the ranking to the results, and the list on disk.

namespace {

// The end of a game as the game runs it, `last_name` the name signed last:
// the ranking, the name entry when the game has a place in its list, then
// the results screen, which saves the result and goes on until the script
// ends. Returns what the ranking or the name entry opened.
Next end_game(const FinishedGame &game, const std::string &last_name) {
  Next next = rank_finished_game(game, last_name, testenv::SCORES);
  if (next.screen == Screen::NameEntry) next = run_name_entry(testenv::frames(), next.game, last_name);
  if (next.screen == Screen::Results) {
    EXPECT_THROW(run_results(testenv::frames(), next.game, next.to_save, testenv::SCORES), ScriptEnded);
  }
  return next;
}

// n results on a puzzle, the fastest 10 seconds, one second apart.
std::string puzzle_list(int n, const char *first_line = "") {
  std::string list = first_line;
  for (int i = 0; i < n; ++i) list += "P" + std::to_string(i) + "\t1\t" + std::to_string(10 + i) + "\n";
  return list;
}

class GameEnding : public NameEntryScreen {};

struct ClockCase {
  int board;
  int before, game;  // seconds the clock ran before the board opened; the game's length
  int pegs_left;     // strategy boards
  const char *line;
};

}  // namespace

// Games played to their end on the clock as its timer drives it: the result
// is the game's length, whenever in the timer's minute the board opened,
// and on strategy boards the pegs left.
TEST_F(GameEnding, ResultIsTheGamesTimeAndPegs) {
  const ClockCase cases[] = {
      {0, 0, 47, 0, "N\t1\t47\n"},
      {0, 48, 19, 0, "N\t1\t19\n"},  // the timer's minute mark falls inside the game
      {0, 50, 135, 0, "N\t1\t135\n"},
      {7, 59, 5, 0, "N\t1\t5\n"},
      {8, 10, 65, 4, "N\t4\t65\n"},
      {12, 3599, 3661, 2, "N\t2\t3661\n"},
  };
  for (const ClockCase &c : cases) {
    SCOPED_TRACE(c.line);
    reset_clock();
    for (int i = 0; i < c.before; ++i) tick_clock_second();
    reset_clock();  // as the play screen does when the board opens
    for (int i = 0; i < c.game; ++i) tick_clock_second();
    Grid end = make_grid();
    for (int k = 0; k < c.pegs_left; ++k) cell(end, 0, 2 * k) = PEG;
    if (c.pegs_left == 0) cell(end, 0, 0) = SELECTED_PEG;
    const std::optional<FinishedGame> game = finished_game(end, c.board, clock_seconds());
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(*game, (FinishedGame{c.board, c.game, is_strategy(c.board) ? c.pegs_left : 1, ""}));
    unlink(boards[c.board].scorefile);
    ScriptedSeam player;
    player.idle().type_all(keys("n\r"));
    EXPECT_EQ(end_game(*game, ""), Next::results(signed_as(*game, "N"), true));
    EXPECT_EQ(slurp(boards[c.board].scorefile), c.line);
  }
}

// A result without a place asks for no name (the script has no frame for
// it): the results greet the name signed last, and the list stays whole.
TEST_F(GameEnding, ResultWithoutAPlaceAsksNoName) {
  const std::string full = puzzle_list(SCORE_LIST_LENGTH);
  spit(boards[3].scorefile, full);
  const FinishedGame slow{3, 47, 1, ""};
  {
    ScriptedSeam player;
    EXPECT_EQ(rank_finished_game(slow, "EARLIER", testenv::SCORES), Next::results(signed_as(slow, "EARLIER"), false));
    EXPECT_EQ(player.pauses(), 0);
  }
  ScriptedSeam player;
  EXPECT_EQ(end_game(slow, "EARLIER"), Next::results(signed_as(slow, "EARLIER"), false));
  EXPECT_EQ(slurp(boards[3].scorefile), full);
}

// A game played with hints has no place in any list: no name is asked, the
// results greet the name signed last, and nothing is written, even when the
// results are told to save (the list may be empty, or the game the fastest).
// The results say, on the card under the buttons, why.
TEST_F(GameEnding, HintedGameIsNotRankedAndTheResultsSaySo) {
  const struct {
    const char *what;
    int board;
    bool list_there;
  } cases[] = {{"no list yet", 0, false}, {"the fastest of a list", 3, true}, {"a strategy board", 9, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    unlink(boards[c.board].scorefile);
    const std::string list = puzzle_list(3);
    if (c.list_there) spit(boards[c.board].scorefile, list);
    FinishedGame hinted{c.board, 5, is_strategy(c.board) ? 2 : 1, ""};
    hinted.hinted = true;
    {
      ScriptedSeam player;
      EXPECT_EQ(rank_finished_game(hinted, "EARLIER", testenv::SCORES), Next::results(signed_as(hinted, "EARLIER"), false));
      EXPECT_EQ(player.pauses(), 0) << "no name entry";
    }
    BITMAP *told = create_bitmap(800, 600), *plain = create_bitmap(800, 600);
    for (const bool with_hints : {true, false}) {
      FinishedGame game = signed_as(hinted, "EARLIER");
      game.hinted = with_hints;
      ScriptedSeam player;
      player.move(790, 590).idle(2).then([&](ScriptedSeam::State &) {
        blit(assets().back_buffer, with_hints ? told : plain, 0, 0, 0, 0, 800, 600);
      });
      EXPECT_THROW(run_results(testenv::frames(), game, with_hints, testenv::SCORES), ScriptEnded);  // told to save: still nothing saved
      if (with_hints) {
        EXPECT_EQ(slurp(boards[c.board].scorefile), c.list_there ? list : "");
      }
    }
    EXPECT_GT(testenv::diff_pixels(told, plain, NOTE_LEFT, NOTE_TOP, NOTE_RIGHT, NOTE_TOP + 30), 500)
        << "the note under the buttons";
    EXPECT_EQ(testenv::diff_pixels(told, plain, 0, 0, 799, NOTE_TOP - 1), 0) << "the panel and buttons as ever";
    destroy_bitmap(told);
    destroy_bitmap(plain);
    unlink(boards[c.board].scorefile);
  }
}

// Esc while the caret waits leaves for the menu when it comes up, so the
// menu never takes it as its own (it would end the game); Esc held as
// Return ends the name leaves too. Neither keeps the game. Esc pressed
// while typing is only an ignored key.
TEST_F(GameEnding, EscLeavesForTheMenuAndKeepsNothing) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  {
    SCOPED_TRACE("Esc while the caret waits");
    ScriptedSeam player;
    player.idle(3).key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false).idle(2);
    EXPECT_EQ(run_name_entry(testenv::frames(), PUZZLE_GAME, "EARLIER"), Next::main_menu());
    EXPECT_EQ(player.step(), 6) << "left when Esc came up";
  }
  {
    SCOPED_TRACE("the same through the game's screens");
    ScriptedSeam player;
    player.idle(3).key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false).idle(2);
    EXPECT_THROW(run_screens(testenv::frames(), Next::ranking(PUZZLE_GAME), testenv::SCORES), ScriptEnded) << "the menu goes on";
  }
  {
    SCOPED_TRACE("Esc held when Return ends the name");
    ScriptedSeam player;
    player.idle().type(KEY_A, 'a').key_down(KEY_ESC, true).type(KEY_ENTER, 13).key_down(KEY_ESC, false);
    EXPECT_EQ(run_name_entry(testenv::frames(), PUZZLE_GAME, "EARLIER"), Next::main_menu());
  }
  EXPECT_EQ(slurp(boards[0].scorefile), "OLD\t1\t50\n");
  {
    SCOPED_TRACE("Esc pressed and let go while typing");
    ScriptedSeam player;
    player.idle().type(KEY_B, 'b').tap_key(KEY_ESC).type(KEY_ESC, 27).type(KEY_ENTER, 13);
    EXPECT_EQ(end_game(PUZZLE_GAME, "EARLIER"), Next::results(signed_as(PUZZLE_GAME, "B"), true));
  }
  EXPECT_EQ(slurp(boards[0].scorefile), "B\t1\t47\nOLD\t1\t50\n");
}

TEST_F(GameEnding, MissingScoreFolderStillEndsTheGame) {
  ASSERT_EQ(rmdir("txtfiles"), 0);
  ScriptedSeam player;
  player.idle().type_all(keys("ok\r"));
  EXPECT_EQ(end_game(PUZZLE_GAME, ""), Next::results(signed_as(PUZZLE_GAME, "OK"), true));
  struct stat st;
  EXPECT_NE(stat("txtfiles", &st), 0) << "the folder is not made";
}

// Another window writes the list while the name is typed: the result is
// ranked into the list as it is then, and both results are kept.
TEST_F(GameEnding, ListWrittenMeanwhileKeepsBothResults) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  ScriptedSeam player;
  player.idle()
      .then([](ScriptedSeam::State &) { spit(boards[0].scorefile, "OLD\t1\t50\nOTHER\t1\t30\n"); })
      .type_all(keys("me\r"));
  EXPECT_EQ(end_game(PUZZLE_GAME, ""), Next::results(signed_as(PUZZLE_GAME, "ME"), true));
  EXPECT_EQ(slurp(boards[0].scorefile), "OTHER\t1\t30\nME\t1\t47\nOLD\t1\t50\n");
}

// The list had room when the name was asked, but another window filled it
// with faster results meanwhile: the result has no place any more and is
// not stored; the list stays whole.
TEST_F(GameEnding, ResultWithoutAPlaceInTheListReReadIsNotStored) {
  const std::string nineteen = puzzle_list(SCORE_LIST_LENGTH - 1), twenty = puzzle_list(19, "FAST\t1\t5\n");
  spit(boards[0].scorefile, nineteen);
  ScriptedSeam player;
  player.idle().then([&](ScriptedSeam::State &) { spit(boards[0].scorefile, twenty); }).type_all(keys("late\r"));
  EXPECT_EQ(end_game(PUZZLE_GAME, ""), Next::results(signed_as(PUZZLE_GAME, "LATE"), true));
  EXPECT_EQ(slurp(boards[0].scorefile), twenty);
}

// A list whose lock another window of the game holds (one writing is
// waited for as long as it writes): the game goes on to the results, frame
// after frame, and the list stays as it is while the lock is held.
TEST_F(GameEnding, ListLockedElsewhereLetsTheGameGoOn) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  const ListLock other_window(boards[0].scorefile, 0);
  ASSERT_TRUE(other_window.held());
  ScriptedSeam player;
  player.idle().type_all(keys("n\r")).idle(3);
  EXPECT_EQ(end_game(PUZZLE_GAME, ""), Next::results(signed_as(PUZZLE_GAME, "N"), true));
  EXPECT_EQ(player.pauses(), 1 + 4) << "the results screen's frames came";
  EXPECT_EQ(slurp(boards[0].scorefile), "OLD\t1\t50\n");
}

// The end of a game on a strange list: the name entry runs its frames, the
// results leave the list alone and go on.
TEST_F(GameEnding, StrangeListsKeepTheEndOfAGameResponsive) {
  for (const testenv::StrangeList &l : testenv::strange_lists()) {
    SCOPED_TRACE(l.what);
    unlink(boards[0].scorefile);
    ASSERT_TRUE(l.make(boards[0].scorefile));
    const std::string before = testenv::file_kind(boards[0].scorefile);
    ScriptedSeam player;
    player.idle(3).type_all(keys("n\r")).idle(2);
    EXPECT_EQ(end_game(PUZZLE_GAME, ""), Next::results(signed_as(PUZZLE_GAME, "N"), true));
    EXPECT_EQ(player.pauses(), 3 + 3) << "frames came while the name was awaited, and on the results";
    EXPECT_EQ(testenv::file_kind(boards[0].scorefile), before);
  }
  unlink(boards[0].scorefile);
}

// ---------------------------------------------------------------------------
// The screens one after another, as the game runs them.

namespace {

constexpr int AWAY_X = 760, AWAY_Y = 560;  // a place no screen here acts on

// The results screen's greeting, time and pegs as `game` should show them,
// compared pixel for pixel with the panel's text in `shown`.
bool results_show(BITMAP *shown, const FinishedGame &game) {
  BITMAP *picture = create_bitmap(800, 600);
  ALFONT_FONT *font = assets().main_font;
  const int size = alfont_get_font_size(font), ink = MAROON_INK.colour();
  alfont_set_font_size(font, 25);
  draw_sprite(picture, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(picture, item(ITEM_RESULTS_PANEL), RESULTS_PANEL_X, RESULTS_PANEL_Y);
  alfont_textout_aa_ex(picture, font, ("Hi  " + game.player).c_str(), RESULTS_TEXT_X, RESULTS_GREETING_Y, ink, -1);
  const std::string time = "Your Time: " + std::to_string(game.seconds / 3600) + " : " +
                           std::to_string(game.seconds / 60 % 60) + " : " + std::to_string(game.seconds % 60);
  alfont_textout_aa_ex(picture, font, time.c_str(), RESULTS_TEXT_X, RESULTS_TIME_Y, ink, -1);
  if (is_strategy(game.board))
    alfont_textout_aa_ex(picture, font, ("Pegs Remained: " + std::to_string(game.pegs_left)).c_str(), RESULTS_TEXT_X,
                         RESULTS_PEGS_Y, ink, -1);
  alfont_set_font_size(font, size);
  const int differ = testenv::diff_pixels(shown, picture, 173, 250, 651, 378);
  destroy_bitmap(picture);
  return differ == 0;
}

// What the game's screens did with the script: "running" when it ended
// with a screen still shown, else the exit status.
std::string run_game_from(const Next &first) {
  try {
    return "ended with status " + std::to_string(run_screens(testenv::frames(), first, testenv::SCORES));
  } catch (const ScriptEnded &) {
    return "running";
  }
}

struct StrayClick {
  const char *what;
  std::function<void(ScriptedSeam &)> script;  // the name entry's frames, ending the name ANNA
};

}  // namespace

// A click anywhere on the name entry belongs to the entry, which ignores
// it: the results screen that follows never takes it for a click on its
// buttons (here over its EXIT, which would end the game with status 1; its
// HIGH SCORES and MENU), nor a button still held for a new click.
TEST_F(GameEnding, ClickOnTheNameEntryIsNotTheResultsScreens) {
  const int exit_x = 620, exit_y = 395, scores_x = 430, menu_x = 200;
  const StrayClick cases[] = {
      {"a click over EXIT while the caret waits",
       [&](ScriptedSeam &p) { p.tap(exit_x, exit_y).type_all(keys("anna\r")); }},
      {"a click over HIGH SCORES while the caret waits",
       [&](ScriptedSeam &p) { p.tap(scores_x, exit_y).type_all(keys("anna\r")); }},
      {"a click over MENU while typing",
       [&](ScriptedSeam &p) { p.type_all(keys("an")).tap(menu_x, exit_y).type_all(keys("na\r")); }},
      {"a click over EXIT in the frame Return ends the name",
       [&](ScriptedSeam &p) {
         p.type_all(keys("anna")).then([&](ScriptedSeam::State &st) {
           st.mx = exit_x;
           st.my = exit_y;
           st.tapped_at.push_back({exit_x, exit_y});
           st.typed.push_back(code(KEY_ENTER, 13));
         });
       }},
      {"a press over EXIT held into the results",
       [&](ScriptedSeam &p) { p.press(exit_x, exit_y).type_all(keys("anna\r")).idle().release(); }},
  };
  for (const StrayClick &c : cases) {
    SCOPED_TRACE(c.what);
    unlink(boards[0].scorefile);
    ScriptedSeam player;
    player.move(AWAY_X, AWAY_Y);
    c.script(player);
    player.idle(3);
    ASSERT_EQ(run_game_from(Next::ranking(PUZZLE_GAME)), "running");
    EXPECT_TRUE(results_show(assets().back_buffer, signed_as(PUZZLE_GAME, "ANNA")));
    EXPECT_EQ(slurp(boards[0].scorefile), "ANNA\t1\t47\n");
  }
}

namespace {

struct SecondGame {
  const char *what;
  bool list_filled_meanwhile;  // another window fills the list with better results during the game
  std::vector<int> typed;      // on the second name entry, when the game has a place
  std::string list_after;
};

}  // namespace

// Two games in one run, through the game's screens from the play screen on:
// the first signed ANNA, the second played again from the high scores. The
// results greet the name just signed, and the second game keeps it when the
// player only presses Return, or when the game has no place in the list.
TEST_F(GameEnding, ResultsGreetTheNameSignedLast) {
  const int board = 8;  // a strategy board: two pegs apart end the game at the first click on it
  const std::string full_of_ones = puzzle_list(SCORE_LIST_LENGTH);
  const SecondGame cases[] = {
      {"Return alone", false, keys("\r"), "ANNA\t2\t30\nANNA\t2\t40\n"},
      {"a game without a place", true, {}, full_of_ones},
  };
  images_without(strrchr(boards[board].layout, '/') + 1);
  BITMAP *layout = create_bitmap(15, 15);
  clear_to_color(layout, makecol(255, 255, 255));
  putpixel(layout, 0, 0, makecol(0, 0, 0));
  putpixel(layout, 2, 0, makecol(0, 0, 0));
  putpixel(layout, 1, 0, makecol(255, 0, 0));
  ASSERT_EQ(save_bitmap(boards[board].layout, layout, nullptr), 0);
  destroy_bitmap(layout);
  const int peg_x = BOARD_X + CELL_PITCH / 2, peg_y = BOARD_Y + CELL_PITCH / 2;  // the cell in row 0, column 0
  const HotSpot high_scores = testenv::area_of(RESULTS_PLACES, ResultsAction::HighScores);
  const HotSpot replay = testenv::area_of(BROWSER_PLACES, BrowserAction::Replay);

  for (const SecondGame &c : cases) {
    SCOPED_TRACE(c.what);
    unlink(boards[board].scorefile);
    bool first_greeting = false;
    const auto play_for = [&](int seconds) {
      return [=](ScriptedSeam::State &st) {
        for (int i = 0; i < seconds; ++i) tick_clock_second();
        st.mx = peg_x;
        st.my = peg_y;
        st.tapped_at.push_back({peg_x, peg_y});
      };
    };
    ScriptedSeam player;
    player.move(AWAY_X, AWAY_Y)
        .then(play_for(30))            // the play screen: the game ends
        .type_all(keys("anna\r"))      // the name entry
        .then([&](ScriptedSeam::State &) {
          first_greeting = results_show(assets().back_buffer, FinishedGame{board, 30, 2, "ANNA"});
        })
        .tap(testenv::middle_x(high_scores), testenv::middle_y(high_scores))  // the results: HIGH SCORES
        .tap(testenv::middle_x(replay), testenv::middle_y(replay));            // the high scores: PLAY AGAIN
    if (c.list_filled_meanwhile)
      player.then([&](ScriptedSeam::State &) { spit(boards[board].scorefile, full_of_ones); });
    player.then(play_for(40));         // the second game ends
    if (!c.typed.empty()) player.type_all(c.typed);
    player.idle(3);
    // The second game: the play screen opened, then ended at the first click.
    ASSERT_EQ(run_game_from(Next::play(board)), "running");
    EXPECT_TRUE(first_greeting);
    EXPECT_TRUE(results_show(assets().back_buffer, FinishedGame{board, 40, 2, "ANNA"}));
    EXPECT_EQ(slurp(boards[board].scorefile), c.list_after);
  }
}

// Return held to end the name, repeating as the keyboard does, and let go
// on the results: the results stay, their focused button (MENU) never
// pressed by the repeats or the release.
TEST_F(GameEnding, ReturnHeldToEndTheNameLeavesTheResultsShown) {
  unlink(boards[0].scorefile);
  ScriptedSeam player;
  player.move(AWAY_X, AWAY_Y).type_all(keys("ab"));
  player.then([](ScriptedSeam::State &st) {
    st.down.insert(KEY_ENTER);
    st.typed.push_back(code(KEY_ENTER, 13));
  });
  for (int i = 0; i < 8; ++i)
    player.then([](ScriptedSeam::State &st) { st.typed.push_back(code(KEY_ENTER, 13)); });
  player.key_down(KEY_ENTER, false).idle(3);
  ASSERT_EQ(run_game_from(Next::ranking(PUZZLE_GAME)), "running");
  EXPECT_TRUE(results_show(assets().back_buffer, signed_as(PUZZLE_GAME, "AB")));
  EXPECT_EQ(slurp(boards[0].scorefile), "AB\t1\t47\n");
}
