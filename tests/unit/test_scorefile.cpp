// Score files: the line reader on its own, then fileread/filewrite on disk,
// including hand-edited and hostile files, writes that fail midway, the file
// systems players have, and two windows writing one list.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "screens/scores/saving.h"
#include "screens/scores/score_list.h"
#include "tests/support/game_env.h"
#include "tests/support/lock_patience.h"
#include "tests/support/strange_lists.h"
#include "tests/support/text_file.h"
#include "tests/support/score_folder.h"

namespace {

using testenv::slurp;
using testenv::spit;

using Row = testenv::ScoreRow;

// Board 0's list the way these tests look at it: read into a table of
// SCORE_LIST_LENGTH entries (empty ones after the results), edited there,
// and written back whole.
ScoreEntry show1[SCORE_LIST_LENGTH];
bool show1_unreadable = false;

bool fileread(int board) {
  const ScoreList list = read_score_list(testenv::list_path(board));
  for (ScoreEntry &e : show1) e = ScoreEntry{};
  std::copy(list.entries.begin(), list.entries.end(), show1);
  show1_unreadable = list.unreadable;
  return !list.unreadable;
}

WriteFault filewrite(int board) {
  ScoreList list;
  list.entries.assign(std::begin(show1), std::end(show1));
  list.unreadable = show1_unreadable;
  return write_score_list(testenv::list_path(board), list);
}

// The result the next save ranks, and the saver at work on it.
ScoreEntry insert1;
std::unique_ptr<ResultSaver> saver;

// The saver's state once it is no longer writing: its outcome, or Waiting
// for a lock (a saver works on its own thread).
Saving saving_step() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * SAVING_RETRY_MS));
  while (saver->state() == Saving::Writing && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return saver->state();
}

// Its outcome: waits while it writes or waits for a lock.
Saving saving_outcome() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (saving_under_way(saver->state()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return saver->state();
}

// Starts saving insert1 (or just sorting) into the list at `path`.
Saving begin_saving(const std::string &path, bool with_result) {
  saver.reset();
  saver = std::make_unique<ResultSaver>(path, with_result ? std::optional<ScoreEntry>(insert1) : std::nullopt);
  return saving_step();
}

std::vector<std::string> saving_message() { return saver->message(); }

// Ranks insert1 (or nothing) into the board's list under its lock, with
// the results kept aside for it, the way a save does but without keeping
// insert1 aside first: false only when the lock could not be had within
// the patience (an unreadable or read-only list is left as it is).
bool sort_and_store(int board, bool with_result) {
  const std::string path = testenv::list_path(board);
  const ListLock lock(path.c_str());
  if (!lock.held() && lock.holder() != LockHolder::NoLockHere) return false;
  ScoreList list = read_score_list(testenv::list_path(board));
  std::vector<std::string> taken;
  for (const PendingResult &p : pending_results(path.c_str())) {
    list = ranked_in(list, p.result);
    taken.push_back(p.file);
  }
  if (with_result) list = ranked_in(list, insert1);
  write_score_list(testenv::list_path(board), sorted(list), taken);
  return true;
}

bool sort_now(int board) { return sort_list_now(testenv::list_path(board)); }

// Every line of `bytes` through read_score_line.
std::vector<Row> read_lines(const std::string &bytes) {
  std::vector<Row> rows;
  FILE *in = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "r");
  if (!in) return rows;  // empty input
  ScoreEntry e;
  while (read_score_line(in, e)) rows.push_back({e.player, e.pegs, e.time});
  fclose(in);
  return rows;
}

bool file_exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> folder(const std::string &dir) {
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Row> table() {
  std::vector<Row> rows;
  for (const ScoreEntry &e : show1) rows.push_back({e.player, e.pegs, e.time});
  return rows;
}

std::vector<Row> filled_rows() {
  std::vector<Row> rows;
  for (const ScoreEntry &e : show1)
    if (e.time != 0) rows.push_back({e.player, e.pegs, e.time});
  return rows;
}

std::string lines(int n, int first_time = 1) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "P" + std::to_string(i) + "\t1\t" + std::to_string(first_time + i) + "\n";
  return s;
}

const char *const kFile0 = "txtfiles/hoplar0.txt";

}  // namespace

// ---------------------------------------------------------------------------
// The line reader.

struct LineCase {
  const char *what;
  std::string bytes;
  std::vector<Row> rows;
};

