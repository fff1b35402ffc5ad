// The desktop's own opener (xdg-open) shows the about page in the player's
// browser. No shell is involved and the game never waits for it: a child
// starts a watcher and ends at once; the watcher starts the opener, waits
// for it and writes how it ended into a pipe the game looks at between
// frames. Watcher and opener belong to the system, not to the game.
#include "kits/weblink.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char **environ;

namespace {

const char *const OPENER = "xdg-open";
constexpr int OPENER_NOT_STARTED = 127;

// How the last opener ended, as the game learns it: the read end of its
// watcher's pipe while the opener runs, and a failure not told yet. The web
// link's one piece of state, owned here: screens only click the link.
struct OpenerOutcome {
  int pipe = -1;
  bool failed = false;
};
OpenerOutcome last_opener;
// How far descriptors are closed one by one where the kernel cannot close a range.
constexpr long FALLBACK_FD_LIMIT = 65536;

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c);
}

// The opener's full path, as a shell would find it on PATH; "" when none.
std::string find_opener() {
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + OPENER;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

// In the grandchild, between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_opener(const char *file, char *const argv[], int devnull) {
  setsid();
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);  // fails harmlessly where it cannot
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (devnull >= 0) dup2(devnull, STDIN_FILENO);
  // No descriptor of the game's but the standard ones goes with it.
  if (close_range(STDERR_FILENO + 1, ~0U, 0) != 0) {
    const long max_fd = sysconf(_SC_OPEN_MAX);
    for (int fd = STDERR_FILENO + 1; fd < (max_fd > 0 && max_fd < FALLBACK_FD_LIMIT ? max_fd : FALLBACK_FD_LIMIT); ++fd)
      close(fd);
  }
  execve(file, argv, environ);
  _exit(OPENER_NOT_STARTED);
}

}  // namespace

std::string web_address() {
  // A page that is missing is still named: the browser will say so.
  std::string path = about_page_path();
  if (path[0] != '/') path = "/" + path;
  std::string address = "file://";
  for (unsigned char c : path) {
    if (unreserved(c)) {
      address += static_cast<char>(c);
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", c);
      address += esc;
    }
  }
  return address;
}

bool open_weblink(void) {
  // Everything the watcher and the opener need is made before forking.
  const std::string opener = find_opener();
  if (opener.empty()) {
    last_opener.failed = true;  // no xdg-open here: the player is told
    return false;
  }
  const std::string address = web_address();
  std::vector<char> arg0(OPENER, OPENER + std::strlen(OPENER) + 1), arg1(address.begin(), address.end());
  arg1.push_back('\0');
  char *const argv[] = {arg0.data(), arg1.data(), nullptr};
  const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int outcome[2] = {-1, -1};
  if (pipe2(outcome, O_CLOEXEC) != 0) outcome[0] = outcome[1] = -1;

  const pid_t child = fork();
  if (child == 0) {
    const pid_t watcher = fork();
    if (watcher == 0) {
      // The watcher: the opener's exit status, one byte (0 when it opened
      // the page), then gone. Only async-signal-safe calls from here.
      setsid();
      const pid_t opening = fork();
      if (opening == 0) become_opener(opener.c_str(), argv, devnull);
      int status = 0;
      unsigned char ended = OPENER_NOT_STARTED;
      if (opening > 0) {
        while (waitpid(opening, &status, 0) < 0 && errno == EINTR) {
        }
        ended = WIFEXITED(status) ? static_cast<unsigned char>(WEXITSTATUS(status)) : OPENER_NOT_STARTED;
      }
      if (outcome[1] >= 0) (void)!write(outcome[1], &ended, 1);
      _exit(0);
    }
    _exit(watcher > 0 ? 0 : OPENER_NOT_STARTED);
  }
  if (devnull >= 0) close(devnull);
  if (outcome[1] >= 0) close(outcome[1]);
  if (child < 0) {
    if (outcome[0] >= 0) close(outcome[0]);
    last_opener.failed = true;
    return false;
  }
  if (last_opener.pipe >= 0) close(last_opener.pipe);
  last_opener.pipe = outcome[0];
  if (last_opener.pipe >= 0) fcntl(last_opener.pipe, F_SETFL, O_NONBLOCK);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool take_weblink_failure() {
  if (last_opener.pipe >= 0) {
    unsigned char ended = 0;
    const ssize_t n = read(last_opener.pipe, &ended, 1);
    if (n == 1 || n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
      close(last_opener.pipe);
      last_opener.pipe = -1;
      if (n == 1 && ended != 0) last_opener.failed = true;
    }
  }
  const bool failed = last_opener.failed;
  last_opener.failed = false;
  return failed;
}

std::string about_page_path() {
  char real[PATH_MAX];
  if (realpath(ABOUT_PAGE, real)) return real;
  if (getcwd(real, sizeof real)) return std::string(real) + "/" + ABOUT_PAGE;
  return ABOUT_PAGE;
}
