// Undo and the hint on the play screen's real loop, with a scripted player:
// jumps taken back by Backspace, Ctrl+Z and the UNDO button; the hint asked
// by H and the HINT button, followed to a win; a position that cannot be
// won told in words; a slow answer shown as thinking; and whether the game
// that ends carries its hints to the ranking. On the strategy boards: the
// best line from the opening at once, a line bettered while the player
// looks and then said to be the best, and the thinking stopped by a jump,
// an undo and leaving the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screenkit/next.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/draw.h"
#include "screens/play/hint_thinker.h"
#include "screens/play/play_layout.h"
#include "screens/play/play_hint.h"
#include "screens/play/play_screen.h"
#include "tests/support/game_env.h"
#include "tests/support/no_threads.h"
#include "tests/support/random_play.h"
#include "tests/support/script_seam.h"
#include "tests/support/stand_ins.h"

namespace {

using testenv::sprite_at;
using State = ScriptedSeam::State;

constexpr int AWAY_X = 790, AWAY_Y = 590;
constexpr int SMALL_CROSS = 0, FULL_CROSS = 6, MEDIUM_SQUARE = 9, LARGE_SQUARE = 10;
// The parchment under the board, where the play screen's news is written.
constexpr int NEWS_X0 = 206, NEWS_Y0 = 432, NEWS_X1 = 768, NEWS_Y1 = 514;

int cell_x(int col) { return BOARD_X + CELL_PITCH * col; }
int cell_y(int row) { return BOARD_Y + CELL_PITCH * row; }
int middle_x(int col) { return cell_x(col) + CELL_PITCH / 2; }
int middle_y(int row) { return cell_y(row) + CELL_PITCH / 2; }

HotSpot area_of(PlayAction action) {
  for (const PlayPlace &p : PLAY_PLACES)
    if (p.action == action) return p.area;
  return HotSpot{0, 0, 0, 0};
}

BITMAP *snapshot() {
  BITMAP *copy = create_bitmap(800, 600);
  blit(assets().back_buffer, copy, 0, 0, 0, 0, 800, 600);
  return copy;
}

// The pointer is made invisible, so that every cell can be read in the frame
// that handled a click, wherever the mouse is.
class UndoHint : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    board_.emplace();
  }
  void TearDown() override { board_.reset(); }

  static std::string write_layout(const std::vector<std::string> &rows) { return testenv::write_layout(rows); }
  // Medium Square's hint, marked and told, then its jump made.
  void strategy_hint_and_jump();

  std::optional<FreshBoard> board_;
};

// Pixels of the cell at (x, y) that differ from the sprite's (its masked
// pixels left out).
int differing(BITMAP *target, BITMAP *sprite, int x, int y) {
  int n = 0;
  const int mask = bitmap_mask_color(sprite);
  for (int sy = 0; sy < sprite->h; ++sy)
    for (int sx = 0; sx < sprite->w; ++sx) {
      const int p = getpixel(sprite, sx, sy);
      if (p != mask && p != getpixel(target, x + sx, y + sy)) ++n;
    }
  return n;
}

// The board's cells drawn over with a mark: those that differ from every
// cell sprite in a good part of their pixels (a mark's soft edge may reach
// into a neighbour's corner, and that is not a mark).
std::vector<std::pair<int, int>> marked_cells(const Grid &grid) {
  std::vector<std::pair<int, int>> marked;
  const Sprites &s = assets().sprites;
  BITMAP *b = assets().back_buffer;
  for (int row = 0; row < GRID_SIDE; ++row)
    for (int col = 0; col < GRID_SIDE; ++col) {
      if (cell(grid, row, col) == OFF_BOARD) continue;
      const int x = cell_x(col), y = cell_y(row);
      int least = 1 << 20;
      for (BITMAP *sprite : {s.hole, s.peg, s.selected_peg}) least = std::min(least, differing(b, sprite, x, y));
      if (least > 60) marked.emplace_back(row, col);
    }
  return marked;
}

int board_diff(BITMAP *a, BITMAP *b) {
  return testenv::diff_pixels(a, b, BOARD_AREA.left, BOARD_AREA.top, BOARD_AREA.right, BOARD_AREA.bottom);
}
int news_diff(BITMAP *a, BITMAP *b) { return testenv::diff_pixels(a, b, NEWS_X0, NEWS_Y0, NEWS_X1, NEWS_Y1); }

