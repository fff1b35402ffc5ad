// The play screen: one board, its clock and five buttons; undo takes a jump
// back, the hint asks the solver for a jump that still wins (on a strategy
// board, the best line it knows, which it goes on bettering while the player
// looks at the board).
#include "screens/play/play_screen.h"

#include <allegro.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/draw.h"
#include "screens/play/play_hint.h"
#include "screens/play/play_keyboard.h"
#include "screens/play/kept_game.h"

namespace {

// The cell a picture pixel is on, if it is on the board.
std::optional<PlayHit> cell_at(int px, int py) {
  const PlayHit hit = play_hit(px, py);
  if (hit.action != PlayAction::Board) return std::nullopt;
  return hit;
}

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
      : board_(board), grid_(grid), opening_(grid), kept_(kept), hint_(board, grid, std::move(hint_table)) {
    if (std::optional<KeptGame> game = kept_.take_up(board_, opening_)) {
      grid_ = game->now.grid;
      selection_ = game->now.selection;
      history_ = game->history;
      hinted_ = game->hinted;
      set_clock_seconds(game->seconds);
      follow_clock_minutes();
      continued_ = true;
      continued_at_ = history_.size();
      if (selection_.flag) focus_.on_cell(selection_.row, selection_.col);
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
    if (const std::optional<Jump> hinted = hint_.shown_jump())
      draw_hint_marks(target, *hinted, cell(grid_, hinted->from_row, hinted->from_col) == SELECTED_PEG);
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
    if (on) hint_.pause();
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
          if (hint_.jumped(selected.row, selected.col, hit.row, hit.col)) mark_changed();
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
    if (selection_.flag) focus_.on_cell(selection_.row, selection_.col);
    hint_.forget();
    mark_changed();
  }

  // H or HINT: asks the solver about the board as it is. The game is then
  // played with hints, and is not ranked.
  void ask_hint() {
    hinted_ = true;
    if (hint_.ask(grid_)) mark_changed();
  }

  // While the solver thinks: whether its answer has come, or (on a strategy
  // board) a better line since. The cursor goes to a hinted peg, and follows
  // a better line's unless the player has moved it since.
  void think() {
    const HintLook seen = hint_.look();
    if (seen.changed) mark_changed();
    if (!seen.came) return;
    if (!seen.was || focus_.on_cell_at(seen.was->from_row, seen.was->from_col))
      focus_.on_cell(seen.came->from_row, seen.came->from_col);
  }

  // The line under the board: what the hint has to say, or that a puzzle
  // has no jump left.
  std::string hint_message() const {
    if (!hint_.thinking() && stuck()) return STUCK_MESSAGE;
    if (continued_ && history_.size() == continued_at_ && hint_.idle()) return CONTINUED_MESSAGE;
    return hint_.message();
  }

  int board_;
  Grid grid_;
  Grid opening_;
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
  bool hinted_ = false;  // a hint was asked: the game is not ranked
  PlayHint hint_;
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

Next play_layout(FrameRun &frames, int board, const char *layout, const std::string &hint_table, const KeptGames &kept) {
  Grid grid = make_grid();
  if (!load_layout(layout, grid)) {
    // Without its layout the board cannot be played. The message is the
    // same whatever the picture's name.
    allegro_message("Couldn't load %s!", layout);
    return Next::main_menu();
  }
  reset_clock();
  PlayScreen play(board, grid, hint_table, kept);
  return run_frames(play, frames);
}

// A run that keeps no game (the tests' boards).
const KeptGames NOTHING_KEPT;

}  // namespace

Next run_play(FrameRun &frames, int board, const KeptGames &kept) {
  return play_layout(frames, board, boards[board].layout,
                     is_strategy(board) ? opening_line_path(board) : hint_table_path(board), kept);
}

Next run_play(FrameRun &frames, int board) { return run_play(frames, board, NOTHING_KEPT); }

Next run_play_layout(FrameRun &frames, int board, const char *layout) {
  return play_layout(frames, board, layout, "", NOTHING_KEPT);
}
