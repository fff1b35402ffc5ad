// The hint as the play screen holds it: the question asked of the solver, its
// news looked at once a frame, and what the hint has to show and to say.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/play/hint_thinker.h"
#include "screens/play/rules.h"

// The hint's solver, made when the first hint of a board is asked and ended
// with the screen: the bytes of its table of decided positions (as fast as
// the solver's default table on every position measured, in a quarter of
// its memory: bench/bench_solver.cpp).
constexpr std::size_t HINT_TABLE_BYTES = std::size_t(8) << 20;
// The same on a strategy board, whose hint thinks on with its beams and
// lines known beside the table (about 5 MB more): all of it within 10 MB.
constexpr std::size_t HINT_STRATEGY_TABLE_BYTES = std::size_t(4) << 20;
// The longest file of winnable positions read (Full Cross's is 2.4 MB).
constexpr std::size_t HINT_TABLE_FILE_MAX = std::size_t(16) << 20;
// The longest file of a strategy board's best line from its opening read
// (Big Round's, of 83 jumps, is under 2 kB).
constexpr std::size_t OPENING_LINE_FILE_MAX = std::size_t(64) << 10;
// Frames the hint thinks, at the most, before "Thinking..." shows (about a
// tenth of a second: an answer that comes sooner shows no such flash).
constexpr int HINT_QUIET_FRAMES = 6;

// What the hint says under a strategy board of the line it shows: the pegs
// it leaves, and whether it is the best (`proven`), the best so far while the
// thinker looks on (`looking`), or the best it found before it stopped.
std::string strategy_hint_message(int pegs, bool proven, bool looking);

// What a frame's look at the thinker brought.
struct HintLook {
  bool changed = false;       // the hint shows or says something new
  std::optional<Jump> came;   // a jump to show, newly come
  std::optional<Jump> was;    // the jump shown before it, if one was
};

class PlayHint {
 public:
  // The hint of `board` from its `opening`; `table` is the file of its table
  // of winnable positions (a puzzle) or of its best line from the opening (a
  // strategy board), empty for none: the hint then searches.
  PlayHint(int board, const Grid &opening, std::string table);

  // Asks about `grid`, a position the game came to from its opening. True
  // when the screen changes (nothing does while the answer is on its way,
  // or while a line shown is still being bettered).
  bool ask(const Grid &grid);
  // Once a frame: whether the answer has come, or (on a strategy board) a
  // better line since. A wait of more than a few frames is shown.
  HintLook look();
  // After a jump from (from_row, from_col) to (to_row, to_col): a hint shown
  // is spent; when the jump was the hint's, the rest of its line goes with
  // the next question. True when something shown went.
  bool jumped(int from_row, int from_col, int to_row, int to_col);
  // The board went back to another position: the line known goes too.
  void forget();
  // Paused: an answer not come yet is asked for again, and a line shown is
  // no longer bettered.
  void pause();

  // The jump shown, if any.
  std::optional<Jump> shown_jump() const;
  // Whether the answer is still awaited.
  bool thinking() const { return state_ == State::Thinking; }
  // Whether nothing was asked since the board last changed.
  bool idle() const { return state_ == State::None; }
  // What the hint says under the board (empty for nothing).
  std::string message() const;

 private:
  enum class State { None, Thinking, Jump, NoWay, GaveUp, NoMemory };

  void stop();
  void make_thinker();

  const int board_;
  const Grid opening_;
  const std::string table_;
  std::unique_ptr<HintThinker> thinker_;  // made at the first question, ended with the hint
  State state_ = State::None;
  Jump jump_{};
  std::vector<Jump> line_;
  int pegs_ = 0;
  bool proven_ = false;      // no line leaves fewer pegs
  bool looking_ = false;     // the thinker looks on for a better line
  int shown_version_ = 0;    // the thinker's news shown
  int frames_thinking_ = 0;  // frames since the question, while thinking
};
