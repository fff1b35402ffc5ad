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
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>
#include <thread>
#include <chrono>

#include "app/dispatch.h"
#include "assets/catalogue.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "kits/weblink.h"
#include "kits/writer.h"
#include "screenkit/next.h"
#include "screens/play/board.h"
#include "screens/play/draw.h"
#include "screens/play/play_layout.h"
#include "screens/scores/saving.h"
#include "screens/scores/scores_layout.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/held_disk.h"
#include "tests/support/lock_patience.h"
#include "tests/support/no_threads.h"
#include "tests/support/strange_lists.h"
#include "tests/support/text_file.h"
#include "tests/support/next_text.h"
#include "tests/support/place_points.h"
#include "tests/support/script_seam.h"
#include "tests/support/score_folder.h"


namespace {

using testenv::slurp;
using testenv::spit;

using testenv::describe;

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

// The clicks that tell the bounds of the `shown` places of a screen's table
// (its web link left out): at each corner, what `opens` says the place
// opens; one pixel past each side, what the place there opens, or nothing.
template <class Place, class Opens>
std::vector<ClickCase> edge_clicks(const std::vector<Place> &shown, Opens opens) {
  std::vector<ClickCase> cases;
  for (const Place &place : shown) {
    if (place.action == decltype(place.action)::WebLink) continue;
    const testenv::EdgePoints edges = testenv::edge_points(place.area);
    for (const testenv::Point &p : edges.inside) cases.push_back({p.x, p.y, opens(place)});
    for (const testenv::Point &p : edges.outside) {
      const Place *other = place_at(shown, p.x, p.y);
      cases.push_back({p.x, p.y, other ? opens(*other) : std::nullopt});
    }
  }
  return cases;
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
  }
};

// What the game's screens did with the script: "running" when it ended
// with a screen still shown, else the exit status.
std::string run_game_from(const Next &first) {
  try {
    return "ended with status " + std::to_string(run_screens(testenv::frames(), first, testenv::SCORES));
  } catch (const ScriptEnded &) {
    return "running";
  }
}

// ---------------------------------------------------------------------------
// Results screen.

// A finished game on `board`: `seconds` long, `pegs` left, signed `player`.
FinishedGame game_on(int board, int seconds = 47, int pegs = 1, const char *player = "ME") {
  return FinishedGame{board, seconds, pegs, player};
}

// One frame with the mouse out of the way, then Esc.
void one_results_frame(const FinishedGame &game, bool to_save = false) {
  ScriptedSeam player;
  player.move(760, 560).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_results(testenv::frames(), game, to_save, testenv::SCORES), Next::main_menu());
}

BITMAP *results_background() {
  BITMAP *bare = create_bitmap(800, 600);
  draw_sprite(bare, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(bare, item(ITEM_RESULTS_PANEL), 173, 158);
  return bare;
}

struct ResultsCase {
  FinishedGame game;
  int hours, minutes, seconds;
};

TEST_F(ScoreScreens, ResultsShowNameTimeAndStrategyPegs) {
  const ResultsCase cases[] = {
      {game_on(0, 3599, 1, "AB 12"), 0, 59, 59},
      {game_on(3, 3600, 1, ""), 1, 0, 0},  // no name signed yet in this run
      {game_on(8, 75, 4, "RED FOX"), 0, 1, 15},
      {game_on(12, 7805, 1, "Q"), 2, 10, 5},
  };
  const int ink = MAROON_INK.colour();
  BITMAP *bare = results_background();
  for (const ResultsCase &c : cases) {
    SCOPED_TRACE(c.game.player);
    one_results_frame(c.game);
    const char *name = c.game.player.c_str();
    // The greeting's line end draws nothing (no missing-glyph box).
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, RESULTS_TEXT_X, RESULTS_GREETING_Y, ink, "Hi  %s", name));
    const int end = RESULTS_TEXT_X + alfont_text_length(assets().main_font, (std::string("Hi  ") + name).c_str());
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, bare, end + 1, RESULTS_GREETING_Y - 5, end + 40,
                                   RESULTS_GREETING_Y + 35),
              0);
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, RESULTS_TEXT_X, RESULTS_TIME_Y, ink, "Your Time: %d : %d : %d",
                           c.hours, c.minutes, c.seconds));
    if (is_strategy(c.game.board))
      EXPECT_TRUE(
          text_drawn(assets().back_buffer, bare, RESULTS_TEXT_X, RESULTS_PEGS_Y, ink, "Pegs Remained: %d", c.game.pegs_left));
    else
      EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, bare, RESULTS_PANEL_X, RESULTS_PEGS_Y - 5, 600, RESULTS_PEGS_Y + 30), 0)
          << "no third line on a puzzle board";
  }
  destroy_bitmap(bare);
}

