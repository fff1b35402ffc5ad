// The hint's solver at work on a thread of its own, so that the frame loop
// never waits for it: the screen sets a question, then looks each frame
// whether the answer has come. A new question, or the thinker's end, stops
// the thinking within one step of the search (about a millisecond). An
// answer the solver knows at once (from a puzzle's table of winnable
// positions, or a position with nothing to jump) is there as soon as the
// question is set, without the thread.
//
// Where the system gives no thread, the search goes on in the frame's own
// look at the answer, a few milliseconds of it a frame (FRAME_BUDGET_MS),
// to the same answer. Where memory runs short, the answer is that no hint
// was found, and short_of_memory() says why.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/threads.h"
#include "screens/play/rules.h"
#include "screens/play/solver.h"

class HintThinker {
 public:
  // Positions the search visits between two looks at whether to stop.
  static constexpr long STEP = 2000;
  // The search a frame does itself when it has no thread: a quarter of a
  // frame.
  static constexpr int FRAME_BUDGET_MS = 4;

  // Throws std::bad_alloc when the solver's tables cannot be had.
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
  // The answer to the question, once it is known. Without a thread, a
  // frame's share of the search is done here first.
  std::optional<SolverAnswer> answer();
  // Drops the question: no answer will come.
  void forget();
  // The last question found no memory to think in.
  bool short_of_memory();

 private:
  void think();
  // Waits until the thread has stopped thinking (asking it to, first).
  void stop_thinking(std::unique_lock<std::mutex> &lock);
  // One step of the search on the current question; the answer is kept when
  // it is known (or memory ran out). Called with the lock held, which it
  // lets go while it searches when `unlocked` says so.
  bool search_step(std::unique_lock<std::mutex> &lock, bool unlocked);

  Solver solver_;  // the thread's alone while it thinks
  std::mutex mutex_;
  std::condition_variable changed_;
  bool thinking_ = false;   // the thread has a question and is at work on it
  bool on_frames_ = false;  // no thread: the question is searched in answer()
  bool drop_ = false;       // the question is no longer wanted
  bool ending_ = false;
  bool short_of_memory_ = false;
  std::optional<SolverAnswer> answer_;
  Thread worker_;  // last: it ends before what it uses goes
};
