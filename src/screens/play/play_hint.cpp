// The play screen's hint: asking, looking at the news, and what it says.
#include "screens/play/play_hint.h"

#include <cstdio>
#include <new>
#include <utility>

#include "assets/catalogue.h"
#include "kits/files.h"

// When proven is set, it wins over looking. For example, (1, false, true) gives "A line that
// leaves 1 peg; still looking...".
std::string strategy_hint_message(int pegs, bool proven, bool looking) {
  const std::string count = std::to_string(pegs) + (pegs == 1 ? " peg" : " pegs");
  if (proven) return "The best line from here leaves " + count + ".";
  if (looking) return "A line that leaves " + count + "; still looking...";
  return "The best line found leaves " + count + ".";
}

PlayHint::PlayHint(int board, const Grid &opening, std::string table)
    : board_(board), opening_(opening), table_(std::move(table)) {}

bool PlayHint::ask(const Grid &grid) {
  // Asked already: the answer is on its way, or shown and still bettered.
  if (state_ == State::Thinking || (state_ == State::Jump && looking_)) return false;
  // If making the thinker failed, thinker_ stays null, so each later ask tries make_thinker again.
  if (!thinker_) make_thinker();
  frames_thinking_ = 0;
  // The news version is reset, so the first news for this question is not skipped as already
  // shown.
  shown_version_ = 0;
  if (!thinker_) {
    state_ = State::NoMemory;
    return true;
  }
  // line_ carries the rest of the last hinted line, left by jumped, into the new question.
  state_ = thinker_->ask(grid, line_) ? State::Thinking : State::GaveUp;
  return true;
}

HintLook PlayHint::look() {
  HintLook seen;
  // The thinker is polled only while an answer is awaited or a shown line is still being bettered.
  if (state_ != State::Thinking && !(state_ == State::Jump && looking_)) return seen;
  const std::optional<HintNews> news = thinker_->news();
  if (!news) {
    // A change is reported once, on the HINT_QUIET_FRAMES-th quiet frame (the 6th). After that,
    // message keeps "Thinking..." because it tests for >=.
    if (++frames_thinking_ == HINT_QUIET_FRAMES) seen.changed = true;
    return seen;
  }
  // News with a version already handled brings nothing new to show.
  if (news->version == shown_version_) return seen;
  shown_version_ = news->version;
  const SolverAnswer &answer = news->answer;
  switch (answer.verdict) {
    case Verdict::Thinking:
      return seen;
    case Verdict::Jump:
      // was is set only when a jump was already shown. The screen uses it to decide whether the
      // cursor follows the better line.
      if (state_ == State::Jump) seen.was = jump_;
      seen.came = answer.jump;
      state_ = State::Jump;
      jump_ = answer.jump;
      line_ = answer.line;
      pegs_ = answer.pegs_at_end;
      proven_ = answer.proven;
      looking_ = news->looking;
      break;
    case Verdict::NoWay:
    case Verdict::Over:
      state_ = State::NoWay;
      line_.clear();
      break;
    case Verdict::GaveUp:
      // Running short of memory is reported apart from a plain give-up, so the message can say
      // which one happened.
      state_ = thinker_->short_of_memory() ? State::NoMemory : State::GaveUp;
      line_.clear();
      break;
  }
  seen.changed = true;
  return seen;
}

bool PlayHint::jumped(int from_row, int from_col, int to_row, int to_col) {
  // Only when the player made exactly the hinted jump, and jumps remain after it, is that jump
  // dropped and the rest kept for the next ask. Otherwise the line is forgotten.
  if (state_ == State::Jump && jump_.to_row == to_row && jump_.to_col == to_col && jump_.from_row == from_row &&
      jump_.from_col == from_col && line_.size() > 1) {
    line_.erase(line_.begin());
  } else {
    line_.clear();
  }
  // This is read before stop resets state_ to None.
  const bool shown = state_ != State::None;
  stop();
  return shown;
}

void PlayHint::forget() {
  line_.clear();
  stop();
}

void PlayHint::pause() {
  // A pending question is dropped to None, so a later ask asks again. A shown jump stays on
  // screen, but the thinker stops bettering it.
  if (state_ == State::Thinking) stop();
  if (thinker_ && looking_) thinker_->stop();
}

std::optional<Jump> PlayHint::shown_jump() const {
  if (state_ != State::Jump) return std::nullopt;
  return jump_;
}

std::string PlayHint::message() const {
  switch (state_) {
    // The message stays blank for the first quiet frames, so a quick answer causes no flash.
    case State::Thinking: return frames_thinking_ >= HINT_QUIET_FRAMES ? "Thinking..." : "";
    case State::Jump:
      if (!is_strategy(board_)) return "";
      return strategy_hint_message(pegs_, proven_, looking_);
    case State::NoWay:
      return is_strategy(board_) ? "No jump is left to make: UNDO takes one back."
                                 : "No jump can win from here: UNDO takes one back.";
    case State::GaveUp: return "No hint found this time: play on, or UNDO.";
    case State::NoMemory: return "Not enough memory to think of a hint: play on, or UNDO.";
    case State::None: break;
  }
  return "";
}

// The hint shown goes, and its thinking stops.
void PlayHint::stop() {
  // thinker_ is null when making it ran out of memory.
  if (thinker_) thinker_->forget();
  state_ = State::None;
}

// The solver and its tables: none where memory is short (the hint says so).
void PlayHint::make_thinker() {
  const bool strategy = is_strategy(board_);
  try {
    thinker_ = std::make_unique<HintThinker>(opening_, strategy ? Level::Strategy : Level::Puzzle,
                                             strategy ? HINT_STRATEGY_TABLE_BYTES : HINT_TABLE_BYTES);
  } catch (const std::bad_alloc &) {
    // thinker_ stays null, so the next ask reports NoMemory.
    std::fputs("hoplar: not enough memory for the hint's solver\n", stderr);
    return;
  }
  // Without a table file, the thinker answers by searching alone.
  if (table_.empty()) return;
  std::string why;
  try {
    std::string bytes;
    const FileRead read = read_bounded(table_.c_str(), strategy ? OPENING_LINE_FILE_MAX : HINT_TABLE_FILE_MAX, bytes);
    // The read's outcome becomes a reason; an empty reason means the whole file was read.
    why = read == FileRead::Whole     ? ""
          : read == FileRead::Missing ? "there is no such file"
          : read == FileRead::TooLong ? "it is too long"
                                      : "it cannot be read";
    // A strategy board loads its best line from the opening, while a puzzle loads its table of
    // winnable positions.
    if (why.empty())
      why = strategy ? thinker_->use_opening_line(bytes, opening_)
                     : thinker_->use_winnable_table(std::move(bytes), opening_);
  } catch (const std::bad_alloc &) {
    // Running out of memory while reading or loading the file is treated as one more reason to
    // search instead.
    why = "there is not enough memory to read it";
  }
  // The hint still answers, by searching: slower on the largest board, and
  // on a strategy board from the opening without its best line.
  if (!why.empty()) std::fprintf(stderr, "hoplar: %s: %s; the hint searches instead\n", table_.c_str(), why.c_str());
}