// The screen draws at the main font's size 25, whatever size the screen
// before it left.
TEST_F(ScoreScreens, ResultsDrawAtSize25) {
  BITMAP *bare = results_background();
  for (int size : {22, 17}) {
    SCOPED_TRACE(size);
    alfont_set_font_size(assets().main_font, size);
    one_results_frame(game_on(0, 189));
    alfont_set_font_size(assets().main_font, 25);
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, RESULTS_TEXT_X, RESULTS_TIME_Y, MAROON_INK.colour(),
                           "Your Time: 0 : 3 : 9"));
  }
  destroy_bitmap(bare);
}

TEST_F(ScoreScreens, ResultsPlaces) {
  const auto results = [] { return run_results(testenv::frames(), game_on(6), false, testenv::SCORES); };
  const std::vector<ResultsPlace> places(std::begin(RESULTS_PLACES), std::end(RESULTS_PLACES));
  expect_clicks(results, edge_clicks(places, [](const ResultsPlace &place) -> std::optional<Next> {
                  switch (place.action) {
                    case ResultsAction::Exit: return Next::exit(1, true);
                    case ResultsAction::HighScores: return Next::high_scores(6, true);  // the board played
                    case ResultsAction::Menu: return Next::main_menu();
                    case ResultsAction::WebLink: break;
                  }
                  return std::nullopt;
                }));
}

// A click acts where the button went down, wherever the pointer is when
// the frame reads it.
TEST_F(ScoreScreens, ResultsClickActsWhereItWasMade) {
  const auto click_then_move = [](int cx, int cy, int px, int py) {
    return [=](ScriptedSeam::State &st) {
      st.tapped_at.push_back({cx, cy});
      st.mx = px;
      st.my = py;
    };
  };
  const HotSpot exit = testenv::area_of(RESULTS_PLACES, ResultsAction::Exit);
  const int ex = testenv::middle_x(exit), ey = testenv::middle_y(exit);
  {
    ScriptedSeam player;
    player.then(click_then_move(ex, ey, 100, 100));
    EXPECT_EQ(run_results(testenv::frames(), game_on(0), false, testenv::SCORES), Next::exit(1, true));
    EXPECT_EQ(player.pauses(), 0);
  }
  {
    ScriptedSeam player;
    player.then(click_then_move(100, 100, ex, ey)).idle(2);
    EXPECT_THROW(run_results(testenv::frames(), game_on(0), false, testenv::SCORES), ScriptEnded);
  }
}

// Esc held as the screen opens leaves when it comes up, so the menu that
// opens never takes it as a new press (it would end the game).
TEST_F(ScoreScreens, EscHeldLeavesWhenLetGoAndTheMenuDoesNotTakeItAgain) {
  struct EscCase {
    const char *what;
    std::function<Next()> screen;
    Next from_dispatcher;
  };
  const EscCase cases[] = {
      {"results", [] { return run_results(testenv::frames(), game_on(2), false, testenv::SCORES); }, Next::results(game_on(2), false)},
      {"high scores", [] { return run_high_scores(testenv::frames(), 2, true, -1, testenv::SCORES); }, Next::high_scores(2, true)},
  };
  for (const EscCase &c : cases) {
    SCOPED_TRACE(c.what);
    {
      ScriptedSeam player;
      player.key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false);
      EXPECT_EQ(c.screen(), Next::main_menu());
      EXPECT_EQ(player.pauses(), 3) << "left when Esc came up";
    }
    ScriptedSeam player;
    player.key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false).idle(2);
    EXPECT_EQ(run_game_from(c.from_dispatcher), "running");
  }
}

