// The play screen: one board, its clock and five buttons; undo takes a jump
// back, the hint asks the solver for a jump that still wins (on a strategy
// board, the best line it knows, which it goes on bettering while the player
// looks at the board).
#include "screens/play/play_screen.h"

#include <allegro.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "kits/files.h"
#include "kits/weblink.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/draw.h"
#include "screens/play/hint_thinker.h"
#include "screens/play/kept_game.h"

namespace {

// The cell cursor starts on the grid's centre cell.
constexpr int CURSOR_START = GRID_SIDE / 2;
// The mark around the cursor's cell: a ring just outside a peg.
constexpr int CURSOR_RING_RADIUS = CELL_PITCH / 2 + 1;

// The play screen's keyboard: a cell cursor on the board, or one of the
// other places.
struct PlayFocus {
  int place = PLAY_BOARD_PLACE;
  int row = CURSOR_START, col = CURSOR_START;

  PlayAction action() const { return PLAY_PLACES[place].action; }

  // Tab and Shift+Tab go round the places; on the board the arrows move
  // the cursor, on the buttons they go along the row, Up back to the board.
  void move(const Grid &grid, FocusKey k) {
    if (k == FocusKey::Next || k == FocusKey::Previous) {
      place = ring_step(place, PLAY_FOCUS_PLACE_COUNT, k == FocusKey::Next ? 1 : -1);
      return;
    }
    const PlayAction here = action();
    if (here == PlayAction::Board) {
      switch (k) {
        case FocusKey::Up: step_on_board(grid, GRID_SIDE, row, col, -1, 0); break;
        case FocusKey::Down: step_on_board(grid, GRID_SIDE, row, col, 1, 0); break;
        case FocusKey::Left: step_on_board(grid, GRID_SIDE, row, col, 0, -1); break;
        case FocusKey::Right: step_on_board(grid, GRID_SIDE, row, col, 0, 1); break;
        default: break;
      }
    } else if (here == PlayAction::WebLink) {
      if (k == FocusKey::Down) place = PLAY_BOARD_PLACE;
    } else if (k == FocusKey::Up) {
      place = PLAY_BOARD_PLACE;
    } else if (k == FocusKey::Left || k == FocusKey::Right) {
      const int to = row_step(place, PLAY_FOCUS_PLACE_COUNT, k == FocusKey::Right ? 1 : -1);
      if (to > PLAY_BOARD_PLACE) place = to;
    }
  }

  // What a press does: a click on the cursor's cell, or on the place.
  PlayHit hit() const { return action() == PlayAction::Board ? PlayHit{PlayAction::Board, row, col} : PlayHit{action()}; }

  void draw(BITMAP *target) const {
    if (action() == PlayAction::Board)
      draw_focus_ring(target, BOARD_X + CELL_PITCH * col + CELL_PITCH / 2, BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2,
                      CURSOR_RING_RADIUS);
    else
      draw_focus_box(target, PLAY_PLACES[place].area);
  }

  // Where draw paints.
  HotSpot area() const {
    if (action() == PlayAction::Board)
      return focus_ring_reach(BOARD_X + CELL_PITCH * col + CELL_PITCH / 2, BOARD_Y + CELL_PITCH * row + CELL_PITCH / 2,
                              CURSOR_RING_RADIUS);
    return focus_box_reach(PLAY_PLACES[place].area);
  }

