// The web link: the about page's address, and the opener started detached,
// against a recording stand-in for xdg-open placed on PATH.
#include "kits/weblink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"

namespace {

std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Polls `done` every 10 ms for at most 10 s.
template <class F>
bool eventually(F done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// The value of a "Name:\tvalue" line of a /proc status text.
std::string status_field(const std::string &status, const std::string &name) {
  std::istringstream in(status);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", name.size() + 1));
  return "";
}

int own_threads() { return std::stoi(status_field(read_file("/proc/self/status"), "Threads")); }

// Fields of /proc/<pid>/stat after the command name: [0] state, [1] ppid, [3] session.
std::vector<std::string> stat_fields(const std::string &stat) {
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> f;
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

void expect_no_child_of_ours() {
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "the game has a child process left";
}

class WebLink : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp_.path();
    const char *path = std::getenv("PATH");
    old_path = path ? path : "";
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
  }
  void TearDown() override {
    if (opener > 0) kill(opener, SIGKILL);  // started by this test, whatever it did
    setenv("PATH", old_path.c_str(), 1);
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
  }

  // A stand-in opener that records its arguments, its own status, its
  // descriptors and finally its pid, then stays until the test creates the
  // file "go" (or a minute passes): an opener that never returns.
  void install_stub() {
    ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
    const std::string stub = dir + "/bin/xdg-open";
    std::ofstream(stub) << "#!/bin/sh\n"
                        << "d='" << dir << "'\n"
                        << "printf '%s\\n' \"$@\" >> \"$d/args\"\n"
                        // read by the shell itself: while it waits for a
                        // child, such as a cat, it blocks every signal
                        << "read -r s </proc/$$/stat; echo \"$s\" > \"$d/stat\"\n"
                        << "while IFS= read -r l; do echo \"$l\"; done </proc/$$/status > \"$d/status\"\n"
                        << "for f in /proc/$$/fd/*; do readlink \"$f\"; done > \"$d/fds\"\n"
                        << "echo $$ > \"$d/pid.tmp\" && mv \"$d/pid.tmp\" \"$d/pid\"\n"
                        << "i=0\n"
                        << "while [ ! -e \"$d/go\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n";
    ASSERT_EQ(chmod(stub.c_str(), 0755), 0);
    setenv("PATH", (dir + "/bin:" + old_path).c_str(), 1);
  }

  // The stand-in's pid once it has recorded everything.
  pid_t wait_for_stub() {
    const std::string pid_file = dir + "/pid";
    if (!eventually([&] { return !read_file(pid_file).empty(); })) return 0;
    return std::stoi(read_file(pid_file));
  }

  const testenv::TempFolder tmp_{"weblink"};
  std::string dir, old_path, old_cwd;
  pid_t opener = 0;
};

TEST_F(WebLink, AddressIsTheRealPathOfTheAboutPagePercentEncoded) {
  struct Case {
    const char *folder;   // below the test's folder
    const char *encoded;  // what the address holds for it
  };
  const Case cases[] = {
      {"game", "game"},
      {"My Games/100% fun", "My%20Games/100%25%20fun"},
      {"h\xc3\xa9las#?&;'\"", "h%C3%A9las%23%3F%26%3B%27%22"},
      {"a-b_c.d~e", "a-b_c.d~e"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = dir + "/" + c.folder;
    for (size_t slash = folder.find('/', dir.size() + 1);; slash = folder.find('/', slash + 1)) {
      mkdir(folder.substr(0, slash).c_str(), 0755);
      if (slash == std::string::npos) break;
    }
    std::ofstream(folder + "/" + ABOUT_PAGE) << "<html></html>\n";
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_EQ(web_address(), "file://" + dir + "/" + c.encoded + "/about.html");
  }

  // A page reached through a link is named by where it really is; a missing
  // page by where it would be.
  ASSERT_EQ(mkdir((dir + "/linked").c_str(), 0755), 0);
  ASSERT_EQ(symlink((dir + "/game/about.html").c_str(), (dir + "/linked/about.html").c_str()), 0);
  ASSERT_EQ(chdir((dir + "/linked").c_str()), 0);
  EXPECT_EQ(web_address(), "file://" + dir + "/game/about.html");
  ASSERT_EQ(mkdir((dir + "/bare").c_str(), 0755), 0);
  ASSERT_EQ(chdir((dir + "/bare").c_str()), 0);
  EXPECT_EQ(web_address(), "file://" + dir + "/bare/about.html");
}

TEST_F(WebLink, OpenerThatNeverEndsLeavesTheGameNoChildNoThreadAndNothingInherited) {
  install_stub();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::ofstream(dir + "/about.html") << "<html></html>\n";
  // What the game might hold when the link is clicked: a descriptor open
  // without close-on-exec, a blocked and an ignored signal.
  const std::string marker = dir + "/game-private-file";
  const int leaked = open(marker.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(leaked, 0);
  sigset_t usr1, old_mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &old_mask), 0);
  struct sigaction ignore = {}, old_usr2 = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGUSR2, &ignore, &old_usr2), 0);
  const int threads = own_threads();

  const bool started = open_weblink();
  expect_no_child_of_ours();  // at once, while the opener still runs
  EXPECT_EQ(own_threads(), threads) << "a thread was left behind for the opener";

  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGUSR2, &old_usr2, nullptr);
  close(leaked);
  ASSERT_TRUE(started);
  opener = wait_for_stub();
  ASSERT_GT(opener, 0) << "the opener never ran";

  EXPECT_EQ(read_file(dir + "/args"), "file://" + dir + "/about.html\n") << "one argument, the address, once";
  const std::vector<std::string> st = stat_fields(read_file(dir + "/stat"));
  ASSERT_GE(st.size(), 4u);
  EXPECT_NE(std::stoi(st[1]), getpid()) << "the opener is the game's own child";
  EXPECT_EQ(std::stoi(st[3]), opener) << "the opener does not lead a session of its own";
  const std::string status = read_file(dir + "/status");
  EXPECT_EQ(std::stoull(status_field(status, "SigBlk"), nullptr, 16), 0u) << "signals stay blocked in the opener";
  EXPECT_EQ(std::stoull(status_field(status, "SigIgn"), nullptr, 16) & (1ull << (SIGUSR2 - 1)), 0u)
      << "a signal the game ignores stays ignored in the opener";
  const std::string fds = read_file(dir + "/fds");
  EXPECT_EQ(fds.find(marker), std::string::npos) << "the opener inherited the game's descriptor:\n" << fds;
  EXPECT_EQ(fds.substr(0, fds.find('\n')), "/dev/null") << "the opener's standard input";

  // A second click while the first opener still hangs fares the same.
  unlink((dir + "/pid").c_str());
  ASSERT_TRUE(open_weblink());
  expect_no_child_of_ours();
  const pid_t second = wait_for_stub();
  EXPECT_NE(second, opener);
  if (second > 0) kill(second, SIGKILL);
  EXPECT_EQ(own_threads(), threads);
}