TEST_F(ScoreScreens, WebLinkOpensAndTheScreensGoOn) {
  testenv::BrowserStub browser;
  const auto count = [&](int want) {
    const std::string calls = browser.calls(want);
    return static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
  };
  const auto results = [] { return run_results(testenv::frames(), game_on(1), false, testenv::SCORES); };
  const auto high_scores = [] { return run_high_scores(testenv::frames(), 1, false, -1, testenv::SCORES); };
  EXPECT_FALSE(click_outcome(results, 17, 17).has_value());
  EXPECT_FALSE(click_outcome(results, 170, 30).has_value());
  EXPECT_FALSE(click_outcome(high_scores, 17, 17).has_value());
  EXPECT_FALSE(click_outcome(high_scores, 170, 30).has_value());
  EXPECT_FALSE(click_outcome(results, 171, 30).has_value());
  EXPECT_FALSE(click_outcome(high_scores, 100, 31).has_value());
  EXPECT_EQ(count(4), 4);
  usleep(200000);
  EXPECT_EQ(count(0), 4) << "a click outside the link opened it";
}

// ---------------------------------------------------------------------------
// High-score browser.

// One frame of the browser, the mouse out of the way, then Esc, down and
// up. Each frame ends in the 16 ms pause that every screen takes.
void one_browser_frame(int board, bool with_replay) {
  ScriptedSeam player;
  player.move(780, 20).key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_high_scores(testenv::frames(), board, with_replay, -1, testenv::SCORES), Next::main_menu());
  EXPECT_EQ(player.pause_ms(), (std::vector<int>{16, 16}));
}

// The browser's buttons are drawn at their places: PLAY AGAIN only
// `with_replay`.
void expect_buttons(BITMAP *shown, bool with_replay) {
  for (const BrowserPlace &place : BROWSER_PLACES)
    if (place.picture && place.action != BrowserAction::Board)
      EXPECT_EQ(testenv::sprite_at(shown, assets().sprites.*place.picture, place.picture_x(), place.picture_y()),
                place.action != BrowserAction::Replay || with_replay)
          << static_cast<int>(place.action);
}

// A point in board `board`'s name in the browser.
testenv::Point name_point(int board) { return testenv::middle_of(BROWSER_PLACES, BrowserAction::Board, board); }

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
  one_browser_frame(board, false);
  BITMAP *bare = create_bitmap(800, 600);
  blit(assets().back_buffer, bare, 0, 0, 0, 0, 800, 600);  // everything but the rows
  const int name_ink = PLAYER_RED_INK.colour(), number_ink = NUMBER_BLUE_INK.colour();
  for (const RowsCase &c : cases) {
    SCOPED_TRACE(c.what);
    spit(boards[board].scorefile, c.file);
    one_browser_frame(board, false);
    EXPECT_EQ(alfont_get_font_size(assets().main_font), BROWSER_ROW_SIZE);
    BITMAP *ref = create_bitmap(800, 600);
    blit(bare, ref, 0, 0, 0, 0, 800, 600);
    for (size_t k = 0; k < c.rows.size(); ++k) {
      const Shown &r = c.rows[k];
      const int ry = BROWSER_FIRST_ROW_Y + BROWSER_ROW_STEP * static_cast<int>(k);
      alfont_textprintf_aa_ex(ref, assets().main_font, BROWSER_PLAYER_X, ry, name_ink, -1, "%s", r.player.c_str());
      alfont_textprintf_aa_ex(ref, assets().main_font, BROWSER_PEGS_X, ry, number_ink, -1, "%d", r.pegs);
      alfont_textprintf_aa_ex(ref, assets().main_font, BROWSER_HOURS_X, ry, number_ink, -1, "%d", r.hours);
      alfont_textprintf_aa_ex(ref, assets().main_font, BROWSER_MINUTES_X, ry, number_ink, -1, ":%2d", r.minutes);
      alfont_textprintf_aa_ex(ref, assets().main_font, BROWSER_SECONDS_X, ry, number_ink, -1, ":%2d", r.seconds);
    }
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, ref, 0, 0, 799, 599), 0);
    // A full list stays on the parchment: its buttons untouched, no ink of a
    // row under the parchment's lower edge or left of its notch.
    expect_buttons(assets().back_buffer, false);
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, bare, 200, 510, 799, 529), 0);
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, bare, 190, 400, 209, 529), 0);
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
    const bool with_replay = board == 9;
    alfont_set_font_size(assets().main_font, 17);  // as the instructions leave it
    one_browser_frame(board, with_replay);
    EXPECT_EQ(alfont_get_font_size(assets().main_font), BROWSER_ROW_SIZE);
    // Heading and column titles at 22, over the plain background.
    alfont_set_font_size(assets().main_font, BROWSER_TEXT_SIZE);
    const int title_ink = PINK_INK.colour();
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, BROWSER_HEADING_X, BROWSER_HEADING_Y, BROWN_INK.colour(), "%s",
                           headings[i]));
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, BROWSER_NAME_TITLE_X, BROWSER_TITLES_Y, title_ink, "Name "));
    EXPECT_TRUE(
        text_drawn(assets().back_buffer, bare, BROWSER_PEGS_TITLE_X, BROWSER_TITLES_Y, title_ink, "Remaining Pegs "));
    EXPECT_TRUE(text_drawn(assets().back_buffer, bare, BROWSER_TIME_TITLE_X, BROWSER_TITLES_Y, title_ink, "Time "));
    expect_buttons(assets().back_buffer, with_replay);
    // Each board's star and name (drawn at 18), down the column in even
    // steps, whatever its click area.
    alfont_set_font_size(assets().main_font, BROWSER_NAME_SIZE);
    for (int k = 0; k < BOARD_COUNT; ++k) {
      const int x = BROWSER_STAR_X, y = BROWSER_FIRST_NAME_Y + BROWSER_NAME_STEP * k;
      EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.board_star, x, y)) << k;
      EXPECT_TRUE(text_drawn(assets().back_buffer, bare, x + BROWSER_NAME_DX, y, WHITE_INK.colour(), "%s", boards[k].name))
          << boards[k].name;
    }
    alfont_set_font_size(assets().main_font, BROWSER_TEXT_SIZE);
  }
  destroy_bitmap(bare);
}

