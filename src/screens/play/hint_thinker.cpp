// The hint's solver thinking beside the frames, on its thread or, without
// one, a frame's share at a time.
#include "screens/play/hint_thinker.h"

#include <atomic>
#include <chrono>
#include <new>
#include <utility>

#include "screens/play/opening_line.h"

namespace {

// The thinkers of the process at work now, counted as threads are (a
// process-wide figure, for diagnosis and the tests that look at a screen's
// thinker from outside).
std::atomic<int> thinkers_at_work{0};

SolverAnswer gave_up() {
  SolverAnswer a;
  a.verdict = Verdict::GaveUp;
  return a;
}

using Clock = std::chrono::steady_clock;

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
  worker_.join();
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
  on_frames_ = false;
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
  short_of_memory_ = false;
  // The thread is idle: the solver is this thread's until it is handed over.
  SolverAnswer first;
  try {
    if (!solver_.ask(position, known_line.empty() ? nullptr : &known_line, true)) return false;
    first = solver_.step(1);
  } catch (const std::bad_alloc &) {
    short_of_memory_ = true;
    tell(gave_up(), false);
    return true;
  }
  if (first.verdict != Verdict::Thinking) {
    tell(first, false);
    return true;
  }
  // A line known from here already: it is the first answer.
  if (first_answer_work_ > 0 && !first.line.empty()) tell(first, true);
  asked_ = Clock::now();
  // A thread that could not start is tried again at the next question: the
  // system may have one to give by then.
  if (!worker_.started() && !worker_.start([this] { think(); }, "the hint's search")) {
    on_frames_ = true;
    return true;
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

bool HintThinker::short_of_memory() {
  std::lock_guard<std::mutex> lock(mutex_);
  return short_of_memory_;
}

std::optional<HintNews> HintThinker::news() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (on_frames_) {
    const auto until = Clock::now() + std::chrono::milliseconds(FRAME_BUDGET_MS);
    bool done = false;
    while (!done && Clock::now() < until) done = think_step(lock, false);
    if (done) on_frames_ = false;
  }
  return news_;
}

void HintThinker::think() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || thinking_; });
    if (thinking_) {
      // At work: the solver is this thread's until thinking_ is cleared.
      while (!drop_ && !think_step(lock, true)) {
      }
      thinking_ = false;
      --thinkers_at_work;
      changed_.notify_all();
    }
    if (ending_) break;
  }
}

bool HintThinker::think_step(std::unique_lock<std::mutex> &lock, bool unlocked) {
  SolverAnswer a;
  bool no_memory = false;
  if (unlocked) lock.unlock();
  try {
    a = solver_.step(STEP);
  } catch (const std::bad_alloc &) {
    no_memory = true;
  }
  const long work = solver_.work_done();
  const Clock::duration thought = Clock::now() - asked_;
  if (unlocked) lock.lock();
  if (drop_) return true;
  if (no_memory) {
    short_of_memory_ = true;
    if (!news_) {
      tell(gave_up(), false);
    } else {
      news_->looking = false;  // the line found so far stands
      news_->version = ++version_;
    }
    return true;
  }
  if (a.verdict != Verdict::Thinking) {
    tell(a, false);
    return true;
  }
  const bool first = !news_ && first_answer_work_ > 0 &&
                     (work >= first_answer_work_ || thought >= std::chrono::milliseconds(FIRST_ANSWER_MS));
  const bool better = news_ && a.pegs_at_end < news_->answer.pegs_at_end;
  if (!a.line.empty() && (first || better)) tell(a, true);
  if (thought < std::chrono::seconds(THINKING_SECONDS)) return false;
  // Thought for long enough: the best line found stands.
  if (news_) {
    news_->looking = false;
    news_->version = ++version_;
  } else {
    tell(gave_up(), false);
  }
  return true;
}