// The hint's search runs on a thread of its own, in real time: frames at the
// game's own pace (each ends a real frame's time later) until `answered`
// holds, at most `most` of them; those after it run at once.
ScriptedSeam &wait_for_hint(ScriptedSeam &seam, std::function<bool()> answered, int most = 600) {
  auto done = std::make_shared<bool>(false);
  for (int i = 0; i < most; ++i)
    seam.then([answered, done](State &) {
      if (*done) return;
      if (answered()) *done = true;
      else std::this_thread::sleep_for(std::chrono::milliseconds(FRAME_MS));
    });
  return seam;
}

// ---------------------------------------------------------------- undo

// How a jump is taken back.
enum class UndoBy { Backspace, CtrlZ, Button };

ScriptedSeam &undo(ScriptedSeam &seam, UndoBy by) {
  switch (by) {
    case UndoBy::Backspace: return seam.type(KEY_BACKSPACE, 8);
    case UndoBy::CtrlZ: return seam.key_down(KEY_LCONTROL, true).type(KEY_Z, 26).key_down(KEY_LCONTROL, false);
    case UndoBy::Button: {
      const HotSpot a = area_of(PlayAction::Undo);
      return seam.click((a.left + a.right) / 2, (a.top + a.bottom) / 2).move(AWAY_X, AWAY_Y);
    }
  }
  return seam;
}

struct UndoCase {
  const char *what;
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> clicks;  // cells clicked, from the opening
  int undos;                                // jumps taken back after them
  int shown_before_click;                   // the board shown must be the one just before this click
  UndoBy by;
};

// Row 7 from the centre: peg, peg, hole, peg, hole: a chain of two jumps.
// With a peg more, apart, the chain does not end the game.
const std::vector<std::string> CHAIN_TO_THE_END = {"", "", "", "", "", "", "", ".......xxoxo"};
const std::vector<std::string> CHAIN = {"", "", "", "", "", "", "", ".......xxoxo.x"};

// After the clicks and the undos, the board looks exactly as it did just
// before the jump taken back last, its jumping peg selected; undos past the
// opening change nothing.
TEST_F(UndoHint, UndoShowsTheBoardAsItWasBeforeTheJump) {
  const UndoCase cases[] = {
      {"after a chain jump: its second jump", CHAIN, {{7, 7}, {7, 9}, {7, 11}}, 1, 2, UndoBy::Backspace},
      {"after a chain jump: both jumps, by Ctrl+Z", CHAIN, {{7, 7}, {7, 9}, {7, 11}}, 2, 1, UndoBy::CtrlZ},
      {"to the opening and past it, by the button", CHAIN, {{7, 7}, {7, 9}, {7, 11}}, 5, 1, UndoBy::Button},
      {"a peg picked after the jump goes back with it", CHAIN, {{7, 7}, {7, 9}, {7, 13}}, 1, 1, UndoBy::Backspace},
      {"the last jump before the end", CHAIN_TO_THE_END, {{7, 7}, {7, 9}}, 1, 1, UndoBy::Button},
  };
  for (const UndoCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = write_layout(c.rows);
    std::vector<BITMAP *> before_click;
    BITMAP *played = nullptr, *after = nullptr;
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).idle();
    for (const auto &k : c.clicks) {
      seam.then([&](State &) { before_click.push_back(snapshot()); });
      seam.click(middle_x(k.second), middle_y(k.first)).move(AWAY_X, AWAY_Y);
    }
    seam.idle().then([&](State &) { played = snapshot(); });
    for (int i = 0; i < c.undos; ++i) undo(seam, c.by);
    seam.idle().then([&](State &) { after = snapshot(); });
    EXPECT_THROW(run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str()), ScriptEnded);
    ASSERT_TRUE(played && after);
    ASSERT_EQ(before_click.size(), c.clicks.size());
    EXPECT_GT(board_diff(after, played), 0) << "the undo changed the board";
    EXPECT_EQ(board_diff(after, before_click[c.shown_before_click]), 0);
    for (BITMAP *b : before_click) destroy_bitmap(b);
    destroy_bitmap(played);
    destroy_bitmap(after);
  }
}