// The board whose list the browser opened on `start` shows after a click at
// (px, py): the board its PLAY AGAIN button then plays (-1: the click left
// the browser).
int board_after_click(int start, int px, int py) {
  const HotSpot replay = testenv::area_of(BROWSER_PLACES, BrowserAction::Replay);
  ScriptedSeam player;
  player.click(px, py).idle().click(testenv::middle_x(replay), testenv::middle_y(replay)).idle(3);
  try {
    const Next next = run_high_scores(testenv::frames(), start, true, -1, testenv::SCORES);
    return next.screen == Screen::Play ? next.board : -1;
  } catch (const ScriptEnded &) {
    return -1;
  }
}

TEST_F(ScoreScreens, BrowserPlaces) {
  // Each board's name, corner to corner, as uneven as the areas are: a
  // click on one shows that board's list; one pixel past it, the list shown
  // stays (or the name there shows its own).
  const std::vector<BrowserPlace> places(std::begin(BROWSER_PLACES), std::end(BROWSER_PLACES));
  for (const BrowserPlace &name : places) {
    if (name.action != BrowserAction::Board) continue;
    const int start = name.board == 4 ? 5 : 4;
    const testenv::EdgePoints edges = testenv::edge_points(name.area);
    for (const testenv::Point &p : edges.inside)
      EXPECT_EQ(board_after_click(start, p.x, p.y), name.board) << boards[name.board].name << " at " << p.x << "," << p.y;
    for (const testenv::Point &p : edges.outside) {
      const BrowserPlace *other = place_at(places, p.x, p.y);
      EXPECT_EQ(board_after_click(start, p.x, p.y), other ? other->board : start)
          << "past " << boards[name.board].name << " at " << p.x << "," << p.y;
    }
  }
  // The buttons: PLAY AGAIN plays the board shown; without it, its area
  // does nothing.
  const auto opens = [](const BrowserPlace &place) -> std::optional<Next> {
    switch (place.action) {
      case BrowserAction::Menu: return Next::main_menu();
      case BrowserAction::Exit: return Next::exit(0);
      case BrowserAction::Replay: return Next::play(4);
      case BrowserAction::Board: case BrowserAction::WebLink: break;
    }
    return std::nullopt;
  };
  std::vector<BrowserPlace> buttons, without_replay;
  for (const BrowserPlace &place : places) {
    if (place.action == BrowserAction::Board) continue;
    buttons.push_back(place);
    if (place.action != BrowserAction::Replay) without_replay.push_back(place);
  }
  expect_clicks([] { return run_high_scores(testenv::frames(), 4, true, -1, testenv::SCORES); }, edge_clicks(buttons, opens));
  const HotSpot replay = testenv::area_of(BROWSER_PLACES, BrowserAction::Replay);
  expect_clicks([] { return run_high_scores(testenv::frames(), 4, false, -1, testenv::SCORES); },
                {{replay.left, replay.top, std::nullopt}, {replay.right, replay.bottom, std::nullopt}});
}

