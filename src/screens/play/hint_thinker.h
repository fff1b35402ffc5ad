// The hint's solver at work on a thread of its own, so that the frame loop
// never waits for it: the screen sets a question, then looks each frame
// whether the answer has come. A new question, or the thinker's end, stops
// the thinking within one step of the search (about a millisecond). An
// answer the solver knows at once (from a puzzle's table of winnable
// positions, or a position with nothing to jump) is there as soon as the
// question is set, without the thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screens/play/rules.h"
#include "screens/play/solver.h"

class HintThinker {
 public:
  // Positions the search visits between two looks at whether to stop.
  static constexpr long STEP = 2000;

  HintThinker(const Grid &board, Level level, std::size_t table_bytes);
  // Stops the thinking and waits for the thread.
  ~HintThinker();
  HintThinker(const HintThinker &) = delete;
  HintThinker &operator=(const HintThinker &) = delete;

  // Takes a puzzle's table of winnable positions into use (see
  // Solver::use_winnable_table), before the first question.
  std::string use_winnable_table(std::string table, const Grid &opening);
  // Sets the question (see Solver::ask: the position is one a game came to
  // from its opening), dropping any before. False when the solver cannot
  // take the position: there will be no answer.
  bool ask(const Grid &position, const std::vector<Jump> &known_line);
  // The answer to the question, once it is known.
  std::optional<SolverAnswer> answer();
  // Drops the question: no answer will come.
  void forget();

 private:
  void think();
  // Waits until the thread has stopped thinking (asking it to, first).
  void stop_thinking(std::unique_lock<std::mutex> &lock);

  Solver solver_;  // the thread's alone while it thinks
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool thinking_ = false;  // the thread has a question and is at work on it
  bool drop_ = false;      // the question is no longer wanted
  bool ending_ = false;
  std::optional<SolverAnswer> answer_;
};
