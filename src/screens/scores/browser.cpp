// The high-score browser: one board's list, as its file holds it, beside the
// names of all 13 boards; a click on a name (or Up and Down) shows that
// board's list instead, sorted, and writes it back sorted.
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "assets/palette.h"
#include "assets/resources.h"
#include "kits/weblink.h"
#include "screenkit/focus.h"
#include "screenkit/frame.h"
#include "screens/scores/saving.h"
#include "screens/scores/score_list.h"
#include "screens/scores/scorefile.h"
#include "screens/scores/scores_layout.h"
#include "screens/scores/screens.h"

namespace {

// The file as it was when last read: another window of the game may write
// it while the browser shows it, and the rows follow.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};

  static FileStamp of(const std::string &path) {
    FileStamp stamp;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return stamp;
    stamp = FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return stamp;
  }
  bool operator==(const FileStamp &o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
  }
};

// The board that Up and Down (Page Up and Page Down) show, one before or
// after in the list of names; the same at either end.
int board_step(int board, FocusKey k) {
  if (k == FocusKey::Up || k == FocusKey::PageUp) return row_step(board, BOARD_COUNT, -1);
  if (k == FocusKey::Down || k == FocusKey::PageDown) return row_step(board, BOARD_COUNT, 1);
  return board;
}

class Browser : public FrameScreen {
 public:
  Browser(int board, bool with_replay, int focus, const std::string &score_folder)
      : score_folder_(score_folder), board_(board), list_path_(score_path(score_folder, board)) {
    for (const BrowserPlace &place : BROWSER_PLACES)
      if (place.action != BrowserAction::Replay || with_replay) places_.push_back(place);
    for (const BrowserPlace &place : places_)
      if (place.action != BrowserAction::Board) ++focus_places_;
    focus_ = focus >= 0 && focus < focus_places_ ? focus : BROWSER_FIRST_FOCUS;
  }

  std::optional<Next> act(const FrameInput &in) override {
    for (const InputEvent &e : in.events) {
      if (escape_.leaves_on(e)) return Next::main_menu();
      if (escape_.down()) continue;
      if (const std::optional<Click> click = clicks_.on(e)) {
        if (const BrowserPlace *place = place_at(places_, click->x, click->y))
          if (std::optional<Next> next = act_on(*place)) return next;
        continue;
      }
      const FocusKey key = take_focus_key(e);
      if (key == FocusKey::Press) {
        if (std::optional<Next> next = act_on(places_[focus_])) return next;
      }
      const int shown = board_step(board_, key);
      if (shown != board_) {
        show_board(shown);
        continue;
      }
      const int moved = button_row_step(focus_, focus_places_, key);
      if (moved != focus_) {
        focus_ = moved;
        mark_focus_moved();
      }
    }
    read_rows_if_changed();
    return std::nullopt;
  }

  ~Browser() override {
    if (backdrop_) destroy_bitmap(backdrop_);
  }

  void draw(BITMAP *target) override {
    // Everything but the rows and the focus stays as it is while the browser
    // shows this board: drawn once, then copied.
    if (!backdrop_) {
      backdrop_ = create_bitmap_ex(bitmap_color_depth(target), target->w, target->h);
      draw_backdrop(backdrop_ ? backdrop_ : target);
    }
    if (backdrop_) blit(backdrop_, target, 0, 0, 0, 0, target->w, target->h);
    alfont_set_font_size(assets().main_font, BROWSER_ROW_SIZE);
    draw_rows(target);
    if (focus_shown()) draw_focus_box(target, places_[focus_].area);
  }

  std::vector<HotSpot> focus_areas() const override { return {focus_box_reach(places_[focus_].area)}; }

 private:
  void draw_backdrop(BITMAP *target) const {
    const Sprites &sprites = assets().sprites;
    ALFONT_FONT *font = assets().main_font;
    draw_sprite(target, item(ITEM_COMMON_BG), 0, 0);
    draw_place_pictures(target, sprites, places_);  // the buttons, and each board's star

    alfont_set_font_size(font, BROWSER_NAME_SIZE);
    for (const BrowserPlace &place : places_)
      if (place.action == BrowserAction::Board)
        alfont_textprintf_aa_ex(target, font, place.picture_x() + BROWSER_NAME_DX, place.picture_y(),
                                WHITE_INK.colour(), -1, "%s", boards[place.board].name);

    alfont_set_font_size(font, BROWSER_TEXT_SIZE);
    alfont_textprintf_aa_ex(target, font, BROWSER_HEADING_X, BROWSER_HEADING_Y, BROWN_INK.colour(), -1, "%s",
                            BROWSER_HEADINGS[board_]);
    const int title_ink = PINK_INK.colour();
    alfont_textprintf_aa_ex(target, font, BROWSER_NAME_TITLE_X, BROWSER_TITLES_Y, title_ink, -1, "Name ");
    alfont_textprintf_aa_ex(target, font, BROWSER_PEGS_TITLE_X, BROWSER_TITLES_Y, title_ink, -1, "Remaining Pegs ");
    alfont_textprintf_aa_ex(target, font, BROWSER_TIME_TITLE_X, BROWSER_TITLES_Y, title_ink, -1, "Time ");
  }