// Undo and play on: an undone game ends as any other and goes to the
// ranking as a game without hints, its time not set back.
TEST_F(UndoHint, UndoneGameIsRankedWithItsWholeTime) {
  const std::string path = write_layout(CHAIN_TO_THE_END);
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).then([](State &) { set_clock_seconds(40); });
  seam.click(middle_x(7), middle_y(7)).click(middle_x(9), middle_y(7));
  undo(seam, UndoBy::Backspace);
  undo(seam, UndoBy::CtrlZ);  // nothing more to take back
  seam.then([](State &) { set_clock_seconds(55); });
  seam.click(middle_x(9), middle_y(7));  // the peg is still selected: the same jump again
  seam.click(middle_x(11), middle_y(7)).idle(2);
  const Next next = run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str());
  EXPECT_EQ(next, Next::ranking(FinishedGame{SMALL_CROSS, 55, 1, ""}));
  EXPECT_FALSE(next.game.hinted);
}

// ---------------------------------------------------------------- the hint

// Following the hint from Small Cross's opening wins it: each round asks for
// a hint (H, or the HINT button every other round), presses Return on the
// cursor's cell (the hint puts the cursor on the peg to move) and clicks the
// hole marked. The game that ends was played with hints.
TEST_F(UndoHint, FollowingTheHintWinsSmallCross) {
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout(boards[SMALL_CROSS].layout, grid));
  const int jumps = count_pegs(grid, GRID_SIDE) - 1;
  int followed = 0;
  bool marks_as_expected = true;
  std::pair<int, int> peg{-1, -1}, landing{-1, -1};
  const HotSpot hint_button = area_of(PlayAction::Hint);

  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).idle();
  for (int round = 0; round < jumps; ++round) {
    if (round % 2 == 0)
      seam.type(KEY_H, 'h');
    else
      seam.click((hint_button.left + hint_button.right) / 2, (hint_button.top + hint_button.bottom) / 2).move(AWAY_X, AWAY_Y);
    seam.idle();  // Small Cross answers within a frame
    seam.then([&](State &) {
      // Two cells marked: the peg to move and the hole it lands in.
      const auto marked = marked_cells(grid);
      peg = landing = {-1, -1};
      for (const auto &m : marked) (cell(grid, m.first, m.second) == HOLE ? landing : peg) = m;
      if (marked.size() != 2 || peg.first < 0 || landing.first < 0) marks_as_expected = false;
    });
    seam.type(KEY_ENTER, 13).idle();
    seam.then([&](State &st) {
      st.mx = middle_x(landing.second);
      st.my = middle_y(landing.first);
      st.mb |= 1;
    });
    seam.release().then([&](State &) {
      const Jump j{peg.first, peg.second, landing.first, landing.second};
      if (landing.first >= 0 && is_jump(grid, GRID_SIDE, j) &&
          sprite_at(assets().back_buffer, assets().sprites.selected_peg, cell_x(landing.second), cell_y(landing.first))) {
        make_jump(grid, GRID_SIDE, j);
        ++followed;
      }
    });
  }
  const Next next = run_play(testenv::frames(), SMALL_CROSS);
  EXPECT_TRUE(marks_as_expected) << "each hint marks its peg and its landing hole";
  EXPECT_EQ(followed, jumps - 1) << "every jump but the last was the hint's, made by Return and a click";
  ASSERT_EQ(next.screen, Screen::Ranking) << "the board was won";
  EXPECT_EQ(next.game.pegs_left, 1);
  EXPECT_TRUE(next.game.hinted);
}