  bool operator!=(const PlayFocus &o) const { return place != o.place || row != o.row || col != o.col; }
};

// The keys that take a jump back (Backspace, Ctrl+Z), that make again the
// jump last taken back (Ctrl+Y, Ctrl+Shift+Z) and that ask for a hint (H);
// held down, they act again at the keyboard's repeat pace.
bool undo_key(const InputEvent &e) {
  if (!e.pressing()) return false;
  if (e.scancode == KEY_BACKSPACE) return true;
  return e.scancode == KEY_Z && (e.mods & MOD_CTRL) && !(e.mods & MOD_SHIFT);
}
bool redo_key(const InputEvent &e) {
  if (!e.pressing() || !(e.mods & MOD_CTRL)) return false;
  return e.scancode == KEY_Y || (e.scancode == KEY_Z && (e.mods & MOD_SHIFT));
}
bool hint_key(const InputEvent &e) { return e.pressing(KEY_H); }

// The cell a picture pixel is on, if it is on the board.
std::optional<PlayHit> cell_at(int px, int py) {
  const PlayHit hit = play_hit(px, py);
  if (hit.action != PlayAction::Board) return std::nullopt;
  return hit;
}

// What the hint shows.
enum class HintState { None, Thinking, Jump, NoWay, GaveUp, NoMemory };

// A puzzle stuck with pegs to spare, in the hint's voice.
const char *const STUCK_MESSAGE = "No jump is left: UNDO takes one back, or PLAY AGAIN.";
// A game played on where it was left, until its next jump.
const char *const CONTINUED_MESSAGE = "Your game, as you left it. PLAY AGAIN starts afresh.";

// How long a hole that no jump can reach answers a click (a third of a second).
constexpr int REFUSAL_FRAMES = 20;

// The wait between frames while the game is paused.
constexpr int PAUSED_FRAME_MS = 50;

class PlayScreen : public FrameScreen {
 public:
  // `hint_table`: the file of the board's table of winnable positions
  // (empty: none, the hint searches). A game kept for the board is played
  // on where it was left.
  PlayScreen(int board, const Grid &grid, std::string hint_table, const KeptGames &kept)
      : board_(board), grid_(grid), opening_(grid), hint_table_(std::move(hint_table)), kept_(kept) {
    if (std::optional<KeptGame> game = kept_.take_up(board_, opening_)) {
      grid_ = game->now.grid;
      selection_ = game->now.selection;
      history_ = game->history;
      hinted_ = game->hinted;
      set_clock_seconds(game->seconds);
      follow_clock_minutes();
      continued_ = true;
      continued_at_ = history_.size();
      if (selection_.flag) {
        focus_.row = selection_.row;
        focus_.col = selection_.col;
      }
    }
  }

  // However the board is left unfinished (a button, Esc, the window closed,
  // a signal), the game is kept for it.
  ~PlayScreen() override {
    if (!over_) keep();
  }

  std::optional<Next> act(const FrameInput &in) override {
    for (const InputEvent &e : in.events)
      if (std::optional<Next> next = paused_ ? while_paused(e) : on(e)) return next;
    // Paused, the screen sleeps: nothing changes, nothing is drawn.
    if (paused_) return std::nullopt;
    follow_carried_peg(in.mx, in.my);
    fade_refusal();
    think();

    seconds_ = clock_seconds();
    // A board left on for longer than the clock can show is given up.
    if (clock_hours(seconds_) > CLOCK_MAX_HOURS) {
      end_kept_game();
      return Next::main_menu();
    }
    if (seconds_ != shown_seconds_) mark_changed();
    return std::nullopt;
  }

