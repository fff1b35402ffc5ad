// Ranking a result into a board's list: where it takes its place, the list
// with it ranked in, the list's order, and the list as its file holds it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "screens/scores/score_list.h"
#include "tests/support/game_env.h"
#include "tests/support/text_file.h"
#include "tests/support/score_folder.h"

namespace {

using testenv::slurp;
using testenv::spit;

using Row = testenv::ScoreRow;
using Rows = std::vector<Row>;
const auto file_of = testenv::score_file_text;

ScoreEntry entry_of(const Row &r) {
  ScoreEntry e{};
  snprintf(e.player, sizeof e.player, "%s", r.player.c_str());
  e.pegs = r.pegs;
  e.time = r.time;
  return e;
}

ScoreList list_of(const Rows &rows) {
  ScoreList list;
  for (const Row &r : rows) list.entries.push_back(entry_of(r));
  return list;
}

Rows rows_of(const ScoreList &list) {
  Rows rows;
  for (const ScoreEntry &e : list.entries) rows.push_back({e.player, e.pegs, e.time});
  return rows;
}

// n results with pegs p and times first, first + step, ... named P0, P1, ...
Rows results(int n, int first, int step = 10, int p = 1) {
  Rows rows;
  for (int i = 0; i < n; ++i) rows.push_back({"P" + std::to_string(i), p, first + step * i});
  return rows;
}

Rows operator+(Rows a, const Rows &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Entries from..to-1 of a.
Rows slice(const Rows &a, size_t from, size_t to) { return Rows(a.begin() + from, a.begin() + to); }
Rows first(const Rows &a, size_t n) { return slice(a, 0, n); }

Row NEW(int pegs, int time) { return {"NEW", pegs, time}; }

struct RankCase {
  const char *what;
  Rows before;
  Row result;
  int place;  // SCORE_LIST_LENGTH: no place, no name asked
  Rows after;
};

// The lists below: three results, and full ones.
const Rows THREE = results(3, 10);                                  // 10 20 30
const Rows FULL = results(SCORE_LIST_LENGTH, 10);                   // 10 .. 200
const Rows FULL_OF_THREES = results(2, 10, 10, 3) + results(18, 5, 1, 9);  // pegs 3, then 9

const RankCase RANK_CASES[] = {
    // A puzzle's results all have one peg: the time ranks them.
    {"empty list", {}, NEW(1, 50), 0, {NEW(1, 50)}},
    {"faster than the second", THREE, NEW(1, 15), 1, first(THREE, 1) + Rows{NEW(1, 15)} + slice(THREE, 1, 3)},
    {"slower than all, room left: last", THREE, NEW(1, 40), 3, THREE + Rows{NEW(1, 40)}},
    {"full list, faster than the second: the last drops out", FULL, NEW(1, 15), 1,
     first(FULL, 1) + Rows{NEW(1, 15)} + slice(FULL, 1, 19)},
    {"full list, faster only than the last", FULL, NEW(1, 195), 19, first(FULL, 19) + Rows{NEW(1, 195)}},
    {"full list, as fast as the last: no place", FULL, NEW(1, 200), SCORE_LIST_LENGTH, FULL},
    {"full list, slower than all: no place", FULL, NEW(1, 250), SCORE_LIST_LENGTH, FULL},
    {"tie: directly below the equal ones", {{"A", 1, 10}, {"B", 1, 20}, {"C", 1, 20}, {"D", 1, 30}}, NEW(1, 20), 3,
     {{"A", 1, 10}, {"B", 1, 20}, {"C", 1, 20}, NEW(1, 20), {"D", 1, 30}}},
    {"0 seconds: the first place", THREE, NEW(1, 0), 0, Rows{NEW(1, 0)} + THREE},
    {"0 seconds in a full list: the last drops all the same", FULL, NEW(1, 0), 0, Rows{NEW(1, 0)} + first(FULL, 19)},
    // A strategy board's results: the pegs left, then the time.
    {"fewer pegs than all, room left: last, until sorted", {{"A", 3, 10}, {"B", 5, 20}}, NEW(2, 99), 2,
     {{"A", 3, 10}, {"B", 5, 20}, NEW(2, 99)}},
    {"a pegs value between others", {{"A", 2, 50}, {"B", 6, 10}}, NEW(4, 999), 2,
     {{"A", 2, 50}, {"B", 6, 10}, NEW(4, 999)}},
    {"same pegs: before the first slower one", {{"A", 3, 10}, {"B", 5, 20}, {"C", 5, 40}}, NEW(5, 30), 2,
     {{"A", 3, 10}, {"B", 5, 20}, NEW(5, 30), {"C", 5, 40}}},
    {"same pegs, none slower, room left", {{"A", 3, 10}}, NEW(3, 20), 1, {{"A", 3, 10}, NEW(3, 20)}},
    {"full, all with more pegs: stays out", results(20, 5, 1, 9), NEW(2, 1), SCORE_LIST_LENGTH,
     results(20, 5, 1, 9)},
    {"full, same pegs slower: the last of the whole list drops", FULL_OF_THREES, NEW(3, 15), 1,
     first(FULL_OF_THREES, 1) + Rows{NEW(3, 15)} + slice(FULL_OF_THREES, 1, 19)},
    // A list read from a hand-edited file: pegs 0 where the pegs were no number.
    {"a filled entry is never overwritten", {{"EDITED", 0, 50}}, NEW(1, 30), 1, {{"EDITED", 0, 50}, NEW(1, 30)}},
};

}  // namespace

TEST(Ranking, PlaceForAResult) {
  for (const RankCase &c : RANK_CASES) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(place_for(list_of(c.before), entry_of(c.result)), c.place);
  }
}