// A puzzle that can no longer be won: H marks nothing and says so under the
// board; undo takes the jump back, and the words with it.
TEST_F(UndoHint, DeadPositionIsToldInWords) {
  const std::string path = write_layout({"xxo", "...", "..x", "..x", "..o"});
  BITMAP *selected = nullptr, *plain = nullptr, *told = nullptr, *undone = nullptr;
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).click(middle_x(0), middle_y(0)).move(AWAY_X, AWAY_Y);
  seam.idle().then([&](State &) { selected = snapshot(); });
  seam.click(middle_x(2), middle_y(0)).move(AWAY_X, AWAY_Y);
  seam.idle().then([&](State &) { plain = snapshot(); });
  seam.type(KEY_H, 'h');
  wait_for_hint(seam, [&] { return news_diff(plain, assets().back_buffer) > 300; }, HINT_QUIET_FRAMES - 1);
  seam.then([&](State &) { told = snapshot(); });
  undo(seam, UndoBy::Backspace).idle().then([&](State &) { undone = snapshot(); });
  EXPECT_THROW(run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str()), ScriptEnded);
  ASSERT_TRUE(selected && plain && told && undone);
  EXPECT_EQ(board_diff(plain, told), 0) << "no jump marked";
  EXPECT_GT(news_diff(plain, told), 300) << "a line of words under the board";
  EXPECT_EQ(testenv::diff_pixels(plain, told, 0, 515, 799, 599), 0) << "the buttons untouched";
  EXPECT_EQ(news_diff(plain, undone), 0) << "the words go with the jump";
  EXPECT_EQ(board_diff(selected, undone), 0) << "the jump was taken back";
  for (BITMAP *b : {selected, plain, told, undone}) destroy_bitmap(b);
}

// Full Cross after its first jump, made by two clicks; the grid as it then
// stands, and `plain` its picture before anything is asked.
Grid full_cross_after_first_jump(ScriptedSeam &seam, BITMAP *&plain) {
  Grid grid = make_grid();
  EXPECT_TRUE(load_layout(boards[FULL_CROSS].layout, grid));
  make_jump(grid, GRID_SIDE, Jump{5, 7, 7, 7});
  seam.move(AWAY_X, AWAY_Y).click(middle_x(7), middle_y(5)).click(middle_x(7), middle_y(7)).move(AWAY_X, AWAY_Y);
  seam.idle().then([&plain](State &) { plain = snapshot(); });
  return grid;
}

// A position whose answer takes more than a few frames (Full Cross after its
// first jump, searched for: a test's own layout has no table) shows that the
// game is thinking, the screen going on frame after frame, until the jump is
// marked; the words then go.
TEST_F(UndoHint, SlowAnswerShowsThinkingUntilTheJumpIsMarked) {
  BITMAP *plain = nullptr, *quiet = nullptr, *thinking = nullptr;
  std::vector<std::pair<int, int>> marked;
  ScriptedSeam seam;
  const Grid grid = full_cross_after_first_jump(seam, plain);
  seam.type(KEY_H, 'h').idle(HINT_QUIET_FRAMES - 2).then([&](State &) { quiet = snapshot(); });
  seam.idle().then([&](State &) { thinking = snapshot(); });
  wait_for_hint(seam, [&] { return !marked_cells(grid).empty(); }, 1000);
  seam.then([&](State &) { marked = marked_cells(grid); });
  EXPECT_THROW(run_play_layout(testenv::frames(), FULL_CROSS, boards[FULL_CROSS].layout), ScriptEnded);
  ASSERT_TRUE(plain && quiet && thinking);
  EXPECT_EQ(news_diff(plain, quiet), 0) << "no words for the first frames";
  EXPECT_GT(news_diff(plain, thinking), 200) << "Thinking... under the board";
  EXPECT_EQ(board_diff(plain, thinking), 0) << "nothing marked yet";
  EXPECT_EQ(marked.size(), 2u) << "marked within 1000 frames";
  EXPECT_EQ(news_diff(plain, assets().back_buffer), 0) << "on a puzzle the marks say it all";
  for (BITMAP *b : {plain, quiet, thinking}) destroy_bitmap(b);
}

