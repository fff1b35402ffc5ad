// The results screen: the greeting, the game's time and, on strategy boards,
// the pegs left; under it, while the result is being saved or when it could
// not be, a note.
#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/card.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/scores/saving.h"
#include "screens/scores/scores_layout.h"
#include "screens/scores/screens.h"

namespace {

// The note under the buttons, on the paper: a walnut card like the panel's
// frame with a brass rule along its top, cream text with a soft shadow, the
// file in amber. A path too long for the card keeps its end. While the
// result is on its way, the card holds one line, `under_way`.
void draw_note(BITMAP *target, const std::vector<std::string> &lines, const char *under_way) {
  const bool waiting = under_way != nullptr;
  if (lines.empty() && !waiting) return;
  ALFONT_FONT *font = assets().main_font;
  const int size = alfont_get_font_size(font);
  alfont_set_font_size(font, NOTE_SIZE);
  const int rows = waiting ? 1 : static_cast<int>(lines.size());
  draw_card(target, note_card(rows));
  auto line = [&](int row, const std::string &text, const Ink &ink) {
    const std::string shown = fitted(font, text, NOTE_RIGHT - NOTE_LEFT - 28);
    draw_card_line(target, font, shown.c_str(), NOTE_TEXT_X, NOTE_TEXT_Y + NOTE_LINE * row, ink);
  };
  if (waiting) {
    line(0, under_way, CARD_CREAM);
  } else {
    for (size_t i = 0; i < lines.size(); ++i) line(static_cast<int>(i), lines[i], i == 1 ? CARD_AMBER : CARD_CREAM);
  }
  alfont_set_font_size(font, size);
}

// The card's line while the result is on its way: a busy list, or a disk
// slow to write it.
const char *card_under_way(Saving state) {
  switch (state) {
    case Saving::Waiting: return "Saving your result: the high-score list is busy...";
    case Saving::Writing: return "Saving your result...";
    default: return nullptr;
  }
}

const char *const HINTED_NOTE = "Played with hints: this game is not ranked.";

std::optional<ScoreEntry> entry_to_save(const FinishedGame &game, bool to_save) {
  if (!to_save || game.hinted) return std::nullopt;
  ScoreEntry entry{};
  const size_t n = game.player.copy(entry.player, sizeof entry.player - 1);
  entry.player[n] = '\0';
  entry.time = game.seconds;
  entry.pegs = game.pegs_left;
  return entry;
}

class Results : public FrameScreen {
 public:
  Results(const FinishedGame &game, bool to_save, const std::string &list_path, SavesUnderWay &saves)
      : game_(game), saver_(saves.start(list_path, entry_to_save(game, to_save))) {}

  std::optional<Next> act(const FrameInput &in) override {
    std::optional<Next> next = take(in);
    if (next) saver_.screen_left();
    return next;
  }

  // The frame's events, then a look at the saving.
  std::optional<Next> take(const FrameInput &in) {
    for (const InputEvent &e : in.events) {
      if (escape_.leaves_on(e)) return Next::main_menu();
      if (escape_.down()) continue;
      if (const std::optional<Click> click = clicks_.on(e)) {
        if (const ResultsPlace *place = place_at(RESULTS_PLACES, click->x, click->y))
          if (std::optional<Next> next = act_on(place->action)) return next;
        continue;
      }
      const FocusKey key = take_focus_key(e);
      if (key == FocusKey::Press) {
        if (std::optional<Next> next = act_on(RESULTS_PLACES[focus_].action)) return next;
      }
      const int moved = button_row_step(focus_, RESULTS_PLACE_COUNT, key);
      if (moved != focus_) {
        focus_ = moved;
        mark_focus_moved();
      }
    }
    // The result is saved on the writer's thread: a look a frame (or, with
    // no thread, the saving done here).
    const Saving now = saver_.step();
    if (now != shown_) {
      shown_ = now;
      mark_changed();
    }
    return std::nullopt;
  }

  void draw(BITMAP *target) override {
    ALFONT_FONT *font = assets().main_font;
    alfont_set_font_size(font, MAIN_FONT_SIZE);
    const int ink = MAROON_INK.colour();
    const int hours = game_.seconds / 3600, minutes = game_.seconds / 60 % 60, seconds = game_.seconds % 60;
    draw_sprite(target, item(ITEM_COMMON_BG), 0, 0);
    draw_sprite(target, item(ITEM_RESULTS_PANEL), RESULTS_PANEL_X, RESULTS_PANEL_Y);
    alfont_textprintf_aa_ex(target, font, RESULTS_TEXT_X, RESULTS_GREETING_Y, ink, -1, "Hi  %s\n",
                            game_.player.c_str());
    alfont_textprintf_aa_ex(target, font, RESULTS_TEXT_X, RESULTS_TIME_Y, ink, -1, "Your Time: %d : %d : %d", hours,
                            minutes, seconds);
    if (is_strategy(game_.board))
      alfont_textprintf_aa_ex(target, font, RESULTS_TEXT_X, RESULTS_PEGS_Y, ink, -1, "Pegs Remained: %d",
                              game_.pegs_left);
    // The card tells of a result on its way; a list only being sorted waits
    // unseen. A game played with hints was not entered: the card says so.
    if (game_.hinted)
      draw_note(target, {HINTED_NOTE}, nullptr);
    else
      draw_note(target, saver_.message(), saver_.has_result() ? card_under_way(saver_.state()) : nullptr);
    if (focus_shown()) draw_focus_box(target, RESULTS_PLACES[focus_].area);
  }

  std::vector<HotSpot> focus_areas() const override { return {focus_box_reach(RESULTS_PLACES[focus_].area)}; }

 private:
  // What a click on the place, or a press of the focus on it, does.
  std::optional<Next> act_on(ResultsAction action) const {
    switch (action) {
      case ResultsAction::Exit:
        return Next::exit(1, true);
      case ResultsAction::HighScores:
        return Next::high_scores(game_.board, true);
      case ResultsAction::Menu:
        return Next::main_menu();
      case ResultsAction::WebLink:
        open_weblink();
        break;
    }
    return std::nullopt;
  }

  FinishedGame game_;
  ResultSaver &saver_;
  Saving shown_ = saver_.state();  // the saving's state the picture shows
  EscapeKey escape_;
  ClickTracker clicks_;
  int focus_ = RESULTS_FIRST_FOCUS;
};

}  // namespace

Next run_results(FrameRun &frames, const FinishedGame &game, bool to_save, const std::string &score_folder,
                 SavesUnderWay &saves) {
  Results results(game, to_save, score_path(score_folder, game.board), saves);
  return run_frames(results, frames);
}

Next run_results(FrameRun &frames, const FinishedGame &game, bool to_save, const std::string &score_folder) {
  SavesUnderWay saves;
  return run_results(frames, game, to_save, score_folder, saves);
}
