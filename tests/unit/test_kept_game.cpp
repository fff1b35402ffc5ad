// The unfinished game's file: written and read back whole, and every file
// that cannot be played on (damaged, a link, too long, made for another
// layout) set aside with its reason while the board opens afresh.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "desktop/file_writes.h"
#include "screens/play/board.h"
#include "screens/play/kept_game.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_file.h"

namespace {

// The same board number is used for writing and reading; a file naming another board is damaged.
constexpr int BOARD = 3;

// Row 7: peg, peg, hole, peg, hole.
Grid opening_grid() {
  Grid g = make_grid();
  const char *row = "xxoxo";
  // Row 7, columns 7 to 11, get x x o x o; every other cell keeps what make_grid gave.
  for (int i = 0; row[i]; ++i) cell(g, 7, 7 + i) = row[i] == 'x' ? PEG : HOLE;
  return g;
}

// The opening, its first peg picked and jumped: one jump in the history.
KeptGame one_jump_in() {
  const Grid opening = opening_grid();
  KeptGame game;
  Grid before = opening;
  // The history keeps the position before the jump, with the picked peg marked as selected.
  cell(before, 7, 7) = SELECTED_PEG;
  game.history.push_back(Position{before, Selection{1, 7, 7}});
  Grid after = before;
  // The peg jumps from column 7 over 8 to 9, so row 7 becomes o o x x o and the selection follows
  // it to column 9.
  make_jump(after, GRID_SIDE, Jump{7, 7, 7, 9});
  game.now = Position{after, Selection{1, 7, 9}};
  // Values other than zero and false, so a read that dropped them would fail same().
  game.seconds = 95;
  game.hinted = true;
  return game;
}

// Games are compared field by field: the clock, the hint flag, the history length, then each
// position's grid and selection, the position now last.
bool same(const KeptGame &a, const KeptGame &b) {
  if (a.seconds != b.seconds || a.hinted != b.hinted || a.history.size() != b.history.size()) return false;
  auto same_position = [](const Position &p, const Position &q) {
    return p.grid == q.grid && p.selection.flag == q.selection.flag && p.selection.row == q.selection.row &&
           p.selection.col == q.selection.col;
  };
  for (size_t i = 0; i < a.history.size(); ++i)
    if (!same_position(a.history[i], b.history[i])) return false;
  return same_position(a.now, b.now);
}

TEST(KeptGame, WrittenAndReadBackWhole) {
  const KeptGame game = one_jump_in();
  std::string why;
  const std::optional<KeptGame> back =
      parse_kept_game(kept_game_text(BOARD, opening_grid(), game), BOARD, opening_grid(), why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_TRUE(same(*back, game));
}

// A line of the file replaced or added, and what the reader makes of it.
struct Damage {
  const char *what;
  std::string (*change)(const std::string &text);
  const char *why;
};

// Everything from the first match of starting up to its line's newline is swapped for by. The text
// is returned unchanged when there is no match.
std::string replace_line(const std::string &text, const std::string &starting, const std::string &by) {
  const size_t at = text.find(starting);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + by + text.substr(text.find('\n', at));
}

TEST(KeptGame, WhatCannotBePlayedOnIsNotTakenUp) {
  const Damage cases[] = {
      {"empty", [](const std::string &) { return std::string(); }, "it is damaged"},
      {"another first line", [](const std::string &t) { return "hoplar kept game 2" + t.substr(t.find('\n')); },
       "it is damaged"},
      {"another board's", [](const std::string &t) { return replace_line(t, "board ", "board 4"); }, "it is damaged"},
      {"a clock past ten hours", [](const std::string &t) { return replace_line(t, "seconds ", "seconds 36000"); },
       "it is damaged"},
      {"a clock that is no number", [](const std::string &t) { return replace_line(t, "seconds ", "seconds soon"); },
       "it is damaged"},
      {"hinted neither yes nor no", [](const std::string &t) { return replace_line(t, "hinted ", "hinted maybe"); },
       "it is damaged"},
      {"cut short", [](const std::string &t) { return t.substr(0, t.size() / 2); }, "it is damaged"},
      {"no position now", [](const std::string &t) { return t.substr(0, t.find("now ")); }, "it is damaged"},
      {"something after the position now", [](const std::string &t) { return t + "seconds 5\n"; }, "it is damaged"},
      {"an unknown line", [](const std::string &t) { return replace_line(t, "hinted ", "colour red"); }, "it is damaged"},
      {"a cell sign it does not know",
       [](const std::string &t) {
         std::string s = t;
         // The offsets read the grid after "now " as rows of 15 cells, so 4 + 7 * 15 + 7 is row 7,
         // column 7, which holds a hole after the jump.
         s[s.find("now ") + 4 + 7 * 15 + 7] = '#';
         return s;
       },
       "it is damaged"},
      {"a peg off the board",
       [](const std::string &t) {
         std::string s = t;
         // Row 0, column 0 of the position now, made a peg.
         s[s.find("now ") + 4] = 'x';
         return s;
       },
       "it is damaged"},
      {"the selection elsewhere than its peg",
       [](const std::string &t) {
         std::string s = t;
         const size_t end = s.find('\n', s.find("now "));
         // The last space-separated field of the "now" line becomes 10, a column where no selected
         // peg stands.
         s.replace(s.rfind(' ', end - 1), end - s.rfind(' ', end - 1), " 10");
         return s;
       },
       "it is damaged"},
      {"a peg more than the jumps leave",
       [](const std::string &t) {
         std::string s = t;
         // Putting the jumped peg back leaves one peg more than one jump from the opening allows.
         s[s.find("now ") + 4 + 7 * 15 + 8] = 'x';  // the jumped peg back
         return s;
       },
       "it is damaged"},
      {"another layout",
       [](const std::string &t) {
         std::string s = t;
         // Row 7, column 12 of the opening, one past the five cells opening_grid sets. Only this
         // case gives the layout reason rather than damage.
         s[s.find("opening ") + 8 + 7 * 15 + 12] = 'o';  // a hole the board does not have
         return s;
       },
       "the board's layout has changed since"},
  };
  const std::string good = kept_game_text(BOARD, opening_grid(), one_jump_in());
  for (const Damage &c : cases) {
    std::string why;
    // Each case must give no game and exactly the expected reason.
    EXPECT_FALSE(parse_kept_game(c.change(good), BOARD, opening_grid(), why).has_value()) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
  }
}

// The player's kept games on disk: kept, taken up (from the disk, or from
// a write still on its way), dropped; a file that cannot be played on set
// aside beside it, the board opening afresh.
class KeptGamesOnDisk : public ::testing::Test {
 protected:
  testenv::TempFolder folder_{"kept"};
  FileWrites writes_;
  // Members are built in declaration order, so the folder and writes_ exist before kept_ is made
  // from them.
  KeptGames kept_{folder_.path() + "/state/hoplar", folder_.path(), writes_};
};

TEST_F(KeptGamesOnDisk, KeptTakenUpAndDropped) {
  EXPECT_FALSE(kept_.take_up(BOARD, opening_grid()).has_value()) << "nothing kept yet";
  kept_.keep(BOARD, opening_grid(), one_jump_in());
  std::optional<KeptGame> back = kept_.take_up(BOARD, opening_grid());
  // take_up finds the game even while its write is still queued.
  ASSERT_TRUE(back.has_value()) << "taken up, written or still on its way";
  EXPECT_TRUE(same(*back, one_jump_in()));
  // settle waits out the queued writes, and after that the file holds exactly the kept text.
  writes_.settle();
  EXPECT_EQ(testenv::slurp(kept_.path(BOARD)), kept_game_text(BOARD, opening_grid(), one_jump_in()));
  struct stat st;
  ASSERT_EQ(stat((folder_.path() + "/state/hoplar").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the state folder is the player's own";
  kept_.drop(BOARD);
  // drop hides the game at once, before any write reaches the disk.
  EXPECT_FALSE(kept_.take_up(BOARD, opening_grid()).has_value()) << "dropped, even before the disk had it";
  writes_.settle();
  EXPECT_NE(access(kept_.path(BOARD).c_str(), F_OK), 0);
}

TEST_F(KeptGamesOnDisk, WhatCannotBePlayedOnIsSetAside) {
  struct Hostile {
    const char *what;
    std::function<void(const std::string &path)> make;
  };
  const std::string good = kept_game_text(BOARD, opening_grid(), one_jump_in());
  const Hostile cases[] = {
      {"damaged", [](const std::string &p) { testenv::spit(p, "hoplar kept game 1\nboard three\n"); }},
      {"a link", [&](const std::string &p) {
         testenv::spit(p + ".target", good);
         // The link leads to a good text and is still set aside.
         ASSERT_EQ(symlink((p + ".target").c_str(), p.c_str()), 0);
       }},
      {"too long", [&](const std::string &p) { testenv::spit(p, good + std::string(KEPT_GAME_MAX_BYTES, '\n')); }},
      {"a folder", [](const std::string &p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
      {"another layout", [&](const std::string &p) {
         Grid other = opening_grid();
         // The text is written against an opening with a hole at row 7, column 12, unlike the
         // opening passed to take_up.
         cell(other, 7, 12) = HOLE;
         testenv::spit(p, kept_game_text(BOARD, other, one_jump_in()));
       }},
  };
  for (const Hostile &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = kept_.path(BOARD), aside = path + ".set-aside";
    // Each case starts from a fresh state folder, so no earlier case's file or set-aside copy is
    // left.
    testenv::remove_tree(folder_.path() + "/state");
    ASSERT_EQ(system(("mkdir -p " + folder_.path() + "/state/hoplar").c_str()), 0);
    c.make(path);
    EXPECT_FALSE(kept_.take_up(BOARD, opening_grid()).has_value()) << "the board opens afresh";
    writes_.settle();
    struct stat st;
    // lstat looks at the link itself rather than its target, so a link left in place would count
    // as still there.
    EXPECT_NE(lstat(path.c_str(), &st), 0) << "moved out of the way";
    EXPECT_EQ(lstat(aside.c_str(), &st), 0) << "kept aside for the player to look at";
    // Once set aside, a second take_up finds nothing either.
    EXPECT_FALSE(kept_.take_up(BOARD, opening_grid()).has_value());
  }
}

// Writes of one file keep their order and the last one wins; the frames
// never wait for them.
TEST_F(KeptGamesOnDisk, TheLastWriteWins) {
  const std::string path = folder_.path() + "/many.txt";
  // Fifty writes, a removal and one more write are queued for one path; only the last is still
  // pending for it.
  for (int i = 0; i < 50; ++i) writes_.write(path, std::to_string(i));
  writes_.remove(path);
  writes_.write(path, "last");
  EXPECT_EQ(writes_.pending(path), std::optional<std::optional<std::string>>(std::string("last")));
  writes_.settle();
  EXPECT_EQ(testenv::slurp(path), "last");
  // The outer optional is empty once nothing waits for the path.
  EXPECT_FALSE(writes_.pending(path).has_value()) << "nothing waits once written";
}

}  // namespace