  // Another board's list, as a click on its name or Up and Down show it,
  // the focus where it was and the events after it taken as they come: it
  // shows at once, sorted as the list's write will leave it, and the write
  // follows on the writer's thread (a busy list is left as it is). The rows
  // follow the file once it is written.
  void show_board(int board) {
    board_ = board;
    list_path_ = score_path(score_folder_, board);
    sort_list_later(list_path_);
    if (backdrop_) destroy_bitmap(backdrop_);
    backdrop_ = nullptr;
    read_rows(true);
  }

  // What a click on the place, or a press of the focus on it, does.
  std::optional<Next> act_on(const BrowserPlace &place) {
    switch (place.action) {
      case BrowserAction::Board:
        show_board(place.board);
        break;
      case BrowserAction::Menu:
        return Next::main_menu();
      case BrowserAction::Exit:
        return Next::exit(0);
      case BrowserAction::Replay:
        return Next::play(board_);  // the board whose list is on screen
      case BrowserAction::WebLink:
        open_weblink();
        break;
    }
    return std::nullopt;
  }

  // The rows of the board's file as it is now, read again only when the
  // file changed. Only its first SCORE_LIST_LENGTH lines are read
  // (read_list), so a strange one costs little more than a normal list.
  void read_rows_if_changed() {
    if (rows_read_ && FileStamp::of(list_path_) == stamp_) return;
    read_rows(false);
  }

  // The rows of the file now; `sort`ed as its write will leave them (a file
  // read whole only: one that cannot be is never written).
  void read_rows(bool sort) {
    rows_read_ = true;
    stamp_ = FileStamp::of(list_path_);
    int lines = 0;
    const ListRead got = read_list(list_path_.c_str(), rows_, SCORE_LIST_LENGTH, lines);
    row_count_ = lines;
    if (sort && got == ListRead::Read) {
      ScoreList list;
      list.entries.assign(rows_, rows_ + lines);
      list = sorted(list);
      std::copy(list.entries.begin(), list.entries.end(), rows_);
    }
    mark_changed();
  }

  void draw_rows(BITMAP *target) const {
    ALFONT_FONT *font = assets().main_font;
    const int name_ink = PLAYER_RED_INK.colour(), number_ink = NUMBER_BLUE_INK.colour();
    int row_y = BROWSER_FIRST_ROW_Y;
    for (int k = 0; k < row_count_; ++k) {
      const ScoreEntry &e = rows_[k];
      if (e.time == 0) continue;
      alfont_textprintf_aa_ex(target, font, BROWSER_PLAYER_X, row_y, name_ink, -1, "%s", e.player);
      alfont_textprintf_aa_ex(target, font, BROWSER_PEGS_X, row_y, number_ink, -1, "%d", e.pegs);
      alfont_textprintf_aa_ex(target, font, BROWSER_HOURS_X, row_y, number_ink, -1, "%d", e.time / 60 / 60);
      alfont_textprintf_aa_ex(target, font, BROWSER_MINUTES_X, row_y, number_ink, -1, ":%2d", e.time / 60 % 60);
      alfont_textprintf_aa_ex(target, font, BROWSER_SECONDS_X, row_y, number_ink, -1, ":%2d", e.time % 60);
      row_y += BROWSER_ROW_STEP;
    }
  }

  const std::string score_folder_;
  int board_;
  std::string list_path_;  // the shown board's list
  std::vector<BrowserPlace> places_;  // those shown: PLAY AGAIN only with replay
  int focus_places_ = 0;              // the first places, the keyboard's
  int focus_ = BROWSER_FIRST_FOCUS;
  EscapeKey escape_;
  ClickTracker clicks_;
  bool rows_read_ = false;
  FileStamp stamp_;
  ScoreEntry rows_[SCORE_LIST_LENGTH] = {};
  int row_count_ = 0;
  BITMAP *backdrop_ = nullptr;  // the picture without the rows and the focus
};

}  // namespace

Next run_high_scores(FrameRun &frames, int board, bool with_replay, int focus, const std::string &score_folder) {
  Browser browser(board, with_replay, focus, score_folder);
  return run_frames(browser, frames);
}
