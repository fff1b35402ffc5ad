// The hint's thinker (src/screens/play/hint_thinker.h) on the strategy
// boards: the best line from an opening told at once, a question thought on
// after its first answer with every new answer better than the last until
// one is proven the best, the thinking stopped by stop(), forget() and a
// new question, and a line asked about again starting where the last left
// off.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "assets/catalogue.h"
#include "kits/files.h"
#include "screens/play/board.h"
#include "screens/play/hint_thinker.h"
#include "screens/play/opening_line.h"
#include "screens/play/play_hint.h"
#include "screens/play/rules.h"
#include "tests/support/game_env.h"
#include "tests/support/random_play.h"

namespace {

constexpr int MEDIUM_SQUARE = 9, LARGE_SQUARE = 10;

class Thinker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_allegro(); }
  void TearDown() override { EXPECT_EQ(HintThinker::at_work(), 0) << "every thinker ended"; }

  static Grid layout_of(int board) {
    Grid g = make_grid();
    EXPECT_TRUE(load_layout((testenv::game_dir() + "/" + boards[board].layout).c_str(), g));
    return g;
  }
  // A thinker as the play screen makes it, with the board's best line.
  static std::unique_ptr<HintThinker> thinker_of(int board) {
    const Grid opening = layout_of(board);
    auto t = std::make_unique<HintThinker>(opening, Level::Strategy, HINT_STRATEGY_TABLE_BYTES);
    std::string text;
    read_bounded((testenv::game_dir() + "/" + opening_line_path(board)).c_str(), OPENING_LINE_FILE_MAX, text);
    EXPECT_EQ(t->use_opening_line(text, opening), "");
    return t;
  }
  // The board after `jumps` jumps drawn at random from seed `seed`.
  static Grid after_random_jumps(int board, int jumps, unsigned seed) {
    Grid g = layout_of(board);
    testenv::play_random_jumps(g, jumps, seed);
    return g;
  }
};

