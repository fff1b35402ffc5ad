// The start-up message when game files could not be loaded names the real
// cause: no more files may be opened, permission denied, or damage.
#include "app/startup_text.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// True when part occurs anywhere in text; an empty part is always found, since find of an empty
// string gives 0.
bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Runs `body` in a child: as the user nobody when `unprivileged` and the
// tests run as root (root reads whatever the modes say). Its exit status.
int in_child(bool unprivileged, const std::function<bool()> &body) {
  // Forking keeps a lowered file limit or a change of user inside the child, so later cases and
  // tests run with the parent's own limits and identity.
  const pid_t pid = fork();
  if (pid == 0) {
    const uid_t nobody = 65534;
    // Groups are dropped before the user, because once the user id is no longer root the group
    // calls would be refused. A failed drop exits with 2, which no case expects, so the test fails
    // instead of quietly running as root.
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0))
      _exit(2);
    // _exit skips the child's exit handlers and stream flushes, which belong to the parent's copy
    // of the test runner.
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, so it can never count as a pass.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StartupText, NamesTheRealCauseOfFilesThatDidNotLoad) {
  const testenv::TempFolder tmp("startup");
  // Opening the folder to others lets the child running as nobody reach the files, so any refusal
  // comes from the locked file's own mode.
  ASSERT_EQ(chmod(tmp.path().c_str(), 0755), 0);
  const std::string gone = tmp.path() + "/images/star.gif", damaged = tmp.path() + "/test1.dat",
                    locked = tmp.path() + "/ink.TTF";
  // The file exists but holds no datafile, so it fails to load and must be reported as missing or
  // damaged.
  std::ofstream(damaged) << "not a datafile";
  std::ofstream(locked) << "a font";
  // Mode 0 keeps every user but root from reading it, which is why the cases that use it run
  // unprivileged.
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);

  struct Case {
    const char *what;
    bool unprivileged;
    std::function<std::string()> text;
    std::vector<std::string> present, absent;
  } const cases[] = {
      {"a missing and a damaged file", false, [&] { return startup_failure_text({gone, damaged}); },
       {"missing or damaged", gone, damaged}, {"permission denied", "too many open files"}},
      {"a file the player may not read", true, [&] { return startup_failure_text({locked}); },
       {"permission denied", locked}, {"missing or damaged"}},
      {"a file not read, one damaged", true, [&] { return startup_failure_text({locked, damaged}); },
       {"permission denied", locked, "missing or damaged", damaged}, {}},
      {"no file handle left",
       false,
       [&] {
         struct rlimit none_left;
         getrlimit(RLIMIT_NOFILE, &none_left);
         // dup(0) returns the lowest free descriptor. Setting the soft limit to that number makes
         // the next open fail. For example, with 0 to 2 open and 3 free, the limit becomes 3 and
         // descriptor 3 cannot be had.
         const int lowest_free = dup(0);
         close(lowest_free);
         none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
         // A refused limit returns text that lacks every expected phrase, so the case fails rather
         // than passing by chance.
         if (setrlimit(RLIMIT_NOFILE, &none_left) != 0) return std::string("setrlimit failed");
         return startup_failure_text({damaged, gone});
       },
       {"too many open files", "ulimit -n"}, {"missing or damaged", "permission denied"}},
  };
  // Each case gets its own child, so the lowered limit and the change of user never reach the
  // parent or the next case.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(in_child(c.unprivileged,
                       [&] {
                         // The text is built in the child after the user change, so the file
                         // checks see what the unprivileged user sees.
                         const std::string text = c.text();
                         for (const std::string &p : c.present)
                           if (!has(text, p)) return false;
                         for (const std::string &a : c.absent)
                           if (has(text, a)) return false;
                         return true;
                       }),
              0);
  }
}

// The library often gives no word of why it would not start: the message
// names the cause looked for just after.
TEST(StartupText, LibraryThatWouldNotStartIsExplained) {
  // The real look, in a child whose files are all used up: the limit is
  // the one set, whatever the library said.
  EXPECT_EQ(in_child(false,
                     [] {
                       struct rlimit limit;
                       getrlimit(RLIMIT_NOFILE, &limit);
                       // One file left: the library needs more than one.
                       const int lowest_free = dup(0);
                       close(lowest_free);
                       // One above the lowest free descriptor leaves exactly one more file to
                       // open; with 3 free, the limit is 4.
                       limit.rlim_cur = static_cast<rlim_t>(lowest_free + 1);
                       if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
                       // The library message is empty, so the cause must be found by the look
                       // itself, and the limit it reports must be the one set above.
                       const LibraryFailure failure = look_at_library_failure("");
                       const std::string text = library_failure_text(failure);
                       return failure.out_of_files && failure.open_file_limit == lowest_free + 1 &&
                              has(text, "too many open files; its limit is " + std::to_string(lowest_free + 1)) &&
                              has(text, "ulimit -n");
                     }),
            0);
  // Back in the parent, under the usual limit, the same look finds no shortage.
  const LibraryFailure plenty = look_at_library_failure("");
  EXPECT_FALSE(plenty.out_of_files);

  struct Case {
    const char *what;
    LibraryFailure failure;
    std::vector<std::string> present, absent;
  } const cases[] = {
      {"no file left, library silent", {"", true, false, 4, ""}, {"too many open files; its limit is 4", "ulimit -n"}, {}},
      {"system table full", {"", true, true, 1024, ""}, {"too many open files in the system"}, {"ulimit -n"}},
      {"no display", {"", false, false, 1024, "Hoplar cannot reach the graphical display \":7\" named by DISPLAY."},
       {"no connection to the graphical display", "\":7\""}, {"too many open files"}},
      {"the library's own words", {"Unable to open X display", false, false, 1024, ""}, {"Unable to open X display"},
       {"too many open files", "no reason"}},
      {"nothing known", {"", false, false, 1024, ""}, {"the library gave no reason"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = library_failure_text(c.failure);
    // rfind from position 0 matches only a prefix at the very start of the text.
    EXPECT_EQ(text.rfind("Hoplar cannot start the Allegro library: ", 0), 0u) << text;
    for (const std::string &p : c.present) EXPECT_TRUE(has(text, p)) << text;
    for (const std::string &a : c.absent) EXPECT_FALSE(has(text, a)) << text;
    // A cause must follow the colon on the same line, never a bare line end.
    EXPECT_EQ(text.find("library: \n"), std::string::npos) << text;
  }
}
