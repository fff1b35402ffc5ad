#include "screens/play/hint_thinker.h"

#include <chrono>
#include <new>
#include <utility>

namespace {

SolverAnswer gave_up() {
  SolverAnswer a;
  a.verdict = Verdict::GaveUp;
  return a;
}

}  // namespace

HintThinker::HintThinker(const Grid &board, Level level, std::size_t table_bytes)
    : solver_(board, level, table_bytes) {}

HintThinker::~HintThinker() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    ending_ = true;
    drop_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::string HintThinker::use_winnable_table(std::string table, const Grid &opening) {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  return solver_.use_winnable_table(std::move(table), opening);
}

void HintThinker::stop_thinking(std::unique_lock<std::mutex> &lock) {
  drop_ = true;
  changed_.wait(lock, [this] { return !thinking_; });
  drop_ = false;
  on_frames_ = false;
}

bool HintThinker::ask(const Grid &position, const std::vector<Jump> &known_line) {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  answer_.reset();
  short_of_memory_ = false;
  // The thread is idle: the solver is this thread's until it is handed over.
  SolverAnswer first;
  try {
    if (!solver_.ask(position, known_line.empty() ? nullptr : &known_line, true)) return false;
    first = solver_.step(1);
  } catch (const std::bad_alloc &) {
    short_of_memory_ = true;
    answer_ = gave_up();
    return true;
  }
  if (first.verdict != Verdict::Thinking) {
    answer_ = first;
    return true;
  }
  // A thread that could not start is tried again at the next question: the
  // system may have one to give by then.
  if (!worker_.started() && !worker_.start([this] { think(); }, "the hint's search")) {
    on_frames_ = true;
    return true;
  }
  thinking_ = true;
  lock.unlock();
  changed_.notify_all();
  return true;
}

void HintThinker::forget() {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  answer_.reset();
}

bool HintThinker::short_of_memory() {
  std::lock_guard<std::mutex> lock(mutex_);
  return short_of_memory_;
}

bool HintThinker::search_step(std::unique_lock<std::mutex> &lock, bool unlocked) {
  SolverAnswer a;
  bool no_memory = false;
  if (unlocked) lock.unlock();
  try {
    a = solver_.step(STEP);
  } catch (const std::bad_alloc &) {
    no_memory = true;
  }
  if (unlocked) lock.lock();
  if (no_memory) {
    a = gave_up();
    short_of_memory_ = true;
  }
  if (a.verdict == Verdict::Thinking) return false;
  if (!drop_) answer_ = std::move(a);  // moved: nothing to allocate on the thread
  return true;
}

std::optional<SolverAnswer> HintThinker::answer() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (on_frames_ && !answer_) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(FRAME_BUDGET_MS);
    while (!search_step(lock, false) && std::chrono::steady_clock::now() < until) {
    }
    if (answer_) on_frames_ = false;
  }
  return answer_;
}

void HintThinker::think() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || thinking_; });
    if (ending_) break;
    // At work: the solver is this thread's until thinking_ is cleared.
    while (!drop_ && !search_step(lock, true)) {
    }
    thinking_ = false;
    changed_.notify_all();
  }
  thinking_ = false;
  changed_.notify_all();
}