  void draw(BITMAP *target) override {
    draw_sprite(target, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(target, item(ITEM_PLAY_PICTURE), PLAY_PICTURE_X, PLAY_PICTURE_Y);
    draw_place_pictures(target, assets().sprites, PLAY_PLACES);
    draw_pause_button(target, PLAY_PLACES[PLAY_PAUSE_PLACE].area, paused_);
    draw_clock(target, seconds_, CLOCK_X, CLOCK_Y);
    shown_seconds_ = seconds_;
    if (paused_) {
      draw_pause_card(target);
      return;
    }
    if (carried_) {
      // The carried peg has left its hole.
      Grid shown = grid_;
      cell(shown, carried_->row, carried_->col) = HOLE;
      draw_board(target, shown);
    } else {
      draw_board(target, grid_);
    }
    if (refused_frames_ > 0)
      draw_refused_hole(target, refused_.row, refused_.col, refused_frames_ / static_cast<double>(REFUSAL_FRAMES));
    if (hint_ == HintState::Jump)
      draw_hint_marks(target, hint_jump_, cell(grid_, hint_jump_.from_row, hint_jump_.from_col) == SELECTED_PEG);
    const std::string message = hint_message();
    if (!message.empty()) draw_play_message(target, message.c_str());
    if (focus_shown()) focus_.draw(target);
    if (carried_) draw_carried_peg(target, carried_x_, carried_y_);
  }

  std::vector<HotSpot> focus_areas() const override { return {focus_.area()}; }

  // Paused, the frame loop sleeps: the pointer is not drawn and frames come
  // slower (the events wait for them, nothing is lost).
  bool draws_pointer() const override { return !paused_; }
  int frame_ms() const override { return paused_ ? PAUSED_FRAME_MS : FRAME_MS; }

 private:
  // One event, in its turn: Esc leads back to the menu when it comes up, and
  // nothing else acts while it is down.
  std::optional<Next> on(const InputEvent &e) {
    if (escape_.leaves_on(e)) return Next::main_menu();
    if (escape_.down()) return std::nullopt;
    if (const std::optional<Click> click = clicks_.on(e)) return on_click(*click);
    if (e.went_down(KEY_P) || e.is(InputKind::FocusLost)) {
      pause(true);
    } else if (undo_key(e)) {
      undo();
    } else if (redo_key(e)) {
      return redo();
    } else if (hint_key(e)) {
      ask_hint();
    } else {
      const FocusKey key = take_focus_key(e);
      if (key == FocusKey::Press) return act_on(focus_.hit());
      const PlayFocus before = focus_;
      focus_.move(grid_, key);
      if (focus_ != before) mark_focus_moved();
    }
    return std::nullopt;
  }

  // Paused: P, Return, space or a click anywhere plays on; Esc still leads
  // back; nothing else acts.
  std::optional<Next> while_paused(const InputEvent &e) {
    if (escape_.leaves_on(e)) return Next::main_menu();
    if (escape_.down()) return std::nullopt;
    const bool click = clicks_.on(e).has_value();
    if (click || e.went_down(KEY_P) || e.went_down(KEY_ENTER) || e.went_down(KEY_ENTER_PAD) || e.went_down(KEY_SPACE))
      pause(false);
    return std::nullopt;
  }

  // Pauses the game, or plays on: the clock stops, the board is hidden and
  // the hint stops thinking (an answer not come yet is asked for again).
  void pause(bool on) {
    if (paused_ == on) return;
    paused_ = on;
    if (on && hint_ == HintState::Thinking) stop_hint();
    if (on && thinker_ && hint_looking_) thinker_->stop();
    stop_clock(on);
    carried_.reset();
    mark_changed();
  }

  // A click acts where the button went down. A peg pressed and let go on
  // another cell was dragged there: it jumps when it can land there, as if
  // the two cells had been clicked in turn, and otherwise stays picked.
  std::optional<Next> on_click(const Click &click) {
    const PlayHit down = play_hit(click.x, click.y);
    const std::optional<PlayHit> up = cell_at(click.up_x, click.up_y);
    const bool dragged = down.action == PlayAction::Board && holds_peg(cell(grid_, down.row, down.col)) && up &&
                         (up->row != down.row || up->col != down.col);
    if (std::optional<Next> next = act_on(down)) return next;
    if (!dragged) return std::nullopt;
    if (!is_jump(grid_, GRID_SIDE, Jump{selection_.row, selection_.col, up->row, up->col})) return std::nullopt;
    return act_on(*up);
  }

  // While the button is held on a peg and the pointer has left its cell,
  // the peg is carried under the pointer.
  void follow_carried_peg(int mx, int my) {
    std::optional<PlayHit> carried;
    if (const std::optional<Click> &at = clicks_.pressed_at(); clicks_.held() && at) {
      const std::optional<PlayHit> from = cell_at(at->x, at->y), under = cell_at(mx, my);
      if (from && holds_peg(cell(grid_, from->row, from->col)) &&
          (!under || under->row != from->row || under->col != from->col))
        carried = from;
    }
    const bool was = carried_.has_value();
    if (carried.has_value() != was || (carried && (mx != carried_x_ || my != carried_y_))) mark_changed();
    carried_ = carried;
    carried_x_ = mx, carried_y_ = my;
  }

  // What a click on `hit` (or a key's press) does: the screen that opens,
  // or nothing when the board goes on.
  std::optional<Next> act_on(const PlayHit &hit) {
    switch (hit.action) {
      case PlayAction::Board: {
        const Grid before = grid_;
        const Selection selected = selection_;
        const Move move = apply_click(grid_, selection_, hit.row, hit.col);
        if (move != Move::None) mark_changed();
        if (move == Move::None && cell(grid_, hit.row, hit.col) == HOLE) refuse(hit.row, hit.col);
        if (move == Move::Jump) {
          history_.push_back({before, selected});
          undone_.clear();
          jumped(hit.row, hit.col);
        }
        // The end test follows every click on the board.
        if (std::optional<Next> next = game_end()) return next;
        if (move == Move::Jump) keep();
        return std::nullopt;
      }
      case PlayAction::Undo:
        undo();
        break;
      case PlayAction::Hint:
        ask_hint();
        break;
      case PlayAction::Exit:
        return Next::exit(1);
      case PlayAction::Menu:
        return Next::main_menu();
      case PlayAction::Restart:
        end_kept_game();  // afresh: what was kept goes
        return Next::play(board_);
      case PlayAction::WebLink:
        open_weblink();
        break;
      case PlayAction::Pause:
        pause(true);
        break;
      case PlayAction::None:
        break;
    }
    return std::nullopt;
  }

  // A click on a hole no jump can reach: the hole answers for a moment.
  void refuse(int row, int col) {
    refused_ = PlayHit{PlayAction::Board, row, col};
    refused_frames_ = REFUSAL_FRAMES;
    mark_changed();
  }
  void fade_refusal() {
    if (refused_frames_ == 0) return;
    --refused_frames_;
    mark_changed();
  }

  // A puzzle with more than one peg and no jump left: it is not over (only
  // one peg wins it), but the player is told.
  bool stuck() const {
    return !is_strategy(board_) && count_pegs(grid_, GRID_SIDE) > 1 && every_jump(grid_, GRID_SIDE).empty();
  }

  // The game when the board is over: it goes to be ranked, and nothing is
  // kept of it.
  std::optional<Next> game_end() {
    std::optional<FinishedGame> game = finished_game(grid_, board_, clock_seconds());
    if (!game) return std::nullopt;
    end_kept_game();
    reset_clock();
    game->hinted = hinted_;
    return Next::ranking(*game);
  }

  // The game as it stands, kept for its board.
  void keep() const {
    KeptGame game;
    game.now = Position{grid_, selection_};
    game.history = history_;
    game.seconds = clock_seconds();
    game.hinted = hinted_;
    kept_.keep(board_, opening_, game);
  }
  // The game ends here (won, lost, started afresh or given up): nothing of
  // it is kept.
  void end_kept_game() {
    over_ = true;
    kept_.drop(board_);
  }

  // Takes the last jump back: the grid and the selection as they were
  // before it. Nothing on the board as it was opened.
  void undo() {
    if (history_.empty()) return;
    undone_.push_back({grid_, selection_});
    back_to(history_.back());
    history_.pop_back();
    keep();
  }

  // Makes again the jump last taken back, until a new jump is made.
  std::optional<Next> redo() {
    if (undone_.empty()) return std::nullopt;
    history_.push_back({grid_, selection_});
    back_to(undone_.back());
    undone_.pop_back();
    if (std::optional<Next> next = game_end()) return next;
    keep();
    return std::nullopt;
  }

  // The board as it was at `position`, the cursor on its selected peg.
  void back_to(const Position &position) {
    grid_ = position.grid;
    selection_ = position.selection;
    if (selection_.flag) {
      focus_.place = PLAY_BOARD_PLACE;
      focus_.row = selection_.row;
      focus_.col = selection_.col;
    }
    forget_hint();
    mark_changed();
  }

  // After a jump landing on (row, col): a hint shown is spent; when the jump
  // was the hint's, the rest of its line goes with the next question.
  void jumped(int row, int col) {
    if (hint_ == HintState::Jump && hint_jump_.to_row == row && hint_jump_.to_col == col &&
        hint_jump_.from_row == history_.back().selection.row && hint_jump_.from_col == history_.back().selection.col &&
        hint_line_.size() > 1) {
      hint_line_.erase(hint_line_.begin());
    } else {
      hint_line_.clear();
    }
    if (hint_ != HintState::None) mark_changed();
    stop_hint();
  }

  void forget_hint() {
    hint_line_.clear();
    stop_hint();
  }

  // The hint shown goes, and its thinking stops.
  void stop_hint() {
    if (thinker_) thinker_->forget();
    hint_ = HintState::None;
  }

  // H or HINT: asks the solver about the board as it is. The game is then
  // played with hints, and is not ranked.
  void ask_hint() {
    hinted_ = true;
    // Asked already: the answer is on its way, or shown and still bettered.
    if (hint_ == HintState::Thinking || (hint_ == HintState::Jump && hint_looking_)) return;
    if (!thinker_) make_thinker();
    frames_thinking_ = 0;
    shown_version_ = 0;
    mark_changed();
    if (!thinker_) {
      hint_ = HintState::NoMemory;
      return;
    }
    hint_ = thinker_->ask(grid_, hint_line_) ? HintState::Thinking : HintState::GaveUp;
  }

  // The solver and its tables: none where memory is short (the hint says so).
  void make_thinker() {
    const bool strategy = is_strategy(board_);
    try {
      thinker_ = std::make_unique<HintThinker>(opening_, strategy ? Level::Strategy : Level::Puzzle,
                                               strategy ? HINT_STRATEGY_TABLE_BYTES : HINT_TABLE_BYTES);
    } catch (const std::bad_alloc &) {
      std::fputs("hoplar: not enough memory for the hint's solver\n", stderr);
      return;
    }
    if (hint_table_.empty()) return;
    std::string why;
    try {
      std::string bytes;
      const FileRead read =
          read_bounded(hint_table_.c_str(), strategy ? OPENING_LINE_FILE_MAX : HINT_TABLE_FILE_MAX, bytes);
      why = read == FileRead::Whole     ? ""
            : read == FileRead::Missing ? "there is no such file"
            : read == FileRead::TooLong ? "it is too long"
                                        : "it cannot be read";
      if (why.empty())
        why = strategy ? thinker_->use_opening_line(bytes, opening_)
                       : thinker_->use_winnable_table(std::move(bytes), opening_);
    } catch (const std::bad_alloc &) {
      why = "there is not enough memory to read it";
    }
    // The hint still answers, by searching: slower on the largest board, and
    // on a strategy board from the opening without its best line.
    if (!why.empty()) std::fprintf(stderr, "hoplar: %s: %s; the hint searches instead\n", hint_table_.c_str(), why.c_str());
  }

  // While the solver thinks: whether its answer has come, or (on a strategy
  // board) a better line since. A wait of more than a few frames is shown.
  void think() {
    if (hint_ != HintState::Thinking && !(hint_ == HintState::Jump && hint_looking_)) return;
    const std::optional<HintNews> news = thinker_->news();
    if (!news) {
      if (++frames_thinking_ == HINT_QUIET_FRAMES) mark_changed();
      return;
    }
    if (news->version == shown_version_) return;
    shown_version_ = news->version;
    const SolverAnswer &answer = news->answer;
    switch (answer.verdict) {
      case Verdict::Thinking:
        return;
      case Verdict::Jump: {
        // The cursor goes to the hinted peg, and follows a better line's
        // unless the player has moved it since.
        const bool cursor_on_hint = hint_ != HintState::Jump || (focus_.place == PLAY_BOARD_PLACE &&
                                                                 focus_.row == hint_jump_.from_row &&
                                                                 focus_.col == hint_jump_.from_col);
        hint_ = HintState::Jump;
        hint_jump_ = answer.jump;
        hint_line_ = answer.line;
        hint_pegs_ = answer.pegs_at_end;
        hint_proven_ = answer.proven;
        hint_looking_ = news->looking;
        if (cursor_on_hint) {
          focus_.place = PLAY_BOARD_PLACE;
          focus_.row = answer.jump.from_row;
          focus_.col = answer.jump.from_col;
        }
        break;
      }
      case Verdict::NoWay:
      case Verdict::Over:
        hint_ = HintState::NoWay;
        hint_line_.clear();
        break;
      case Verdict::GaveUp:
        hint_ = thinker_->short_of_memory() ? HintState::NoMemory : HintState::GaveUp;
        hint_line_.clear();
        break;
    }
    mark_changed();
  }

  // The line under the board: what the hint has to say, or that a puzzle
  // has no jump left.
  std::string hint_message() {
    if (hint_ != HintState::Thinking && stuck()) return STUCK_MESSAGE;
    if (continued_ && history_.size() == continued_at_ && hint_ == HintState::None) return CONTINUED_MESSAGE;
    switch (hint_) {
      case HintState::Thinking: return frames_thinking_ >= HINT_QUIET_FRAMES ? "Thinking..." : "";
      case HintState::Jump:
        if (!is_strategy(board_)) return "";
        return strategy_hint_message(hint_pegs_, hint_proven_, hint_looking_);
      case HintState::NoWay:
        return is_strategy(board_) ? "No jump is left to make: UNDO takes one back."
                                   : "No jump can win from here: UNDO takes one back.";
      case HintState::GaveUp: return "No hint found this time: play on, or UNDO.";
      case HintState::NoMemory: return "Not enough memory to think of a hint: play on, or UNDO.";
      case HintState::None: break;
    }
    return "";
  }

  int board_;
  Grid grid_;
  Grid opening_;
  std::string hint_table_;
  Selection selection_;
  PlayFocus focus_;
  int seconds_ = 0;
  int shown_seconds_ = -1;
  std::vector<Position> history_;  // before each jump, for undo
  std::vector<Position> undone_;   // after each jump taken back, for redo
  const KeptGames &kept_;
  bool over_ = false;            // ended here: nothing to keep
  bool continued_ = false;       // a kept game played on
  size_t continued_at_ = 0;      // its jumps made when it was taken up
  EscapeKey escape_;
  ClickTracker clicks_;
  bool paused_ = false;
  PlayHit refused_;         // the hole a click could not jump to
  int refused_frames_ = 0;  // frames it still answers
  std::optional<PlayHit> carried_;  // the cell of the peg carried by the mouse
  int carried_x_ = 0, carried_y_ = 0;
  bool hinted_ = false;
  std::unique_ptr<HintThinker> thinker_;  // made at the first hint, ended with the screen
  HintState hint_ = HintState::None;
  Jump hint_jump_{};
  std::vector<Jump> hint_line_;
  int hint_pegs_ = 0;
  bool hint_proven_ = false;   // no line leaves fewer pegs
  bool hint_looking_ = false;  // the thinker looks on for a better line
  int shown_version_ = 0;      // the thinker's news shown
  int frames_thinking_ = 0;  // frames since the question, while thinking
};

}  // namespace

PlayHit play_hit(int px, int py) {
  for (const PlayPlace &place : PLAY_PLACES) {
    if (!place.area.contains(px, py)) continue;
    if (place.action == PlayAction::Board)
      return PlayHit{PlayAction::Board, (py - BOARD_Y) / CELL_PITCH, (px - BOARD_X) / CELL_PITCH};
    return PlayHit{place.action};
  }
  return PlayHit{};
}

namespace {

Next play_layout(int board, const char *layout, const std::string &hint_table, const KeptGames &kept) {
  Grid grid = make_grid();
  if (!load_layout(layout, grid)) {
    // Without its layout the board cannot be played. The message is the
    // same whatever the picture's name.
    allegro_message("Couldn't load %s!", layout);
    return Next::main_menu();
  }
  reset_clock();
  PlayScreen play(board, grid, hint_table, kept);
  return run_frames(play);
}

// A run that keeps no game (the tests' boards).
const KeptGames NOTHING_KEPT;

}  // namespace

Next run_play(int board, const KeptGames &kept) {
  return play_layout(board, boards[board].layout,
                     is_strategy(board) ? opening_line_path(board) : hint_table_path(board), kept);
}

std::string strategy_hint_message(int pegs, bool proven, bool looking) {
  const std::string count = std::to_string(pegs) + (pegs == 1 ? " peg" : " pegs");
  if (proven) return "The best line from here leaves " + count + ".";
  if (looking) return "A line that leaves " + count + "; still looking...";
  return "The best line found leaves " + count + ".";
}

Next run_play(int board) { return run_play(board, NOTHING_KEPT); }

Next run_play_layout(int board, const char *layout) { return play_layout(board, layout, "", NOTHING_KEPT); }