// The game's own Full Cross reads its table of winnable positions: the
// hint is marked in the frame that asked, with no thinking, and a position
// no line wins from is told as soon.
TEST_F(UndoHint, FullCrossAnswersInTheFrameThatAsks) {
  BITMAP *plain = nullptr, *dead = nullptr, *told = nullptr;
  std::vector<std::pair<int, int>> marked;
  ScriptedSeam seam;
  const Grid grid = full_cross_after_first_jump(seam, plain);
  seam.type(KEY_H, 'h').then([&](State &) { marked = marked_cells(grid); });
  // Three jumps more to a position no line wins from (the solver's search
  // agrees: test_hint.cpp).
  for (const Jump &j : {Jump{8, 7, 6, 7}, Jump{7, 5, 7, 7}, Jump{6, 7, 8, 7}})
    seam.click(middle_x(j.from_col), middle_y(j.from_row)).click(middle_x(j.to_col), middle_y(j.to_row));
  seam.move(AWAY_X, AWAY_Y);
  seam.idle().then([&](State &) { dead = snapshot(); });
  seam.type(KEY_H, 'h').then([&](State &) { told = snapshot(); });
  EXPECT_THROW(run_play(testenv::frames(), FULL_CROSS), ScriptEnded);
  ASSERT_TRUE(plain && dead && told);
  EXPECT_EQ(marked.size(), 2u) << "the peg and its hole, in the frame of the key";
  EXPECT_EQ(board_diff(dead, told), 0);
  EXPECT_GT(news_diff(dead, told), 300) << "no jump can win, in the frame of the key";
  for (BITMAP *b : {plain, dead, told}) destroy_bitmap(b);
}

// On a strategy board the hint marks a jump and tells the pegs its line
// leaves; a jump made takes the marks and the words away.
// Where the system gives no thread, the frames search themselves, to the
// same marks and words.
TEST_F(UndoHint, StrategyHintTellsThePegsItsLineLeaves) {
  for (const bool with_thread : {true, false}) {
    SCOPED_TRACE(with_thread ? "searched on the hint's thread" : "searched on the frames");
    std::optional<testenv::NoThreads> refused;
    if (!with_thread) refused.emplace();
    strategy_hint_and_jump();
  }
}

void UndoHint::strategy_hint_and_jump() {
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout(boards[MEDIUM_SQUARE].layout, grid));
  BITMAP *plain = nullptr, *hinted = nullptr, *after_jump = nullptr;
  std::vector<std::pair<int, int>> marked;
  ScriptedSeam seam;
  seam.move(AWAY_X, AWAY_Y).idle().then([&](State &) { plain = snapshot(); });
  seam.type(KEY_H, 'h');
  wait_for_hint(seam, [&] { return !marked_cells(grid).empty(); });
  seam.then([&](State &) {
    hinted = snapshot();
    marked = marked_cells(grid);
  });
  seam.type(KEY_ENTER, 13).idle();
  seam.then([&](State &st) {
    for (const auto &m : marked)
      if (cell(grid, m.first, m.second) == HOLE) {
        st.mx = middle_x(m.second);
        st.my = middle_y(m.first);
      }
    st.mb |= 1;
  });
  seam.release().idle().then([&](State &) { after_jump = snapshot(); });
  EXPECT_THROW(run_play(testenv::frames(), MEDIUM_SQUARE), ScriptEnded);  // the board goes on
  ASSERT_TRUE(plain && hinted && after_jump);
  EXPECT_EQ(marked.size(), 2u);
  EXPECT_GT(news_diff(plain, hinted), 300) << "the pegs the line leaves";
  EXPECT_EQ(news_diff(plain, after_jump), 0);
  EXPECT_GT(board_diff(plain, after_jump), 0) << "the jump was made";
  for (BITMAP *b : {plain, hinted, after_jump}) destroy_bitmap(b);
}

// ---------------------------------------------------------------- strategy hints

// The strategy hint's words under the board in `shown`, among all it can
// say (1 to 80 pegs, each way), found by writing each on the parchment of
// `plain` (the same screen without words); empty when there are none of
// them. Only the parchment is copied and compared, so that a frame that
// looks stays short.
std::string strategy_words_in(BITMAP *shown, BITMAP *plain) {
  if (news_diff(shown, plain) == 0) return "";
  BITMAP *written = create_bitmap(800, 600);
  std::string found;
  for (int pegs = 1; pegs <= 80 && found.empty(); ++pegs)
    for (const auto &way : {std::pair<bool, bool>{true, false}, {false, true}, {false, false}}) {
      const std::string words = strategy_hint_message(pegs, way.first, way.second);
      blit(plain, written, NEWS_X0, NEWS_Y0, NEWS_X0, NEWS_Y0, NEWS_X1 - NEWS_X0 + 1, NEWS_Y1 - NEWS_Y0 + 1);
      draw_play_message(written, words.c_str());
      if (news_diff(written, shown) == 0) found = words;
    }
  destroy_bitmap(written);
  return found;
}