TEST_F(ScoreScreens, BrowserExitEndsWithStatusZeroWithoutFreeing) {
  const HotSpot exit = testenv::area_of(BROWSER_PLACES, BrowserAction::Exit);
  ScriptedSeam player;
  player.press(testenv::middle_x(exit), testenv::middle_y(exit)).idle().release();
  EXPECT_EQ(run_screens(testenv::frames(), Next::high_scores(1, false), testenv::SCORES), 0);
  EXPECT_NE(assets().back_buffer, nullptr);
  EXPECT_NE(assets().sprites.pointer, nullptr);
}

TEST_F(ScoreScreens, BoardNameClickRewritesThatFileSorted) {
  spit(boards[4].scorefile, "C\t1\t30\n\nA\t1\t10\nJUNK\nB\t1\t20\r\n");
  EXPECT_FALSE(click_outcome([] { return run_high_scores(testenv::frames(), 0, false, -1, testenv::SCORES); }, name_point(4).x, name_point(4).y).has_value())
      << "the browser goes on, on Pyramid";
  wait_for_writes();
  EXPECT_EQ(slurp(boards[4].scorefile), "A\t1\t10\nB\t1\t20\nC\t1\t30\n");
  // A board without a file: the click creates it empty.
  struct stat st;
  ASSERT_NE(stat(boards[11].scorefile, &st), 0);
  one_browser_frame(11, false);
  EXPECT_NE(stat(boards[11].scorefile, &st), 0) << "showing a list creates nothing";
  click_outcome([] { return run_high_scores(testenv::frames(), 0, false, -1, testenv::SCORES); }, name_point(11).x, name_point(11).y);
  wait_for_writes();
  EXPECT_EQ(stat(boards[11].scorefile, &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

// The replay plays the board whose list is on screen, before and after a
// board's name has been clicked.
TEST_F(ScoreScreens, ReplayPlaysTheBoardShown) {
  struct Run {
    int start;
    std::vector<int> names_clicked;
    Next expected;
  };
  const Run runs[] = {
      {3, {}, Next::play(3)},
      {3, {5, 12}, Next::play(12)},
      {7, {7}, Next::play(7)},
  };
  const HotSpot replay = testenv::area_of(BROWSER_PLACES, BrowserAction::Replay);
  for (const Run &run : runs) {
    ScriptedSeam player;
    for (int board : run.names_clicked) player.click(name_point(board).x, name_point(board).y).idle();
    player.click(testenv::middle_x(replay), testenv::middle_y(replay)).idle(2);
    EXPECT_EQ(describe(run_high_scores(testenv::frames(), run.start, true, -1, testenv::SCORES)), describe(run.expected)) << "browser on " << run.start;
  }
}

// The play screen's board as `board`'s layout shows it: the board's area
// of `shown` against the background with the layout drawn.
int board_area_differs(BITMAP *shown, int board) {
  Grid grid = make_grid();
  EXPECT_TRUE(load_layout(boards[board].layout, grid));
  BITMAP *picture = create_bitmap(800, 600);
  draw_sprite(picture, item(ITEM_COMMON_BG), 0, 0);
  draw_board(picture, grid);
  const HotSpot &area = BOARD_AREA;
  const int n = testenv::diff_pixels(shown, picture, area.left, area.top, area.right, area.bottom);
  destroy_bitmap(picture);
  return n;
}

// From the high scores opened by the results, through the game's screens:
// Diamond's name, then the replay button, opens the play screen on Diamond.
TEST_F(ScoreScreens, ReplayAfterABoardNameClickPlaysThatBoard) {
  const HotSpot replay = testenv::area_of(BROWSER_PLACES, BrowserAction::Replay);
  ScriptedSeam player;
  player.tap(name_point(5).x, name_point(5).y).tap(testenv::middle_x(replay), testenv::middle_y(replay)).idle(2);
  EXPECT_EQ(run_game_from(Next::high_scores(0, true)), "running");
  EXPECT_EQ(board_area_differs(assets().back_buffer, 5), 0) << "Diamond is played";
  EXPECT_GT(board_area_differs(assets().back_buffer, 0), 0) << "the boards look alike: the check shows nothing";
}

// The browser on a strange list: frames keep coming, each with its pause,
// the list shows no rows, a click on its name leaves it alone, Esc works.
TEST_F(ScoreScreens, StrangeListsKeepTheBrowserResponsive) {
  const int board = 6;
  const char *path = boards[board].scorefile;
  spit(path, "");
  one_browser_frame(board, false);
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
      EXPECT_EQ(run_high_scores(testenv::frames(), board, true, -1, testenv::SCORES), Next::main_menu());
      EXPECT_EQ(player.pause_ms(), std::vector<int>(7, 16));
    }
    EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, empty, 150, 155, 799, 525), 0) << "no rows";
    EXPECT_FALSE(click_outcome([] { return run_high_scores(testenv::frames(), 6, true, -1, testenv::SCORES); }, 60, 350).has_value());
    wait_for_writes();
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

// A game without a place in its list only has the list sorted: a busy list
// makes it wait unseen, with no card saying a result is being saved.
TEST_F(ScoreScreens, ResultsOfAGameWithoutAPlaceShowNoCardWhileTheListIsBusy) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  std::optional<ListLock> other_window(std::in_place, boards[0].scorefile, 0);
  ASSERT_TRUE(other_window->held());
  int ink = -1;
  ScriptedSeam player;
  player.move(120, 110).idle(3).then([&](ScriptedSeam::State &) { ink = note_ink(assets().back_buffer); });
  player.key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_results(testenv::frames(), game_on(0, 80, 1, "LATE"), false, testenv::SCORES), Next::main_menu());
  EXPECT_EQ(ink, 0) << "no card for a result that is not being saved";
  other_window.reset();
}