TEST(ScoreLineReader, ReadsWhatTheWriterWritesAndSurvivesHandEdits) {
  const std::string long_name(25, 'N');
  const LineCase cases[] = {
      {"two lines", "ACE\t1\t83\nRED FOX\t1\t140\n", {{"ACE", 1, 83}, {"RED FOX", 1, 140}}},
      {"CR LF line ends", "ACE\t1\t83\r\nRED FOX\t1\t140\r\n", {{"ACE", 1, 83}, {"RED FOX", 1, 140}}},
      {"last line without a line end", "ACE\t1\t83\nBOB\t2\t9", {{"ACE", 1, 83}, {"BOB", 2, 9}}},
      {"last line ends in a lone CR", "BOB\t2\t9\r", {{"BOB", 2, 9}}},
      {"leading space and empty name", " LEAD\t1\t5\n\t3\t7\n", {{" LEAD", 1, 5}, {"", 3, 7}}},
      {"negative numbers and a plus sign", "A\t-3\t+7\n", {{"A", -3, 7}}},
      {"name of 25 characters cut to 19", long_name + "\t1\t5\nB\t1\t6\n",
       {{std::string(19, 'N'), 1, 5}, {"B", 1, 6}}},
      {"no tab", "NOTAB AT ALL\nB\t1\t6\n", {{"NOTAB AT ALL", 0, 0}, {"B", 1, 6}}},
      {"one tab only", "A\t4\nB\t1\t6\n", {{"A", 4, 0}, {"B", 1, 6}}},
      {"non-numeric pegs, time kept", "A\tx\t50\n", {{"A", 0, 50}}},
      {"numbers with trailing junk", "A\t1x\t5 5\n", {{"A", 0, 0}}},
      {"empty numbers", "A\t\t\n", {{"A", 0, 0}}},
      {"number beyond int", "A\t1\t2147483648\nB\t1\t-2147483648\n", {{"A", 1, 0}, {"B", 1, -2147483647 - 1}}},
      {"a number of 40 digits", "A\t1\t" + std::string(40, '1') + "\n", {{"A", 1, 0}}},
      {"spaces around numbers", "A\t 2 \t 30 \n", {{"A", 2, 30}}},
      {"blank lines are lines", "\nA\t1\t5\n\r\n", {{"", 0, 0}, {"A", 1, 5}, {"", 0, 0}}},
      {"NUL in name dropped, in number unreadable", std::string("A\0B\t1\t5\nC\t1\0\t6\n", 15),
       {{"AB", 1, 5}, {"C", 0, 6}}},
      {"extra fields ignored", "A\t1\t5\textra\tmore\nB\t1\t6\n", {{"A", 1, 5}, {"B", 1, 6}}},
      {"CR inside a name is kept", "A\rB\t1\t5\n", {{"A\rB", 1, 5}}},
      {"empty file", "", {}},
  };
  for (const LineCase &c : cases) EXPECT_EQ(read_lines(c.bytes), c.rows) << c.what;
}

// A hostile line never writes outside the entry being filled, and the line
// after it is read as usual.
TEST(ScoreLineReader, HostileLinesStayInsideTheEntry) {
  std::mt19937 rng(7);
  std::string garbage(64 * 1024, '\0');
  for (char &ch : garbage) ch = static_cast<char>(rng());
  const std::string megabyte_name(1 << 20, 'x');
  const std::string megabyte_number = "A\t1\t" + std::string(1 << 20, '9');
  const std::string inputs[] = {megabyte_name + "\nNEXT\t1\t5\n", megabyte_number + "\nNEXT\t1\t5\n",
                                megabyte_name + "\t1\t2\nNEXT\t1\t5\n", garbage + "\nNEXT\t1\t5\n"};
  for (const std::string &bytes : inputs) {
    struct {
      unsigned char before[64];
      ScoreEntry e;
      unsigned char after[64];
    } guarded;
    std::memset(&guarded, 0xA5, sizeof guarded);
    FILE *in = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "r");
    ASSERT_NE(in, nullptr);
    int read = 0;
    Row last{};
    while (read_score_line(in, guarded.e)) {
      ++read;
      ASSERT_LT(strnlen(guarded.e.player, sizeof guarded.e.player), sizeof guarded.e.player);
      last = {guarded.e.player, guarded.e.pegs, guarded.e.time};
    }
    fclose(in);
    for (unsigned char c : guarded.before) ASSERT_EQ(c, 0xA5);
    for (unsigned char c : guarded.after) ASSERT_EQ(c, 0xA5);
    EXPECT_EQ(last, (Row{"NEXT", 1, 5}));
    EXPECT_GE(read, 2);
  }
}

// ---------------------------------------------------------------------------
// fileread and filewrite on disk.

class ScoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testenv::enter_fresh_folder();
    file_rename = std::rename;
  }
  void TearDown() override {
    saver.reset();
    file_rename = std::rename;
  }
  std::string dir_;
};

TEST_F(ScoreFiles, MissingFileIsCreatedEmpty) {
  for (ScoreEntry &e : show1) e = {"OLD", 1, 9};  // left over from another board
  fileread(0);
  EXPECT_TRUE(file_exists(kFile0));
  EXPECT_EQ(slurp(kFile0), "");
  EXPECT_EQ(table(), std::vector<Row>(SCORE_LIST_LENGTH, Row{"", 0, 0}));
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), "");
}

TEST_F(ScoreFiles, WrittenFileReadsBackLineForLine) {
  const std::string file = "ACE\t1\t83\nRED FOX\t1\t140\n LEAD\t1\t141\n\t1\t150\n";
  spit(kFile0, file);
  fileread(0);
  EXPECT_EQ(filled_rows(), (std::vector<Row>{{"ACE", 1, 83}, {"RED FOX", 1, 140}, {" LEAD", 1, 141}, {"", 1, 150}}));
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), file);
}

TEST_F(ScoreFiles, CrLfAndMissingLastLineEndAreWrittenBackPlain) {
  spit(kFile0, "ACE\t1\t83\r\nBOB\t1\t99");
  fileread(0);
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), "ACE\t1\t83\nBOB\t1\t99\n");
}