// The pegs in words of strategy_hint_message.
int pegs_in(const std::string &words) {
  const std::size_t at = words.find("leaves ");
  return at == std::string::npos ? -1 : std::stoi(words.substr(at + 7));
}
bool still_looking(const std::string &words) { return words.find("still looking") != std::string::npos; }

// Two clicks a jump, then the pointer away; `plain` the board's picture then.
ScriptedSeam &play_jumps(ScriptedSeam &seam, const std::vector<Jump> &jumps, BITMAP *&plain) {
  seam.move(AWAY_X, AWAY_Y).idle();
  for (const Jump &j : jumps) seam.click(middle_x(j.from_col), middle_y(j.from_row)).click(middle_x(j.to_col), middle_y(j.to_row));
  return seam.move(AWAY_X, AWAY_Y).idle().then([&plain](State &) { plain = snapshot(); });
}

// From the opening, every strategy board's hint is its best line, marked
// and told to be the best in the frame of the key, with no thinking.
TEST_F(UndoHint, StrategyOpeningShowsTheBestLineAtOnce) {
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board) {
    SCOPED_TRACE(boards[board].name);
    Grid grid = make_grid();
    ASSERT_TRUE(load_layout(boards[board].layout, grid));
    BITMAP *plain = nullptr;
    std::string words;
    std::size_t marked = 0;
    int at_work = -1;
    ScriptedSeam seam;
    seam.move(AWAY_X, AWAY_Y).idle().then([&](State &) { plain = snapshot(); });
    seam.type(KEY_H, 'h').then([&](State &) {
      marked = marked_cells(grid).size();
      words = strategy_words_in(assets().back_buffer, plain);
      at_work = HintThinker::at_work();
    });
    EXPECT_THROW(run_play(testenv::frames(), board), ScriptEnded);
    ASSERT_TRUE(plain);
    EXPECT_EQ(marked, 2u);
    EXPECT_EQ(words, "The best line from here leaves 2 pegs.");
    EXPECT_EQ(at_work, 0);
    destroy_bitmap(plain);
  }
}

// Large Square in the middle of a game, where the first answer is not yet
// the best: the words say the line found and that the game still looks,
// then, frame after frame, only ever fewer pegs, until the line is proven
// the best and the thinking ends.
TEST_F(UndoHint, StrategyHintIsBetteredUntilItIsTheBest) {
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout(boards[LARGE_SQUARE].layout, grid));
  const std::vector<Jump> jumps = testenv::play_random_jumps(grid, 30, 705);
  BITMAP *plain = nullptr;
  std::vector<std::string> said;
  bool proven = false;
  int at_work_then = -1;
  ScriptedSeam seam;
  play_jumps(seam, jumps, plain).type(KEY_H, 'h');
  wait_for_hint(seam, [&] {
    const std::string words = strategy_words_in(assets().back_buffer, plain);
    if (!words.empty() && (said.empty() || said.back() != words)) said.push_back(words);
    proven = !words.empty() && !still_looking(words);
    return proven;
  }, 6000);
  seam.then([&](State &) { at_work_then = HintThinker::at_work(); });
  EXPECT_THROW(run_play(testenv::frames(), LARGE_SQUARE), ScriptEnded);
  ASSERT_TRUE(plain);
  ASSERT_TRUE(proven) << "proven within 6000 frames";
  ASSERT_GE(said.size(), 2u);
  EXPECT_TRUE(still_looking(said.front())) << said.front();
  EXPECT_EQ(said.back().rfind("The best line from here leaves ", 0), 0u) << said.back();
  for (std::size_t i = 1; i < said.size(); ++i) EXPECT_LE(pegs_in(said[i]), pegs_in(said[i - 1])) << said[i];
  EXPECT_EQ(at_work_then, 0);
  destroy_bitmap(plain);
}