// While another window of the game writes the list, the results screen goes
// on frame after frame (the pointer follows the mouse, a note says the list
// is busy); once the list is free the result goes in and the note goes.
TEST_F(ScoreScreens, ResultsWaitForAWindowWritingWithFramesGoingOn) {
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  std::optional<ListLock> other_window(std::in_place, boards[0].scorefile, 0);
  ASSERT_TRUE(other_window->held());
  int waiting_ink = 0, done_ink = -1;
  bool pointer_followed = false;
  std::string while_waiting;
  ScriptedSeam player;
  player.move(120, 110)
      .move(310, 220)
      .then([&](ScriptedSeam::State &) {
        pointer_followed = testenv::sprite_at(assets().back_buffer, assets().sprites.pointer, 310, 220);
        waiting_ink = note_ink(assets().back_buffer);
        while_waiting = slurp(boards[0].scorefile);
        other_window.reset();  // that window is done
      })
      .move(760, 580)
      // The saver tries the list again on its own thread, about every frame
      // of real time; the scripted frames take none.
      .then([](ScriptedSeam::State &) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); })
      .idle()
      .then([&](ScriptedSeam::State &) { done_ink = note_ink(assets().back_buffer); })
      .key_down(KEY_ESC, true)
      .key_down(KEY_ESC, false);
  EXPECT_EQ(run_results(testenv::frames(), game_on(0, 20, 1, "NEW"), true, testenv::SCORES), Next::main_menu());
  EXPECT_TRUE(pointer_followed);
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
  one_results_frame(game_on(0, 20, 1, "NEW"), true);
  EXPECT_GT(note_ink(assets().back_buffer), 200);
  if (const char *shot = std::getenv("HOPLAR_SHOT")) save_bitmap(shot, assets().back_buffer, nullptr);
  close(held);
  EXPECT_EQ(slurp(boards[0].scorefile), "OLD\t1\t50\n");
  EXPECT_TRUE(sort_list_now(testenv::list_path(0)));
  EXPECT_EQ(slurp(boards[0].scorefile), "NEW\t1\t20\nOLD\t1\t50\n");
}