TEST_F(ScoreFiles, EmptyEntriesLeaveNoLine) {
  spit(kFile0, "");
  fileread(0);
  show1[0] = {"A", 1, 10};
  show1[1] = {"ZERO", 1, 0};  // time 0: empty, whatever its pegs
  show1[5] = {"B", 1, 20};
  show1[19] = {"C", 1, 30};
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), "A\t1\t10\nB\t1\t20\nC\t1\t30\n");
}

TEST_F(ScoreFiles, OnlyTheFirstTwentyLinesCount) {
  spit(kFile0, lines(25));
  fileread(0);
  ASSERT_EQ(filled_rows().size(), 20u);
  EXPECT_EQ(filled_rows().back(), (Row{"P19", 1, 20}));
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), lines(20));
}

// A blank or unreadable line is one of the twenty lines but holds no result:
// the results around it stand together from index 0.
TEST_F(ScoreFiles, BlankAndUnreadableLinesCountButFillNothing) {
  spit(kFile0, "A\t1\t5\n\nNO TAB\n" + lines(18, 100));
  fileread(0);
  std::vector<Row> expected{{"A", 1, 5}};
  for (int i = 0; i < 17; ++i) expected.push_back({"P" + std::to_string(i), 1, 100 + i});
  EXPECT_EQ(filled_rows(), expected);
  for (int i = 0; i < 18; ++i) EXPECT_NE(show1[i].time, 0) << i;  // no gaps
  filewrite(0);
  fileread(0);
  EXPECT_EQ(filled_rows(), expected);
}

// However long the file, its first twenty lines are the list: a million
// lines or random bytes are read by the line rules as far as those need,
// and the next write keeps just them.
TEST_F(ScoreFiles, MillionLinesAndBinaryGarbageLoadTwentyAtMost) {
  std::string million;
  million.reserve(11'000'000);
  for (int i = 0; i < 1'000'000; ++i) million += "Z\t1\t" + std::to_string(1000 + i) + "\n";
  spit(kFile0, million);
  EXPECT_TRUE(fileread(0));
  EXPECT_EQ(filled_rows().size(), 20u);
  EXPECT_EQ(show1[19].time, 1019);
  EXPECT_EQ(filewrite(0), WriteFault::None);
  EXPECT_EQ(slurp(kFile0), million.substr(0, million.find("Z\t1\t1020\n")));

  std::mt19937 rng(11);
  std::string garbage(256 * 1024, '\0');
  for (char &ch : garbage) ch = static_cast<char>(rng());
  spit(kFile0, garbage);
  fileread(0);
  for (const ScoreEntry &e : show1) ASSERT_LT(strnlen(e.player, sizeof e.player), sizeof e.player);
  const std::vector<Row> once = filled_rows();
  filewrite(0);
  EXPECT_LT(slurp(kFile0).size(), size_t(20 * 64));
  fileread(0);
  EXPECT_EQ(filled_rows(), once);  // what was kept survives the round trip
}

TEST_F(ScoreFiles, MissingFolderGivesEmptyTableAndNoCrash) {
  ASSERT_EQ(rmdir("txtfiles"), 0);
  for (ScoreEntry &e : show1) e = {"OLD", 1, 9};
  fileread(0);
  EXPECT_EQ(table(), std::vector<Row>(SCORE_LIST_LENGTH, Row{"", 0, 0}));
  show1[0] = {"A", 1, 10};
  filewrite(0);
  EXPECT_FALSE(file_exists("txtfiles"));
  EXPECT_EQ(folder("."), (std::vector<std::string>{"hints", "images", "sounds"})) << "nothing written outside";
}

// A file that exists but cannot be read is never emptied by the reader.
TEST_F(ScoreFiles, UnreadableFileIsNotTruncated) {
  ASSERT_EQ(mkdir(kFile0, 0755), 0);  // stands for any path fopen cannot read
  fileread(0);
  EXPECT_EQ(filled_rows().size(), 0u);
  struct stat st;
  ASSERT_EQ(stat(kFile0, &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

namespace {

constexpr uid_t NOBODY = 65534;

// Runs `body` in a child process as the unprivileged user nobody when the
// tests run as root (root writes whatever the modes say), else as the user
// running them; the result is the child's exit status (body's return value).
int as_player(const std::function<int()> &body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(NOBODY, NOBODY, NOBODY) != 0 || setresuid(NOBODY, NOBODY, NOBODY) != 0))
      _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t mode_of(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Ranks NEW (9 seconds) into board 0's list through the locked write.
int rank_new() {
  insert1 = ScoreEntry{"NEW", 1, 9};
  return sort_and_store(0, true) ? 0 : 1;
}

}  // namespace

// For a player who may not read the file, the list is neither loaded nor
// replaced.
TEST_F(ScoreFiles, ListThePlayerCannotReadIsKept) {
  spit(kFile0, "OLD\t1\t50\n");
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(chmod("txtfiles", 0777), 0);
  ASSERT_EQ(chmod(kFile0, 0200), 0);
  EXPECT_EQ(as_player([] {
              fileread(0);
              if (show1[0].time != 0) return 3;
              show1[0] = ScoreEntry{"NEW", 1, 9};
              filewrite(0);
              return 0;
            }),
            0);
  EXPECT_EQ(slurp(kFile0), "OLD\t1\t50\n");
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});
}

namespace {
int failing_rename(const char *, const char *) {
  errno = EIO;
  return -1;
}
int crash_before_rename(const char *, const char *) { _exit(3); }
}  // namespace

TEST_F(ScoreFiles, FailedRenameKeepsOldFileAndTable) {
  spit(kFile0, "OLD\t1\t50\n");
  fileread(0);
  show1[1] = {"NEW", 1, 60};
  file_rename = failing_rename;
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), "OLD\t1\t50\n");
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"}) << "temporary file removed";
  EXPECT_EQ(filled_rows(), (std::vector<Row>{{"OLD", 1, 50}, {"NEW", 1, 60}})) << "table still usable";
  file_rename = std::rename;
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), "OLD\t1\t50\nNEW\t1\t60\n");
}