TEST(Ranking, ResultRankedIntoTheList) {
  for (const RankCase &c : RANK_CASES) {
    SCOPED_TRACE(c.what);
    const ScoreList before = list_of(c.before);
    const ScoreList after = ranked_in(before, entry_of(c.result));
    EXPECT_EQ(rows_of(after), c.after);
    EXPECT_LE(after.entries.size(), size_t(SCORE_LIST_LENGTH));
    EXPECT_EQ(rows_of(before), c.before) << "the list given is a value: it stays as it was";
  }
}

struct SortCase {
  const char *what;
  Rows before, after;
};

TEST(Ranking, SortedByPegsThenTimeStableWithEmptyEntriesLast) {
  const SortCase cases[] = {
      {"pegs first, then time, equal ones in their order",
       {{"X", 5, 10}, {"Y", 3, 40}, {"Z", 3, 20}, {"W", 3, 40}, {"V", 5, 10}},
       {{"Z", 3, 20}, {"Y", 3, 40}, {"W", 3, 40}, {"X", 5, 10}, {"V", 5, 10}}},
      {"a fewer-pegs result ranked in last goes first",
       {{"A", 3, 10}, {"B", 5, 20}, NEW(2, 99)},
       {NEW(2, 99), {"A", 3, 10}, {"B", 5, 20}}},
      {"empty entries (time 0) last, in their order, whatever their pegs",
       {{"", 0, 0}, {"B", 1, 20}, {"ZERO", 1, 0}, {"A", 1, 10}},
       {{"A", 1, 10}, {"B", 1, 20}, {"", 0, 0}, {"ZERO", 1, 0}}},
      {"pegs 0 of a hand-edited line come first", {NEW(1, 30), {"EDITED", 0, 50}}, {{"EDITED", 0, 50}, NEW(1, 30)}},
  };
  for (const SortCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rows_of(sorted(list_of(c.before))), c.after);
  }
}

// ---------------------------------------------------------------------------
// The list as its file holds it.

namespace {

class ScoreListFile : public ::testing::Test {
 protected:
  void SetUp() override { testenv::enter_fresh_folder(); }
};

struct FileCase {
  const char *what;
  int board;
  std::string before;  // the file
  Row result;
  std::string written;  // after the result is ranked in, the list sorted and written
};

}  // namespace

// Read, ranked, sorted and written back, as a result is saved.
TEST_F(ScoreListFile, ResultRankedIntoTheListOnDisk) {
  const FileCase cases[] = {
      {"a board played for the first time", 0, "", NEW(1, 50), file_of({NEW(1, 50)})},
      {"lines without a time leave no gap", 9, "A\t1\t10\n\nGONE\t1\t0\nB\t1\t20\nC\t1\t30\n", NEW(1, 15),
       file_of({{"A", 1, 10}, NEW(1, 15), {"B", 1, 20}, {"C", 1, 30}})},
      {"0 seconds: a place, but no line", 0, file_of(THREE), NEW(1, 0), file_of(THREE)},
      {"0 seconds in a full list: the last drops all the same", 0, file_of(FULL), NEW(1, 0),
       file_of(first(FULL, 19))},
      {"a hand-edited pegs field is kept as the 0 it was read as", 0, "EDITED\tx\t50\n", NEW(1, 30),
       "EDITED\t0\t50\nNEW\t1\t30\n"},
      {"fewer pegs on a strategy board: first", 8, file_of({{"A", 3, 10}, {"B", 5, 20}}), NEW(2, 99),
       file_of({NEW(2, 99), {"A", 3, 10}, {"B", 5, 20}})},
      {"a list out of order is written sorted", 4, "C\t1\t30\nA\t1\t10\nB\t1\t20\r\n", NEW(1, 25),
       file_of({{"A", 1, 10}, {"B", 1, 20}, NEW(1, 25), {"C", 1, 30}})},
  };
  for (const FileCase &c : cases) {
    SCOPED_TRACE(c.what);
    const char *path = boards[c.board].scorefile;
    if (c.before.empty()) unlink(path); else spit(path, c.before);
    const ScoreList list = read_score_list(testenv::list_path(c.board));
    EXPECT_FALSE(list.unreadable);
    EXPECT_EQ(write_score_list(testenv::list_path(c.board), sorted(ranked_in(list, entry_of(c.result)))), WriteFault::None);
    EXPECT_EQ(slurp(path), c.written);
  }
}

// A board played for the first time gets an empty file when its list is
// read; a list read only in part is never written back.
TEST_F(ScoreListFile, MissingListCreatedEmptyAndAPartlyReadListNeverWritten) {
  const char *path = boards[3].scorefile;
  unlink(path);
  EXPECT_TRUE(read_score_list(testenv::list_path(3)).entries.empty());
  EXPECT_EQ(slurp(path), "");
  EXPECT_EQ(access(path, F_OK), 0);

  ScoreList partly = list_of(THREE);
  partly.unreadable = true;
  spit(path, "OLD\t1\t5\n");
  EXPECT_EQ(write_score_list(testenv::list_path(3), ranked_in(partly, entry_of(NEW(1, 1)))), WriteFault::Failed);
  EXPECT_EQ(slurp(path), "OLD\t1\t5\n");
}
