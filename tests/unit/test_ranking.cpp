// Ranking a result into a board's list: the slot rules, the insertion and the
// sort, run on real score files as the ranking runs them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screens/scores/scores.h"
#include "assets/catalogue.h"
#include "tests/support/game_env.h"
#include "tests/support/text_file.h"

namespace {

using testenv::slurp;
using testenv::spit;

using Row = testenv::ScoreRow;
const auto file_of = testenv::score_file_text;

// n results with pegs p and times first, first + step, ... named P0, P1, ...
std::vector<Row> list(int n, int first, int step = 10, int p = 1) {
  std::vector<Row> rows;
  for (int i = 0; i < n; ++i) rows.push_back({"P" + std::to_string(i), p, first + step * i});
  return rows;
}

std::vector<Row> operator+(std::vector<Row> a, const std::vector<Row> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Entries from..to-1 of a.
std::vector<Row> slice(const std::vector<Row> &a, size_t from, size_t to) {
  return std::vector<Row>(a.begin() + from, a.begin() + to);
}
std::vector<Row> first(const std::vector<Row> &a, size_t n) { return slice(a, 0, n); }

void put(int i, const char *who, int pegs, int time) {
  show1[i] = ScoreEntry{};
  snprintf(show1[i].player, sizeof show1[i].player, "%s", who);
  show1[i].pegs = pegs;
  show1[i].time = time;
}

class Ranking : public ::testing::Test {
 protected:
  void SetUp() override { testenv::enter_fresh_folder(); }
};

Row NEW(int pegs, int time) { return {"NEW", pegs, time}; }

struct RankCase {
  const char *what;
  int board;
  std::vector<Row> before;
  int pegs, time;
  int slot;  // an: no slot, no name asked
  std::vector<Row> written;
};

}  // namespace

// The steps of a ranking between the name entry's answer and the results.
TEST_F(Ranking, OutcomesOnPuzzleAndStrategyBoards) {
  const std::vector<Row> three = list(3, 10);  // 10 20 30
  const std::vector<Row> full = list(20, 10);  // 10 .. 200
  const std::vector<Row> full_p3 = list(2, 10, 10, 3) + list(18, 5, 1, 9);
  const RankCase cases[] = {
      // puzzle board 0: every pegs value is 1
      {"empty list", 0, {}, 1, 50, 0, {NEW(1, 50)}},
      {"faster than the second", 0, three, 1, 15, 1, first(three, 1) + std::vector<Row>{NEW(1, 15)} + slice(three, 1, 3)},
      {"slower than all, room left", 0, three, 1, 40, 3, three + std::vector<Row>{NEW(1, 40)}},
      {"full list, faster than the second", 0, full, 1, 15, 1,
       first(full, 1) + std::vector<Row>{NEW(1, 15)} + slice(full, 1, 19)},
      {"full list, faster only than the last", 0, full, 1, 195, 19, first(full, 19) + std::vector<Row>{NEW(1, 195)}},
      {"full list, as fast as the last", 0, full, 1, 200, SCORE_LIST_LENGTH, full},
      {"full list, slower than all", 0, full, 1, 250, SCORE_LIST_LENGTH, full},
      {"tie: directly below the equal ones", 0, {{"A", 1, 10}, {"B", 1, 20}, {"C", 1, 20}, {"D", 1, 30}}, 1, 20, 3,
       {{"A", 1, 10}, {"B", 1, 20}, {"C", 1, 20}, NEW(1, 20), {"D", 1, 30}}},
      {"0 seconds: slot 0 but no line", 0, three, 1, 0, 0, three},
      {"0 seconds in a full list: the last drops all the same", 0, full, 1, 0, 0, first(full, 19)},
      // strategy board 8: pegs left, then time
      {"fewer pegs than all, room left: first", 8, {{"A", 3, 10}, {"B", 5, 20}}, 2, 99, 2,
       {NEW(2, 99), {"A", 3, 10}, {"B", 5, 20}}},
      {"new pegs value between others", 8, {{"A", 2, 50}, {"B", 6, 10}}, 4, 999, 2,
       {{"A", 2, 50}, NEW(4, 999), {"B", 6, 10}}},
      {"same pegs, slower one replaced", 8, {{"A", 3, 10}, {"B", 5, 20}, {"C", 5, 40}}, 5, 30, 2,
       {{"A", 3, 10}, {"B", 5, 20}, NEW(5, 30), {"C", 5, 40}}},
      {"same pegs, none slower, room left", 8, {{"A", 3, 10}}, 3, 20, 1, {{"A", 3, 10}, NEW(3, 20)}},
      {"full, all with more pegs: stays out", 8, list(20, 5, 1, 9), 2, 1, SCORE_LIST_LENGTH, list(20, 5, 1, 9)},
      {"full, same pegs slower: last of the whole list drops", 8, full_p3, 3, 15, 1,
       first(full_p3, 1) + std::vector<Row>{NEW(3, 15)} + slice(full_p3, 1, 19)},
  };
  for (const RankCase &c : cases) {
    SCOPED_TRACE(c.what);
    const char *path = boards[c.board].scorefile;
    spit(path, file_of(c.before));
    fileread(c.board);
    insert1 = ScoreEntry{};
    insert1.pegs = c.pegs;
    insert1.time = c.time;
    EXPECT_EQ(check_time(), c.slot);
    if (c.slot < SCORE_LIST_LENGTH) {
      snprintf(insert1.player, sizeof insert1.player, "NEW");
      EXPECT_EQ(insertvalue(), c.slot);
    }
    decending();
    filewrite(c.board);
    EXPECT_EQ(slurp(path), file_of(c.written));
  }
}

TEST_F(Ranking, SortIsStableWithEmptyEntriesLast) {
  spit(boards[9].scorefile, file_of({{"X", 5, 10}, {"Y", 3, 40}, {"Z", 3, 20}, {"W", 3, 40}, {"V", 5, 10}}));
  fileread(9);
  decending();
  filewrite(9);
  EXPECT_EQ(slurp(boards[9].scorefile),
            file_of({{"Z", 3, 20}, {"Y", 3, 40}, {"W", 3, 40}, {"X", 5, 10}, {"V", 5, 10}}));

  for (int i = 0; i < SCORE_LIST_LENGTH; ++i) show1[i] = ScoreEntry{};
  put(0, "", 0, 0);
  put(1, "B", 1, 20);
  put(3, "A", 1, 10);
  put(4, "ZERO", 1, 0);
  decending();
  EXPECT_STREQ(show1[0].player, "A");
  EXPECT_STREQ(show1[1].player, "B");
  for (int i = 2; i < SCORE_LIST_LENGTH; ++i) EXPECT_EQ(show1[i].time, 0) << i;
}

// The shift moves only filled entries: an empty predecessor is not copied.
TEST_F(Ranking, InsertShiftSkipsEmptyPredecessors) {
  for (int i = 0; i < SCORE_LIST_LENGTH; ++i) show1[i] = ScoreEntry{};
  put(0, "A", 1, 10);
  put(2, "B", 1, 20);
  put(3, "C", 1, 30);
  insert1 = ScoreEntry{"NEW", 1, 15};
  ASSERT_EQ(check_time(), 2);
  EXPECT_EQ(insertvalue(), 2);
  const char *expect[] = {"A", "", "NEW", "B", "C", ""};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(show1[i].player, expect[i]) << i;
}

// A hand-edited entry with pegs 0 is never overwritten while the list has room.
TEST_F(Ranking, InsertNeverOverwritesAFilledEntry) {
  spit(boards[0].scorefile, "EDITED\tx\t50\n");
  fileread(0);
  insert1 = ScoreEntry{"NEW", 1, 30};
  ASSERT_EQ(check_time(), 1);
  EXPECT_EQ(insertvalue(), 1);
  decending();
  filewrite(0);
  EXPECT_EQ(slurp(boards[0].scorefile), "EDITED\t0\t50\nNEW\t1\t30\n");
}