// A write that fails for want of room (here a file-size limit, which holds
// for root too) leaves the old file whole.
TEST_F(ScoreFiles, FullDiskKeepsOldFile) {
  const std::string old = lines(3);
  spit(kFile0, old);
  fileread(0);
  for (int i = 0; i < SCORE_LIST_LENGTH; ++i) show1[i] = {"LONGER NAME HERE", 1, 1000 + i};
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tight = saved;
  tight.rlim_cur = 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  filewrite(0);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(slurp(kFile0), old);
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});
}

// The game killed between writing the new list and renaming it: the old
// list is intact, and the next write still succeeds despite the stale file.
TEST_F(ScoreFiles, CrashBeforeRenameLeavesOldFileWhole) {
  const std::string old = lines(5);
  spit(kFile0, old);
  auto write_and_crash = [] {
    fileread(0);
    show1[5] = ScoreEntry{"LOST", 1, 2};
    file_rename = crash_before_rename;
    filewrite(0);
  };
  EXPECT_EXIT(write_and_crash(), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(slurp(kFile0), old);
  EXPECT_EQ(folder("txtfiles").size(), 2u) << "the stale new file stays behind";
  fileread(0);
  EXPECT_EQ(filled_rows().size(), 5u);
  show1[5] = {"LATER", 1, 99};
  filewrite(0);
  EXPECT_EQ(slurp(kFile0), old + "LATER\t1\t99\n");
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"}) << "removed by the next write";
}

// ---------------------------------------------------------------------------
// Lists that cannot be read whole: strange files, the bounds, no file handles.

TEST_F(ScoreFiles, StrangeListsNeitherBlockNorGetWritten) {
  for (const testenv::StrangeList &l : testenv::strange_lists()) {
    SCOPED_TRACE(l.what);
    unlink(kFile0);
    ASSERT_TRUE(l.make(kFile0));
    const std::string before = testenv::file_kind(kFile0);
    ScoreEntry got[SCORE_LIST_LENGTH];
    int n = -1;
    EXPECT_EQ(read_list(kFile0, got, SCORE_LIST_LENGTH, n), ListRead::Unreadable);
    for (ScoreEntry &e : show1) e = {"OLD", 1, 9};
    EXPECT_FALSE(fileread(0));
    EXPECT_EQ(filled_rows(), std::vector<Row>{});
    show1[0] = {"NEW", 1, 5};
    EXPECT_NE(filewrite(0), WriteFault::None);
    EXPECT_EQ(testenv::file_kind(kFile0), before);
    EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});
  }
}

// A hand-edited list is read by the line rules whatever the length of its
// lines: a long name is cut to 19 characters and the list is written back
// sorted with its first 20 lines. Only first lines reaching past the scan
// bound make a list that is not read, and that one is never written.
TEST_F(ScoreFiles, LongLinesAreCutAndTheListRewrittenSorted) {
  // 25 lines, slowest first, the 13th a name of 5,000 characters.
  std::string unsorted;
  for (int i = 0; i < 25; ++i) {
    const std::string who = i == 12 ? std::string(5000, 'Q') : "P" + std::to_string(i);
    unsorted += who + "\t1\t" + std::to_string(500 - i) + "\n";
  }
  std::string sorted;  // the first 20 lines, fastest first, the long name cut
  for (int i = 19; i >= 0; --i)
    sorted += (i == 12 ? std::string(19, 'Q') : "P" + std::to_string(i)) + "\t1\t" + std::to_string(500 - i) + "\n";
  const std::string past_bound = "L\t1\t7\t" + std::string(SCORE_SCAN_MAX, 'x') + "\nA\t1\t5\n";

  struct Case {
    const char *what;
    std::string bytes;
    ListRead read;
    std::string written;  // the list after a sort and a write
  } const cases[] = {
      {"a name of 5,000 characters among 25 unsorted lines", unsorted, ListRead::Read, sorted},
      {"a first line past the scan bound", past_bound, ListRead::Unreadable, past_bound},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spit(kFile0, c.bytes);
    ScoreEntry got[SCORE_LIST_LENGTH];
    int n = 0;
    EXPECT_EQ(read_list(kFile0, got, SCORE_LIST_LENGTH, n), c.read);
    EXPECT_TRUE(sort_and_store(0, false));
    EXPECT_EQ(slurp(kFile0), c.written);
  }

  // A new result on that board goes in at the first slower line as read
  // (P0), which moves everything after it down: the 20th line read drops out.
  spit(kFile0, unsorted);
  EXPECT_EQ(rank_new(), 0);
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + sorted.substr(sorted.find('\n') + 1));
}

