// The solver (tools/solver) run as the Xvfb tests run it, for the tests that
// check its answers: the exit status and what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testenv {

struct SolverRun {
  int status = -1;  // -1: it did not run or did not exit
  std::string out;
};

// Runs `solver` with `args`, each quoted, its error output dropped.
inline SolverRun run_solver(const std::string &solver, const std::vector<std::string> &args) {
  SolverRun r;
  std::string cmd = "'" + solver + "'";
  for (const std::string &a : args) cmd += " '" + a + "'";
  cmd += " 2>/dev/null";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace testenv