// Where the system gives no thread, the results screen saves on its own
// frames: its first frame shows the one-line card over the list as it was,
// the next puts the result in, and the card goes.
TEST_F(ScoreScreens, ResultsWithoutAThreadSaveBehindTheirCard) {
  const testenv::NoThreads refused;
  spit(boards[0].scorefile, "OLD\t1\t50\n");
  int card_ink = 0, after_ink = -1;
  std::string under_card;
  ScriptedSeam player;
  player.move(760, 580)
      .then([&](ScriptedSeam::State &) {
        card_ink = note_ink(assets().back_buffer);
        under_card = slurp(boards[0].scorefile);
      })
      .idle()
      .then([&](ScriptedSeam::State &) { after_ink = note_ink(assets().back_buffer); })
      .key_down(KEY_ESC, true)
      .key_down(KEY_ESC, false);
  EXPECT_EQ(run_results(testenv::frames(), game_on(0, 20, 1, "NEW"), true, testenv::SCORES), Next::main_menu());
  EXPECT_GT(card_ink, 0) << "the card on the first frame";
  EXPECT_EQ(under_card, "OLD\t1\t50\n");
  EXPECT_EQ(after_ink, 0);
  EXPECT_EQ(slurp(boards[0].scorefile), "NEW\t1\t20\nOLD\t1\t50\n");
}

// A disk slow to write: a click on a board's name shows its list at once,
// sorted, while the list's write is held; the frames go on (the pointer
// follows the mouse), the keys typed meanwhile are taken in order, and once
// the disk lets go the files are sorted.
TEST_F(ScoreScreens, BrowserShowsTheSortedListAtOnceWhileTheDiskHoldsItsWrite) {
  const std::string pyramid = "C\t1\t30\nA\t1\t10\nB\t1\t20\n", diamond = "Z\t2\t5\nY\t1\t5\n";
  spit(boards[4].scorefile, pyramid);
  spit(boards[5].scorefile, diamond);
  BITMAP *held_rows = create_bitmap(800, 600);
  bool reached_disk = false, pointer_followed = false;
  std::string while_held;
  {
    const testenv::HeldDisk disk;
    ScriptedSeam player;
    player.click(name_point(4).x, name_point(4).y)  // Pyramid's name
        .then([&](ScriptedSeam::State &) { reached_disk = testenv::HeldDisk::wait_for_a_sync(); })
        .move(760, 40)
        .then([&](ScriptedSeam::State &) {
          blit(assets().back_buffer, held_rows, 0, 0, 0, 0, 800, 600);
          pointer_followed = testenv::sprite_at(assets().back_buffer, assets().sprites.pointer, 760, 40);
          while_held = slurp(boards[4].scorefile);
        })
        .type_all({KEY_DOWN << 8, KEY_DOWN << 8, KEY_UP << 8})
        .type(KEY_RIGHT, 0)
        .type(KEY_ENTER, 13)
        .idle(2);
    EXPECT_EQ(run_high_scores(testenv::frames(), 0, true, -1, testenv::SCORES), Next::play(5)) << "Down, Down, Up: Diamond's list, then PLAY AGAIN";
  }
  wait_for_writes();
  EXPECT_TRUE(reached_disk);
  EXPECT_TRUE(pointer_followed);
  EXPECT_EQ(while_held, pyramid) << "the list is not in place before it is written whole";
  EXPECT_EQ(slurp(boards[4].scorefile), "A\t1\t10\nB\t1\t20\nC\t1\t30\n");
  EXPECT_EQ(slurp(boards[5].scorefile), "Y\t1\t5\nZ\t2\t5\n");
  // The rows shown while the disk held the write are those of the sorted file.
  ScriptedSeam again;
  again.move(760, 40).idle().key_down(KEY_ESC, true).key_down(KEY_ESC, false);
  EXPECT_EQ(run_high_scores(testenv::frames(), 4, true, -1, testenv::SCORES), Next::main_menu());
  EXPECT_EQ(testenv::diff_pixels(assets().back_buffer, held_rows, 150, 90, 740, 515), 0);
  destroy_bitmap(held_rows);
}