// Reading fails for want of file handles: the list read in part (here not
// at all) is not written even once handles are free again.
TEST_F(ScoreFiles, ListUnreadableForWantOfFileHandlesIsKept) {
  const std::string old = lines(5);
  spit(kFile0, old);
  auto without_handles = [] {
    struct rlimit saved;
    getrlimit(RLIMIT_NOFILE, &saved);
    const int lowest_free = dup(0);
    struct rlimit none_left = saved;
    none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
    close(lowest_free);
    if (setrlimit(RLIMIT_NOFILE, &none_left) != 0) _exit(2);
    fileread(0);
    setrlimit(RLIMIT_NOFILE, &saved);
    if (show1[0].time != 0) _exit(3);
    show1[0] = ScoreEntry{"NEW", 1, 9};
    filewrite(0);
    _exit(0);
  };
  EXPECT_EXIT(without_handles(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(slurp(kFile0), old);
}

// ---------------------------------------------------------------------------
// File systems as players have them.


TEST_F(ScoreFiles, ReadOnlyFolderWithWritableListIsWrittenInPlace) {
  const std::string old = lines(2, 50);
  spit(kFile0, old);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(kFile0, 0666), 0);
  ASSERT_EQ(chmod("txtfiles", 0555), 0);
  EXPECT_EQ(as_player(rank_new), 0);
  chmod("txtfiles", 0755);
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + old);
  EXPECT_EQ(mode_of(kFile0), 0666u);
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});

  // Shorter than before: the old tail is cut.
  spit(kFile0, lines(4, 50));
  chmod("txtfiles", 0555);
  EXPECT_EQ(as_player([] {
              fileread(0);
              show1[1] = show1[2] = show1[3] = ScoreEntry{};
              filewrite(0);
              return 0;
            }),
            0);
  chmod("txtfiles", 0755);
  EXPECT_EQ(slurp(kFile0), lines(1, 50));
}

TEST_F(ScoreFiles, ListThePlayerMayNotWriteIsLeftAsItIs) {
  const std::string old = lines(2, 50);
  spit(kFile0, old);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(chmod("txtfiles", 0777), 0);
  ASSERT_EQ(chmod(kFile0, 0444), 0);
  EXPECT_EQ(as_player(rank_new), 0);
  EXPECT_EQ(slurp(kFile0), old);
  EXPECT_EQ(mode_of(kFile0), 0444u);
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});
}

TEST_F(ScoreFiles, LinkedListIsWrittenToItsTarget) {
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  spit("elsewhere/mine.txt", lines(2, 50));
  ASSERT_EQ(chmod("elsewhere/mine.txt", 0640), 0);
  ASSERT_EQ(symlink("../elsewhere/mine.txt", kFile0), 0);
  EXPECT_EQ(rank_new(), 0);
  EXPECT_EQ(testenv::file_kind(kFile0), "link");
  EXPECT_EQ(slurp("elsewhere/mine.txt"), "NEW\t1\t9\n" + lines(2, 50));
  EXPECT_EQ(mode_of("elsewhere/mine.txt"), 0640u);
  EXPECT_EQ(folder("elsewhere"), std::vector<std::string>{"mine.txt"});
  EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});

  // A link whose target is not there yet: the target is made.
  ASSERT_EQ(unlink("elsewhere/mine.txt"), 0);
  EXPECT_EQ(rank_new(), 0);
  EXPECT_EQ(testenv::file_kind(kFile0), "link");
  EXPECT_EQ(slurp("elsewhere/mine.txt"), "NEW\t1\t9\n");
}

