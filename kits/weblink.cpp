// The web link: the desktop's own opener (xdg-open) shows the address in the
// player's browser. No shell is involved and the game never waits for it.
#include "kits/weblink.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char **environ;

const char *const web_address = "https://hoplar.example.net/";

bool open_weblink(void) {
  char *argv[] = {const_cast<char *>("xdg-open"), const_cast<char *>(web_address), nullptr};

  // The opener starts with default signal handling and nothing blocked,
  // whatever the game's threads have set for themselves.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;  // no xdg-open here: the link does nothing

  // Reap the opener whenever it ends, so that it leaves no zombie behind.
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error &) {
    // Without a thread the opener stays unreaped until the game ends; the link still worked.
  }
  return true;
}
