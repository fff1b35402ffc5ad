// The hint's solver at work on a thread of its own, so that the frame loop
// never waits for it: the screen sets a question, then looks each frame at
// what the thinker has to say. A new question, stop(), forget() or the
// thinker's end stops the thinking within one step of the search (at most
// 3.4 ms of CPU on the positions of bench/hint_quality.cpp). An answer the solver knows at once (from a puzzle's table of
// winnable positions, a line known to be the best, or a position with
// nothing to jump) is there as soon as the question is set, without the
// thread.
//
// On a strategy board the thinking goes on after the first answer: that
// comes once the search has done the work of a first answer (the solver's
// own work limit) or thought for FIRST_ANSWER_MS, or at once when a line from the
// position is known already (the board's best line from its opening, or one
// an earlier question found); the search then goes on, and each better line
// it finds replaces the answer, until it has proven its line the best, is
// stopped, or has thought for THINKING_SECONDS. Every line found is
// remembered by the solver for the rest of the game (see solver.h), so
// asking again never gets a worse answer.
//
// Where the system gives no thread, the search goes on in the frame's own
// look at the news, a few milliseconds of it a frame (FRAME_BUDGET_MS), to
// the same answers. Where memory runs short, the answer is that no hint was
// found, and short_of_memory() says why.
#pragma once

#include <chrono>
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

// What the hint has to say about the question as it stands.
struct HintNews {
  // Verdict::Jump: the best line found so far (its jump, line, pegs at the
  // end and whether it is proven the best); otherwise the solver's verdict.
  SolverAnswer answer;
  bool looking = false;  // the search goes on: a better line may come
  int version = 0;       // grows with each new answer to the question
};

class HintThinker {
 public:
  // Positions the search visits between two looks at whether to stop.
  static constexpr long STEP = 2000;
  // The longest a question is thought about (then its best line stands).
  static constexpr int THINKING_SECONDS = 120;
  // On a strategy board, the first answer is the best line found once the
  // search has done the work of a first answer (the solver's own work limit)
  // or thought for this long, whichever comes first (or the first line
  // found, if later): the answer within a tenth of a second on a machine
  // whose other work leaves the thread half a core.
  static constexpr int FIRST_ANSWER_MS = 40;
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
  // Takes a strategy board's best line from its opening (the text of its
  // file, opening_line.h) into the solver's lines known: an empty string
  // when it is, else why not.
  std::string use_opening_line(const std::string &text, const Grid &opening);
  // Sets the question (see Solver::ask: the position is one a game came to
  // from its opening), dropping any before. False when the solver cannot
  // take the position: there will be no answer.
  bool ask(const Grid &position, const std::vector<Jump> &known_line);
  // What there is to say about the question, once there is something.
  // Without a thread, a frame's share of the search is done here first.
  std::optional<HintNews> news();
  // Stops the thinking, keeping the answer as it stands (a pause, say).
  void stop();
  // Drops the question: no answer will come.
  void forget();
  // The last question found no memory to think in.
  bool short_of_memory();

  // Bytes the solver holds, while it is not thinking (0 while it is).
  std::size_t bytes();

  // Thinkers of the process at work on a question now.
  static int at_work();

 private:
  void think();
  // One step of the search on the question asked at `asked`: the news told
  // as it betters; true once the question is done with (answered, dropped,
  // thought about for THINKING_SECONDS, or out of memory). Called with the
  // lock held, which it lets go while it searches when `unlocked` says so.
  bool think_step(std::unique_lock<std::mutex> &lock, bool unlocked);
  // Waits until the thread has stopped thinking (asking it to, first).
  void stop_thinking(std::unique_lock<std::mutex> &lock);
  // Makes `a` the news (under the lock).
  void tell(const SolverAnswer &a, bool looking);

  Solver solver_;  // the thread's alone while it thinks
  long first_answer_work_ = 0;  // positions before a first answer (0: the final one only)
  std::mutex mutex_;
  std::condition_variable changed_;
  bool thinking_ = false;   // the thread has a question and is at work on it
  bool on_frames_ = false;  // no thread: the question is searched in news()
  bool drop_ = false;       // the question is no longer wanted
  bool ending_ = false;
  bool short_of_memory_ = false;
  std::chrono::steady_clock::time_point asked_{};  // when the question was set
  std::optional<HintNews> news_;
  int version_ = 0;
  Thread worker_;  // last: it ends before what it uses goes
};