// Only files provably the game's own are cleaned up: a temporary of this
// list named with the pid of a writer that is gone (or one abandoned for
// more than a day). A player's own files, even ones that look like an older
// version's temporaries, and a running writer's temporary are kept.
TEST_F(ScoreFiles, OnlyTheListsOwnStaleTemporariesAreRemoved) {
  spit(kFile0, lines(1));
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string tag = "-0123456789abcdef";
  const std::string dead = "hoplar0.txt.new-" + std::to_string(gone) + tag;
  const std::string old_but_running = "hoplar0.txt.new-1" + tag;
  const std::vector<std::string> kept = {
      "hoplar0.txt.new-backup", "hoplar0.txt.new-copy01", "hoplar0.txt.new-Ab12Cd",
      "hoplar0.txt.new-1" + std::string("-0123456789ABCDEF"),  // not our tag
      "hoplar0.txt.new-" + std::to_string(gone) + tag + "x",  // a player's name after all
      "hoplar1.txt.new-" + std::to_string(gone) + tag,        // another list's
      "hoplar0.txt.new-" + std::to_string(getppid()) + tag,   // a writer still running
  };
  spit("txtfiles/" + dead, "STALE\t1\t1\n");
  spit("txtfiles/" + old_but_running, "STALE\t1\t1\n");
  const timespec two_days_ago[2] = {{time(nullptr) - 2 * 86400, 0}, {time(nullptr) - 2 * 86400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, ("txtfiles/" + old_but_running).c_str(), two_days_ago, 0), 0);
  for (const std::string &f : kept) spit("txtfiles/" + f, "");
  fileread(0);
  EXPECT_EQ(filewrite(0), WriteFault::None);
  std::vector<std::string> expected = kept;
  expected.push_back("hoplar0.txt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder("txtfiles"), expected);
}

TEST_F(ScoreFiles, NewListsHonourTheUmaskAndReplacedOnesKeepTheirMode) {
  const mode_t saved = umask(027);
  fileread(0);  // made empty
  EXPECT_EQ(mode_of(kFile0), 0640u);
  ASSERT_EQ(chmod(kFile0, 0604), 0);
  show1[0] = {"A", 1, 5};
  filewrite(0);
  EXPECT_EQ(mode_of(kFile0), 0604u);
  umask(002);
  ASSERT_EQ(unlink(kFile0), 0);
  filewrite(0);  // a list written where there was none
  EXPECT_EQ(mode_of(kFile0), 0664u);
  umask(saved);
}

// ---------------------------------------------------------------------------
// Two windows of the game on one list.

TEST_F(ScoreFiles, HeldLockLeavesTheListAsItIs) {
  const std::string old = lines(2, 50);
  spit(kFile0, old);
  {
    const testenv::LockPatience short_wait(100);
    const ListLock other_window(kFile0, 0);
    ASSERT_TRUE(other_window.held());
    EXPECT_FALSE(ListLock(kFile0, 0).held());
    EXPECT_EQ(rank_new(), 1);  // gives up once its patience is spent
    EXPECT_EQ(slurp(kFile0), old);
  }
  EXPECT_EQ(rank_new(), 0);
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + old);
}

// A writer waits its whole patience for a lock held elsewhere, and takes the
// lock once the other window lets it go within that patience.
TEST_F(ScoreFiles, WriterWaitsItsPatienceAndTakesALockLetGo) {
  spit(kFile0, "");
  {
    const ListLock other_window(kFile0, 0);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_FALSE(ListLock(kFile0, 150).held());
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(150));
  }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {  // another window: holds the lock a tenth of a second
    const ListLock held(kFile0, 0);
    if (!held.held() || write(ready[1], "x", 1) != 1) _exit(1);
    usleep(100000);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(rank_new(), 0);  // with the game's patience
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n");
}

namespace {
int slow_rename(const char *from, const char *to) {
  usleep(2000);  // widens the time between reading the list and replacing it
  return std::rename(from, to);
}
}  // namespace