// Medium Square in the middle of a game, whose best line takes seconds to
// prove: the hint thinks on after its first answer; the hinted jump made stops it; asked
// again, the rest of the line is there at once, no worse, and the thinking
// goes on until an undo stops it; asked once more, leaving the board stops
// it.
TEST_F(UndoHint, StrategyThinkingStopsOnAJumpAnUndoAndLeaving) {
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout(boards[MEDIUM_SQUARE].layout, grid));
  const std::vector<Jump> jumps = testenv::play_random_jumps(grid, 20, 920100);
  BITMAP *plain = nullptr;
  std::string first_words, again_words;
  std::vector<std::pair<int, int>> marked;
  int after_first = -1, after_jump = -1, after_again = -1, after_undo = -1, after_third = -1;
  ScriptedSeam seam;
  play_jumps(seam, jumps, plain).type(KEY_H, 'h');
  wait_for_hint(seam, [&] { return !marked_cells(grid).empty(); });
  seam.then([&](State &) {
    marked = marked_cells(grid);
    first_words = strategy_words_in(assets().back_buffer, plain);
    after_first = HintThinker::at_work();
  });
  // The jump marked then (the thinking may have bettered it since): a click
  // on its peg, then one on its hole.
  for (const int want : {PEG, HOLE}) {
    seam.then([&, want](State &st) {
      for (const auto &m : marked)
        if ((cell(grid, m.first, m.second) == HOLE) == (want == HOLE)) {
          st.mx = middle_x(m.second);
          st.my = middle_y(m.first);
        }
      st.mb |= 1;
    });
    seam.release();
  }
  seam.then([&](State &) { after_jump = HintThinker::at_work(); });
  seam.move(AWAY_X, AWAY_Y).idle().then([&](State &) {
    destroy_bitmap(plain);
    plain = snapshot();
  });
  seam.type(KEY_H, 'h').then([&](State &) {
    again_words = strategy_words_in(assets().back_buffer, plain);
    after_again = HintThinker::at_work();
  });
  seam.type(KEY_BACKSPACE, 8).then([&](State &) { after_undo = HintThinker::at_work(); });
  seam.type(KEY_H, 'h').then([&](State &) { after_third = HintThinker::at_work(); });
  seam.type(KEY_ESC, 27);
  const Next next = run_play(testenv::frames(), MEDIUM_SQUARE);
  EXPECT_EQ(next, Next::main_menu());
  EXPECT_EQ(HintThinker::at_work(), 0) << "leaving the board stopped the thinking";
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_TRUE(still_looking(first_words)) << first_words;
  EXPECT_EQ(after_first, 1);
  EXPECT_EQ(after_jump, 0) << "the jump stopped the thinking";
  EXPECT_TRUE(still_looking(again_words)) << "known at once: " << again_words;
  EXPECT_LE(pegs_in(again_words), pegs_in(first_words));
  EXPECT_EQ(after_again, 1);
  EXPECT_EQ(after_undo, 0) << "the undo stopped the thinking";
  EXPECT_EQ(after_third, 1);
  destroy_bitmap(plain);
}

// A pause stops the thinking too, keeping the line found so far, which
// stays shown when the game plays on.
TEST_F(UndoHint, StrategyThinkingStopsOnAPause) {
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout(boards[MEDIUM_SQUARE].layout, grid));
  const std::vector<Jump> jumps = testenv::play_random_jumps(grid, 20, 920100);
  BITMAP *plain = nullptr;
  int before_pause = -1, paused = -1;
  std::size_t marked_after = 0;
  ScriptedSeam seam;
  play_jumps(seam, jumps, plain).type(KEY_H, 'h');
  wait_for_hint(seam, [&] { return !marked_cells(grid).empty(); });
  seam.then([&](State &) { before_pause = HintThinker::at_work(); });
  seam.type(KEY_P, 'p').then([&](State &) { paused = HintThinker::at_work(); });
  seam.type(KEY_P, 'p').idle().then([&](State &) { marked_after = marked_cells(grid).size(); });
  EXPECT_THROW(run_play(testenv::frames(), MEDIUM_SQUARE), ScriptEnded);
  EXPECT_EQ(before_pause, 1) << "the hint thinks on after its first answer";
  EXPECT_EQ(paused, 0) << "the pause stopped the thinking";
  EXPECT_EQ(marked_after, 2u) << "the line found stays marked";
  destroy_bitmap(plain);
}

}  // namespace
