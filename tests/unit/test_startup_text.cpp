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

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Runs `body` in a child: as the user nobody when `unprivileged` and the
// tests run as root (root reads whatever the modes say). Its exit status.
int in_child(bool unprivileged, const std::function<bool()> &body) {
  const pid_t pid = fork();
  if (pid == 0) {
    const uid_t nobody = 65534;
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 || setresuid(nobody, nobody, nobody) != 0))
      _exit(2);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(StartupText, NamesTheRealCauseOfFilesThatDidNotLoad) {
  const testenv::TempFolder tmp("startup");
  ASSERT_EQ(chmod(tmp.path().c_str(), 0755), 0);
  const std::string gone = tmp.path() + "/images/star.gif", damaged = tmp.path() + "/test1.dat",
                    locked = tmp.path() + "/ink.TTF";
  std::ofstream(damaged) << "not a datafile";
  std::ofstream(locked) << "a font";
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
         const int lowest_free = dup(0);
         close(lowest_free);
         none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
         if (setrlimit(RLIMIT_NOFILE, &none_left) != 0) return std::string("setrlimit failed");
         return startup_failure_text({damaged, gone});
       },
       {"too many open files", "ulimit -n"}, {"missing or damaged", "permission denied"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(in_child(c.unprivileged,
                       [&] {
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