TEST_F(ScoreFiles, TwoWritersKeepEveryResult) {
  spit(kFile0, "");
  file_rename = slow_rename;
  constexpr int WRITERS = 2, EACH = SCORE_LIST_LENGTH / WRITERS;
  pid_t kids[WRITERS];
  for (int k = 0; k < WRITERS; ++k) {
    kids[k] = fork();
    if (kids[k] != 0) continue;
    for (int i = 0; i < EACH; ++i) {
      insert1 = ScoreEntry{};
      std::snprintf(insert1.player, sizeof insert1.player, "W%dR%d", k, i);
      insert1.pegs = 1;
      insert1.time = 100 + i;
      if (!sort_and_store(0, true)) _exit(1);
    }
    _exit(0);
  }
  for (pid_t kid : kids) {
    int status = 0;
    waitpid(kid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  fileread(0);
  std::vector<std::string> names;
  for (const Row &r : filled_rows()) names.push_back(r.player);
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (int k = 0; k < WRITERS; ++k)
    for (int i = 0; i < EACH; ++i) expected.push_back("W" + std::to_string(k) + "R" + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// ---------------------------------------------------------------------------
// A result that cannot go into its list now: kept aside, told, ranked in once.

namespace {

using testenv::all_in;

// Results kept aside for board 0's list.
int kept_results() {
  int n = 0;
  for (const std::string &f : all_in("txtfiles")) n += f.rfind(".hoplar0.txt.result-", 0) == 0;
  return n;
}

// Another program holding the list's lock the way flock(1) does: no record
// of the game in it.
class ForeignLock {
 public:
  ForeignLock() : fd_(open((std::string("txtfiles/") + LOCK_FILE).c_str(), O_RDWR | O_CREAT, 0600)) {
    held_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~ForeignLock() { close(fd_); }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

std::string message_text() {
  std::string all;
  for (const std::string &l : saving_message()) all += l + "\n";
  return all;
}

int rename_then_crash(const char *from, const char *to) {
  if (std::rename(from, to) != 0) return -1;
  _exit(4);
}

}  // namespace

// Another program holds the lock past the patience: the player is told, the
// list stays as it is, and the result kept aside goes in with the next write
// of the list, once.
TEST_F(ScoreFiles, ResultKeptWhileAnotherProgramHoldsTheListGoesInOnce) {
  const std::string old = lines(2, 50);
  spit(kFile0, old);
  const testenv::LockPatience no_wait(0);
  {
    ForeignLock other;
    ASSERT_TRUE(other.held());
    insert1 = ScoreEntry{"NEW", 1, 9};
    EXPECT_EQ(begin_saving(testenv::list_path(0), true), Saving::Busy);
    EXPECT_EQ(slurp(kFile0), old);
    EXPECT_EQ(kept_results(), 1);
    const std::string told = message_text();
    EXPECT_NE(told.find("Another program"), std::string::npos) << told;
    EXPECT_NE(told.find(kFile0), std::string::npos) << told;
    EXPECT_NE(told.find("kept"), std::string::npos) << told;
  }
  EXPECT_TRUE(sort_now(0));
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + old);
  EXPECT_EQ(kept_results(), 0);
  EXPECT_TRUE(sort_now(0));
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + old) << "ranked once";
}

// A window of the game holding the lock (its record names a live process)
// is waited for, frame after frame, however long: the result is never
// dropped, and goes in once that window is done.
TEST_F(ScoreFiles, AnotherWindowWritingIsWaitedForNotGivenUpOn) {
  spit(kFile0, lines(1, 50));
  // Short, and still long enough for the other window's letting go (its
  // record is cleared a moment before its lock goes); the frames below wait
  // past it.
  const testenv::LockPatience short_wait(100);
  {
    const ListLock other_window(kFile0, 0);
    ASSERT_TRUE(other_window.held());
    ListLock asked(kFile0, 0);
    EXPECT_EQ(asked.holder(), LockHolder::Game);
    insert1 = ScoreEntry{"NEW", 1, 9};
    EXPECT_EQ(begin_saving(testenv::list_path(0), true), Saving::Waiting);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(saving_step(), Saving::Waiting);
    EXPECT_EQ(saving_message(), std::vector<std::string>{});
  }
  EXPECT_EQ(saving_outcome(), Saving::Done);
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(1, 50));
  EXPECT_EQ(kept_results(), 0);
}

// The game killed while it writes a list with a result kept aside: before
// the new list is in place (the result waits for the next write) and after
// (the result is in and is not ranked a second time).
TEST_F(ScoreFiles, KeptResultGoesInExactlyOnceAcrossACrash) {
  struct Case {
    const char *what;
    int (*rename)(const char *, const char *);
    int status;
    std::string after_crash;
  } const cases[] = {
      {"killed before the rename", crash_before_rename, 3, lines(1, 50)},
      {"killed after the rename", rename_then_crash, 4, "NEW\t1\t9\n" + lines(1, 50)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spit(kFile0, lines(1, 50));
    auto write_and_crash = [&c] {
      insert1 = ScoreEntry{"NEW", 1, 9};
      std::string file;
      if (!keep_result(kFile0, insert1, file)) _exit(1);
      file_rename = c.rename;
      sort_now(0);
      _exit(0);
    };
    EXPECT_EXIT(write_and_crash(), ::testing::ExitedWithCode(c.status), "");
    EXPECT_EQ(slurp(kFile0), c.after_crash);
    EXPECT_TRUE(sort_now(0));
    EXPECT_TRUE(sort_now(0));
    EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(1, 50));
    EXPECT_EQ(folder("txtfiles"), std::vector<std::string>{"hoplar0.txt"});
    EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));
  }
}

// Lists that cannot be written now: the player hears why, with the file
// named, and whether the result is kept; the list is left whole.
TEST_F(ScoreFiles, ResultThatCannotBeWrittenIsToldAndKeptWherePossible) {
  const std::string old = "LONGER NAME HERE\t1\t50\nLONGER NAME HERE\t1\t51\n";
  struct Case {
    const char *what;
    std::function<void()> make;
    std::function<void()> undo;
    Saving saving;
    const char *told;
    bool kept;
  } const cases[] = {
      {"a list that could not be read", [] { ASSERT_EQ(unlink(kFile0) == 0 && mkfifo(kFile0, 0644) == 0, true); },
       [] { unlink(kFile0); }, Saving::Unreadable, "could not be read", true},
      {"a full disk",
       [] {
         std::signal(SIGXFSZ, SIG_IGN);
         struct rlimit tight;
         getrlimit(RLIMIT_FSIZE, &tight);
         tight.rlim_cur = 40;  // room for the result kept aside, not for the list
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
       },
       [] {
         struct rlimit open;
         getrlimit(RLIMIT_FSIZE, &open);
         open.rlim_cur = open.rlim_max;
         setrlimit(RLIMIT_FSIZE, &open);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       Saving::DiskFull, "disk is full", true},
      {"a missing folder", [] { ASSERT_EQ(system("rm -rf txtfiles"), 0); },
       [] { ASSERT_EQ(mkdir("txtfiles", 0755), 0); }, Saving::Folder, "could not be saved", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spit(kFile0, old);
    c.make();
    insert1 = ScoreEntry{"NEW", 1, 9};
    EXPECT_EQ(begin_saving(testenv::list_path(0), true), c.saving);
    const std::string told = message_text();
    const std::string kind = testenv::file_kind(kFile0);
    c.undo();
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    EXPECT_NE(told.find(kFile0), std::string::npos) << told;
    EXPECT_EQ(told.find("kept") != std::string::npos, c.kept) << told;
    EXPECT_EQ(kept_results(), c.kept ? 1 : 0);
    if (c.saving == Saving::Unreadable) {
      EXPECT_EQ(kind, "pipe");
    }
    if (c.saving == Saving::DiskFull) {
      EXPECT_EQ(slurp(kFile0), old);
      EXPECT_TRUE(sort_now(0));
      EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + old);
    }
    for (const std::string &f : all_in("txtfiles"))
      if (f != "hoplar0.txt") unlink(("txtfiles/" + f).c_str());
  }
}

namespace {

constexpr uid_t READER = 65533;  // another user, who may read the folder

// Runs `body` in a child process as `uid` (tests that need it run as root).
int as_user(uid_t uid, const std::function<int()> &body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(100);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the player (nobody) own the score folder with `mode`.
void player_owns_folder(mode_t mode) {
  ASSERT_EQ(chmod(".", 0755), 0);
  ASSERT_EQ(chown("txtfiles", NOBODY, NOBODY), 0);
  ASSERT_EQ(chmod("txtfiles", mode), 0);
}

}  // namespace

// Another user who may read the player's score folder can take no lock the
// game waits for: neither the folder nor the lock file (which that user may
// not even open). And a folder the player may write but not read stores the
// result, with nothing left behind.
TEST_F(ScoreFiles, OthersCannotBlockAListAndAWriteOnlyFolderStoresTheResult) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  spit(kFile0, lines(1, 50));
  ASSERT_EQ(chown(kFile0, NOBODY, NOBODY), 0);
  player_owns_folder(0755);
  ASSERT_EQ(as_user(NOBODY, [] { return sort_now(0) ? 0 : 1; }), 0);  // the lock file is made
  EXPECT_EQ(mode_of("txtfiles/.hoplar-lock"), 0600u);

  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t reader = fork();
  if (reader == 0) {
    const int status = as_user(READER, [&] {
      const int folder_fd = open("txtfiles", O_RDONLY | O_DIRECTORY);
      if (folder_fd < 0 || flock(folder_fd, LOCK_EX | LOCK_NB) != 0) return 1;
      if (open("txtfiles/.hoplar-lock", O_RDONLY) >= 0) return 2;  // must not open
      char c = 'x';
      if (write(ready[1], &c, 1) != 1) return 3;
      return read(done[0], &c, 1) == 1 ? 0 : 4;  // holds the folder until told
    });
    _exit(status);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  const testenv::LockPatience no_wait(0);
  EXPECT_EQ(as_user(NOBODY,
                    [] {
                      insert1 = ScoreEntry{"NEW", 1, 9};
                      return begin_saving(testenv::list_path(0), true) == Saving::Done ? 0 : 1;
                    }),
            0);
  ASSERT_EQ(write(done[1], "x", 1), 1);
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader's own steps";
  EXPECT_EQ(slurp(kFile0), "NEW\t1\t9\n" + lines(1, 50));

  // Write-only: the player may make files but not list them.
  ASSERT_EQ(chmod("txtfiles", 0300), 0);
  EXPECT_EQ(as_user(NOBODY,
                    [] {
                      insert1 = ScoreEntry{"WO", 1, 7};
                      return begin_saving(testenv::list_path(0), true) == Saving::Done ? 0 : 1;
                    }),
            0);
  EXPECT_EQ(slurp(kFile0), "WO\t1\t7\nNEW\t1\t9\n" + lines(1, 50));
  EXPECT_EQ(all_in("txtfiles"), (std::vector<std::string>{LOCK_FILE, "hoplar0.txt"}));

  // Read-only list: told, kept, and in once the player makes it writable.
  ASSERT_EQ(chmod("txtfiles", 0755), 0);
  ASSERT_EQ(chmod(kFile0, 0444), 0);
  EXPECT_EQ(as_user(NOBODY,
                    [] {
                      insert1 = ScoreEntry{"RO", 1, 8};
                      if (begin_saving(testenv::list_path(0), true) != Saving::ReadOnly) return 1;
                      return message_text().find("read-only") != std::string::npos ? 0 : 2;
                    }),
            0);
  EXPECT_EQ(slurp(kFile0), "WO\t1\t7\nNEW\t1\t9\n" + lines(1, 50));
  ASSERT_EQ(chmod(kFile0, 0644), 0);
  EXPECT_EQ(as_user(NOBODY, [] { return sort_now(0) ? 0 : 1; }), 0);
  EXPECT_EQ(slurp(kFile0), "WO\t1\t7\nRO\t1\t8\nNEW\t1\t9\n" + lines(1, 50));
}

// Without a home there is no score folder: a result is told as not saved,
// and nothing is written in the working directory (an install's data folder).
TEST_F(ScoreFiles, WithoutAScoreFolderNothingIsWrittenAnywhere) {
  const std::vector<std::string> before = all_in(".");
  const std::string no_list = score_path("", 0);
  EXPECT_EQ(no_list, "");
  insert1 = ScoreEntry{"NEW", 1, 9};
  EXPECT_EQ(begin_saving(no_list, true), Saving::Folder);
  const std::string told = message_text();
  sort_list_now(no_list);  // the browser's sort: nothing to write either
  EXPECT_NE(told.find("no home folder"), std::string::npos) << told;
  EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
  EXPECT_EQ(all_in("."), before);
  EXPECT_EQ(all_in("txtfiles"), std::vector<std::string>{});
}
