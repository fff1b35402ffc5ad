// The web link against a recording stand-in for xdg-open placed on PATH.
#include "kits/weblink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// State letter of a process ('Z' for a zombie), or 0 once it is gone for good.
char process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  const size_t paren = line.rfind(')');
  return paren + 2 < line.size() ? line[paren + 2] : 0;
}

class WebLink : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/hoplar-weblink-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    const char *path = std::getenv("PATH");
    old_path = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    for (const char *f : {"/bin/xdg-open", "/args", "/pid", "/go"}) unlink((dir + f).c_str());
    rmdir((dir + "/bin").c_str());
    rmdir((dir + "/empty").c_str());
    rmdir(dir.c_str());
  }

  // A stand-in opener that records its pid and arguments, then stays until
  // the test creates the file "go" (or 10 s pass).
  void install_stub() {
    ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
    const std::string stub = dir + "/bin/xdg-open";
    std::ofstream(stub) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$@\" >> '" << dir << "/args'\n"
                        << "echo $$ > '" << dir << "/pid.tmp' && mv '" << dir << "/pid.tmp' '" << dir << "/pid'\n"
                        << "i=0\n"
                        << "while [ ! -e '" << dir << "/go' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n";
    ASSERT_EQ(chmod(stub.c_str(), 0755), 0);
    setenv("PATH", (dir + "/bin:" + old_path).c_str(), 1);
  }

  std::string dir, old_path;
};

TEST_F(WebLink, StartsTheOpenerWithTheAddressWithoutWaitingAndReapsIt) {
  install_stub();
  ASSERT_TRUE(open_weblink());

  const std::string pid_file = dir + "/pid";
  ASSERT_TRUE(eventually([&] { return !read_file(pid_file).empty(); })) << "the opener never ran";
  const pid_t pid = std::stoi(read_file(pid_file));
  EXPECT_EQ(read_file(dir + "/args"), std::string(web_address) + "\n") << "one argument, the address, once";

  // The call came back while the opener was still running.
  const char state = process_state(pid);
  EXPECT_TRUE(state != 0 && state != 'Z') << "state " << state;

  std::ofstream(dir + "/go") << "";
  EXPECT_TRUE(eventually([&] { return process_state(pid) == 0; })) << "the opener was left a zombie";
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "no child of ours is left";
}

TEST_F(WebLink, WithoutAnOpenerItReturnsFalseAndStartsNothing) {
  ASSERT_EQ(mkdir((dir + "/empty").c_str(), 0755), 0);
  setenv("PATH", (dir + "/empty").c_str(), 1);
  EXPECT_FALSE(open_weblink());
  EXPECT_FALSE(open_weblink()) << "a second click fares the same";
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
