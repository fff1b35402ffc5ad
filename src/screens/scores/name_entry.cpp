// The name entry: first a blinking caret (Esc leaves), then typing, key by
// key, until Return.
#include "screens/scores/name_entry.h"

#include <allegro.h>

#include <optional>

#include "assets/palette.h"
#include "assets/catalogue.h"
#include "assets/resources.h"
#include "screenkit/frame.h"
#include "screens/scores/score_list.h"
#include "screens/scores/scores_layout.h"
#include "screens/scores/screens.h"

namespace {

constexpr char BACKSPACE = 8;

// The caret blinks while the entry waits for the first key: lit for ten
// frames, dimmed for ten, then gone for one.
constexpr int BLINK_START = 1000, BLINK_LIT_ABOVE = 500, BLINK_STEP = 50;

enum class Caret { Lit, Dim, Hidden };

class NameEntry : public FrameScreen {
 public:
  NameEntry(const FinishedGame &game, const std::string &last_name)
      : game_(game), typing_(last_name, NAME_TEXT_X), name_font_(alfont_load_font(NAME_FONT_FILE)) {
    if (name_font_) alfont_set_font_size(name_font_, NAME_FONT_SIZE);
  }
  ~NameEntry() override { alfont_destroy_font(name_font_); }
  NameEntry(const NameEntry &) = delete;
  NameEntry &operator=(const NameEntry &) = delete;

  std::optional<Next> act(const FrameInput &in) override {
    for (const InputEvent &e : in.events)
      if (std::optional<Next> next = on(e)) return next;
    if (!typing_started_) blink();
    return std::nullopt;
  }

  void draw(BITMAP *target) override {
    const Sprites &sprites = assets().sprites;
    ALFONT_FONT *main_font = assets().main_font;
    alfont_set_font_size(main_font, MAIN_FONT_SIZE);
    draw_sprite(target, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(target, sprites.name_pad, NAME_PAD_X, NAME_PAD_Y);
    alfont_textprintf_aa_ex(target, main_font, NAME_PROMPT_X, NAME_PROMPT_Y, PINK_INK.colour(), -1,
                            "Enter Your Name ");
    if (typing_.started()) {
      ALFONT_FONT *name_font = name_font_ ? name_font_ : main_font;
      alfont_textprintf_aa_ex(target, name_font, NAME_TEXT_X, NAME_TEXT_Y, BLACK_INK.colour(), -1, "%s",
                              typing_.name.c_str());
      draw_sprite(target, sprites.caret_lit, typing_.caret_x, NAME_CARET_Y);
    } else if (caret_ != Caret::Hidden) {
      draw_sprite(target, caret_ == Caret::Lit ? sprites.caret_lit : sprites.caret_dim, NAME_TEXT_X, NAME_CARET_Y);
    }
  }

  bool uses_focus_keys() const override { return false; }
  bool takes_typing() const override { return true; }
  bool draws_pointer() const override { return false; }

 private:
  // One event, in its turn. Before the first key Esc leaves; once typing,
  // Esc is a key like any other, but one held as the name is ended leaves
  // too, and the result is not stored. Either way the menu opens when Esc
  // comes up.
  std::optional<Next> on(const InputEvent &e) {
    if (e.went_down(KEY_ESC)) esc_held_ = true;
    if (e.came_up(KEY_ESC)) {
      esc_held_ = false;
      if (leaving_) return Next::main_menu();
    }
    if (leaving_ || !typed_key(e)) return std::nullopt;
    if (!typing_started_) {
      if (e.went_down(KEY_ESC)) {
        leaving_ = true;
        return std::nullopt;
      }
      typing_started_ = true;
    }
    typing_.key(e.scancode << 8 | (e.ch & 0xff));
    mark_changed();
    if (!typing_.finished) return std::nullopt;
    if (esc_held_) {
      leaving_ = true;
      return std::nullopt;
    }
    FinishedGame signed_game = game_;
    signed_game.player = typing_.name;
    return Next::results(signed_game, true);
  }

  // A key that types (held, it types again): not a modifier, nor the
  // window's own F11 and F10.
  static bool typed_key(const InputEvent &e) {
    return e.pressing() && e.scancode < KEY_MODIFIERS && e.scancode != KEY_F11 && e.scancode != KEY_F10;
  }

  // One frame of the waiting caret.
  void blink() {
    Caret now;
    if (blink_ > BLINK_LIT_ABOVE) {
      now = Caret::Lit;
      blink_ -= BLINK_STEP;
    } else if (blink_ > 0) {
      now = Caret::Dim;
      blink_ -= BLINK_STEP;
    } else {
      now = Caret::Hidden;
      blink_ = BLINK_START;
    }
    if (now != caret_) mark_changed();
    caret_ = now;
  }

  FinishedGame game_;
  NameTyping typing_;
  // The name's own font, loaded for this entry and freed with it; without
  // it the name is drawn in the main font.
  ALFONT_FONT *const name_font_;
  bool typing_started_ = false;
  bool esc_held_ = false;
  bool leaving_ = false;  // for the menu, once Esc comes up
  int blink_ = BLINK_START;
  Caret caret_ = Caret::Lit;
};

ScoreEntry entry_of(const FinishedGame &game) {
  ScoreEntry entry{};
  entry.time = game.seconds;
  entry.pegs = game.pegs_left;
  return entry;
}

}  // namespace

int caret_advance(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 20;
  if (c >= '0' && c <= '9') return 17;
  if (c == ' ') return 10;
  return 0;
}

NameTyping::NameTyping(const std::string &last_name, int text_x) : name(last_name), caret_x(text_x) {}

void NameTyping::key(int event) {
  if (finished) return;
  if ((event >> 8) == KEY_ENTER || typed >= MAX_NAME_TYPED) {
    finished = true;
    return;
  }
  char c = static_cast<char>(event & 0xff);
  if (c == BACKSPACE) {
    if (!started_ || name.empty()) return;
    caret_x -= caret_advance(name.back());
    name.pop_back();
  } else if (const int step = caret_advance(c)) {
    if (!started_) name.clear();
    started_ = true;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name += c;
    ++typed;
    caret_x += step;
  }
}

Next rank_finished_game(const FinishedGame &game, const std::string &last_name, const std::string &score_folder) {
  // A game played with hints has no place in the list: no name is asked.
  if (game.hinted) {
    FinishedGame greeted = game;
    greeted.player = last_name;
    return Next::results(greeted, false);
  }
  // The name is asked when the list as it stands now has a place; another
  // window may write the list while it is typed, so the result is ranked
  // into the list as it is re-read under the lock.
  const ScoreList list = read_score_list(score_path(score_folder, game.board));
  if (place_for(list, entry_of(game)) < SCORE_LIST_LENGTH) return Next::name_entry(game);
  FinishedGame greeted = game;
  greeted.player = last_name;
  return Next::results(greeted, false);
}

Next run_name_entry(FrameRun &frames, const FinishedGame &game, const std::string &last_name) {
  NameEntry entry(game, last_name);
  return run_frames(entry, frames);
}
