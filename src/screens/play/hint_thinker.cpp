#include "screens/play/hint_thinker.h"

#include <pthread.h>
#include <signal.h>

HintThinker::HintThinker(const Grid &board, Level level, std::size_t table_bytes)
    : solver_(board, level, table_bytes) {}

HintThinker::~HintThinker() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    ending_ = true;
    drop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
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
}

bool HintThinker::ask(const Grid &position, const std::vector<Jump> &known_line) {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  answer_.reset();
  // The thread is idle: the solver is this thread's until it is handed over.
  if (!solver_.ask(position, known_line.empty() ? nullptr : &known_line, true)) return false;
  const SolverAnswer first = solver_.step(1);
  if (first.verdict != Verdict::Thinking) {
    answer_ = first;
    return true;
  }
  if (!worker_.joinable()) {
    // The thread takes no signal: a close asked for by a signal goes to the
    // frame loop, which ends the screen and with it this thinker.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    worker_ = std::thread([this] { think(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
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

std::optional<SolverAnswer> HintThinker::answer() {
  std::lock_guard<std::mutex> lock(mutex_);
  return answer_;
}

void HintThinker::think() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || thinking_; });
    if (ending_) break;
    // At work: the solver is this thread's until thinking_ is cleared.
    SolverAnswer a;
    while (!drop_) {
      lock.unlock();
      a = solver_.step(STEP);
      lock.lock();
      if (a.verdict != Verdict::Thinking) {
        if (!drop_) answer_ = a;
        break;
      }
    }
    thinking_ = false;
    changed_.notify_all();
  }
  thinking_ = false;
  changed_.notify_all();
}