TEST_F(WebLink, WithoutAnOpenerItReturnsFalseAndStartsNothing) {
  ASSERT_EQ(mkdir((dir + "/empty").c_str(), 0755), 0);
  setenv("PATH", (dir + "/empty").c_str(), 1);
  take_weblink_failure();
  EXPECT_FALSE(open_weblink());
  EXPECT_TRUE(take_weblink_failure()) << "the player is told";
  EXPECT_FALSE(take_weblink_failure()) << "once";
  EXPECT_FALSE(open_weblink()) << "a second click fares the same";
  EXPECT_TRUE(take_weblink_failure());
  expect_no_child_of_ours();
}

// An opener that ends saying it could not open the page (xdg-open without a
// browser) is told once, after it ended; one that opened it is not.
TEST_F(WebLink, AnOpenerThatFailsIsToldOnce) {
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
  const std::string stub = dir + "/bin/xdg-open";
  setenv("PATH", (dir + "/bin:" + old_path).c_str(), 1);
  take_weblink_failure();
  for (const int status : {4, 0, 3}) {
    SCOPED_TRACE("the opener ends with " + std::to_string(status));
    std::ofstream(stub) << "#!/bin/sh\nsleep 0.2\nexit " << status << "\n";
    ASSERT_EQ(chmod(stub.c_str(), 0755), 0);
    ASSERT_TRUE(open_weblink());
    EXPECT_FALSE(take_weblink_failure()) << "not while it runs";
    bool told = false;
    eventually([&] { return (told = take_weblink_failure()) || status == 0; });
    if (status == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      told = take_weblink_failure();
    }
    EXPECT_EQ(told, status != 0);
    EXPECT_FALSE(take_weblink_failure()) << "told once";
    expect_no_child_of_ours();
  }
}

}  // namespace