// The news once `done` holds of it, looked at every millisecond for at most
// `seconds` (none if it never did).
std::optional<HintNews> news_when(HintThinker &t, const std::function<bool(const HintNews &)> &done,
                                  double seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    const std::optional<HintNews> news = t.news();
    if (news && done(*news)) return news;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

// Plays `line` from `g`: the pegs left at its end, -1 unless every jump is
// one and the game is over at its end.
int pegs_after(Grid g, const std::vector<Jump> &line) {
  for (const Jump &j : line) {
    if (!is_jump(g, GRID_SIDE, j)) return -1;
    make_jump(g, GRID_SIDE, j);
  }
  return game_over(g, GRID_SIDE, Level::Strategy) ? count_pegs(g, GRID_SIDE) : -1;
}

// `news` tells a line from `g` proven the best, the thinking over.
void expect_best_line(const std::optional<HintNews> &news, const Grid &g) {
  ASSERT_TRUE(news.has_value());
  EXPECT_EQ(HintThinker::at_work(), 0);
  EXPECT_FALSE(news->looking);
  ASSERT_EQ(news->answer.verdict, Verdict::Jump);
  EXPECT_TRUE(news->answer.proven);
  EXPECT_EQ(pegs_after(g, news->answer.line), news->answer.pegs_at_end);
}

// Every strategy board's opening: its best line, proven, in the news as soon
// as the question is set, with no thinking.
TEST_F(Thinker, OpeningIsAnsweredAtOnceByItsBestLine) {
  for (int board = LAST_PUZZLE_BOARD + 1; board < BOARD_COUNT; ++board) {
    SCOPED_TRACE(boards[board].name);
    const std::unique_ptr<HintThinker> t = thinker_of(board);
    const Grid opening = layout_of(board);
    ASSERT_TRUE(t->ask(opening, {}));
    expect_best_line(t->news(), opening);  // at once
  }
}

// A position of Large Square whose first answer is not its best line: the
// first answer comes with the thinking going on, each new answer while it
// goes on is a better line than the last, and the thinking ends by itself
// with a line proven the best.
TEST_F(Thinker, ThinksOnAndEachNewAnswerIsBetter) {
  const std::unique_ptr<HintThinker> t = thinker_of(LARGE_SQUARE);
  const Grid g = after_random_jumps(LARGE_SQUARE, 30, 705);
  ASSERT_TRUE(t->ask(g, {}));
  std::optional<HintNews> last = news_when(*t, [](const HintNews &) { return true; });
  ASSERT_TRUE(last.has_value());
  ASSERT_EQ(last->answer.verdict, Verdict::Jump);
  ASSERT_TRUE(last->looking) << "not the best line yet";
  const int first = last->answer.pegs_at_end;
  EXPECT_EQ(pegs_after(g, last->answer.line), first);
  int answers = 1;
  while (last->looking) {
    const int version = last->version;
    const std::optional<HintNews> news = news_when(*t, [version](const HintNews &n) { return n.version != version; });
    ASSERT_TRUE(news.has_value());
    EXPECT_GT(news->version, last->version);
    if (news->looking) {
      EXPECT_LT(news->answer.pegs_at_end, last->answer.pegs_at_end) << "a new answer only for a better line";
    }
    EXPECT_EQ(pegs_after(g, news->answer.line), news->answer.pegs_at_end);
    last = news;
    ++answers;
  }
  expect_best_line(last, g);
  EXPECT_GE(answers, 2);
  EXPECT_LE(last->answer.pegs_at_end, first);
}

// A position of Medium Square whose best line takes seconds to prove:
// stop() ends the thinking and keeps the answer; the same question again
// starts from the line found, never worse, and thinks on; forget() drops it
// all.
TEST_F(Thinker, StopKeepsTheAnswerAndAskingAgainGoesOnFromIt) {
  const std::unique_ptr<HintThinker> t = thinker_of(MEDIUM_SQUARE);
  const Grid g = after_random_jumps(MEDIUM_SQUARE, 20, 920100);
  ASSERT_TRUE(t->ask(g, {}));
  const std::optional<HintNews> first = news_when(*t, [](const HintNews &) { return true; });
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(first->looking);
  EXPECT_EQ(HintThinker::at_work(), 1);
  t->stop();
  EXPECT_EQ(HintThinker::at_work(), 0);
  const std::optional<HintNews> stopped = t->news();
  ASSERT_TRUE(stopped.has_value());
  EXPECT_FALSE(stopped->looking);
  EXPECT_LE(stopped->answer.pegs_at_end, first->answer.pegs_at_end);
  EXPECT_EQ(pegs_after(g, stopped->answer.line), stopped->answer.pegs_at_end);

  ASSERT_TRUE(t->ask(g, {}));
  const std::optional<HintNews> again = t->news();
  ASSERT_TRUE(again.has_value()) << "the line found is known at once";
  EXPECT_LE(again->answer.pegs_at_end, stopped->answer.pegs_at_end);
  EXPECT_TRUE(again->looking);
  EXPECT_EQ(HintThinker::at_work(), 1);
  t->forget();
  EXPECT_EQ(HintThinker::at_work(), 0);
  EXPECT_FALSE(t->news().has_value());
}

// A new question stops the thinking about the last: one thinker at work,
// on the new position.
TEST_F(Thinker, ANewQuestionReplacesTheLast) {
  const std::unique_ptr<HintThinker> t = thinker_of(MEDIUM_SQUARE);
  const Grid first = after_random_jumps(MEDIUM_SQUARE, 20, 920100);
  Grid second = first;
  make_jump(second, GRID_SIDE, every_jump(first, GRID_SIDE).front());
  ASSERT_TRUE(t->ask(first, {}));
  ASSERT_TRUE(news_when(*t, [](const HintNews &) { return true; }).has_value());
  ASSERT_TRUE(t->ask(second, {}));
  EXPECT_LE(HintThinker::at_work(), 1);
  const std::optional<HintNews> news = news_when(*t, [](const HintNews &) { return true; });
  ASSERT_TRUE(news.has_value());
  ASSERT_EQ(news->answer.verdict, Verdict::Jump);
  EXPECT_EQ(pegs_after(second, news->answer.line), news->answer.pegs_at_end);
}

}  // namespace
