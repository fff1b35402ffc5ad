#include "screens/play/hint_thinker.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>

#include "screens/play/opening_line.h"

namespace {
std::atomic<int> thinkers_at_work{0};
}  // namespace

HintThinker::HintThinker(const Grid &board, Level level, std::size_t table_bytes)
    : solver_(board, level, table_bytes) {
  // A strategy question's work limit is the work of its first answer; the
  // thinking goes on after it without one.
  if (level == Level::Strategy) first_answer_work_ = solver_.work_limit();
  solver_.set_work_limit(0);
}

HintThinker::~HintThinker() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    ending_ = true;
    drop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

int HintThinker::at_work() { return thinkers_at_work.load(); }

std::size_t HintThinker::bytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return thinking_ ? 0 : solver_.bytes();
}

std::string HintThinker::use_winnable_table(std::string table, const Grid &opening) {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  return solver_.use_winnable_table(std::move(table), opening);
}

std::string HintThinker::use_opening_line(const std::string &text, const Grid &opening) {
  OpeningLine line;
  const std::string why = read_opening_line(text, opening, line);
  if (!why.empty()) return why;
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  if (!solver_.remember_line(opening, line.jumps, line.proven))
    return "its jumps do not play from this board's opening to the end";
  return "";
}

void HintThinker::stop_thinking(std::unique_lock<std::mutex> &lock) {
  drop_ = true;
  changed_.wait(lock, [this] { return !thinking_; });
  drop_ = false;
}

void HintThinker::tell(const SolverAnswer &a, bool looking) {
  news_ = HintNews{a, looking, ++version_};
  if (a.verdict == Verdict::Thinking) {
    // The best line so far, told as an answer.
    news_->answer.verdict = Verdict::Jump;
    news_->answer.jump = a.line.front();
  }
}

bool HintThinker::ask(const Grid &position, const std::vector<Jump> &known_line) {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  news_.reset();
  // The thread is idle: the solver is this thread's until it is handed over.
  if (!solver_.ask(position, known_line.empty() ? nullptr : &known_line, true)) return false;
  const SolverAnswer first = solver_.step(1);
  if (first.verdict != Verdict::Thinking) {
    tell(first, false);
    return true;
  }
  // A line known from here already: it is the first answer.
  if (first_answer_work_ > 0 && !first.line.empty()) tell(first, true);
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
  ++thinkers_at_work;
  lock.unlock();
  changed_.notify_all();
  return true;
}

void HintThinker::stop() {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  if (news_ && news_->looking) {
    news_->looking = false;
    news_->version = ++version_;
  }
}

void HintThinker::forget() {
  std::unique_lock<std::mutex> lock(mutex_);
  stop_thinking(lock);
  news_.reset();
}

std::optional<HintNews> HintThinker::news() {
  std::lock_guard<std::mutex> lock(mutex_);
  return news_;
}

void HintThinker::think() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || thinking_; });
    if (thinking_) {
      think_on(lock, Clock::now());
      thinking_ = false;
      --thinkers_at_work;
      changed_.notify_all();
    }
    if (ending_) break;
  }
}

void HintThinker::think_on(std::unique_lock<std::mutex> &lock, std::chrono::steady_clock::time_point asked) {
  using Clock = std::chrono::steady_clock;
  // At work: the solver is this thread's until thinking_ is cleared.
  while (!drop_) {
    lock.unlock();
    const SolverAnswer a = solver_.step(STEP);
    const long work = solver_.work_done();
    const Clock::duration thought = Clock::now() - asked;
    const bool late = thought >= std::chrono::seconds(THINKING_SECONDS);
    lock.lock();
    if (drop_) return;
    if (a.verdict != Verdict::Thinking) {
      tell(a, false);
      return;
    }
    const bool first = !news_ && first_answer_work_ > 0 &&
                       (work >= first_answer_work_ || thought >= std::chrono::milliseconds(FIRST_ANSWER_MS));
    const bool better = news_ && a.pegs_at_end < news_->answer.pegs_at_end;
    if (!a.line.empty() && (first || better)) tell(a, true);
    if (late) {
      // Thought for long enough: the best line found stands.
      if (news_) {
        news_->looking = false;
        news_->version = ++version_;
      } else {
        tell(SolverAnswer{Verdict::GaveUp, {}, {}, 0, false}, false);
      }
      return;
    }
  }
}
