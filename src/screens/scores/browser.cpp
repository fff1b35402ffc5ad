// The high-score browser: one board's list, read from its file every frame,
// beside the names of all 13 boards.
#include <string>

#include "kits/weblink.h"
#include "screens/scores/scores.h"
#include "ground/catalogue.h"
#include "ground/clock.h"
#include "ground/focus.h"
#include "ground/globals.h"
#include "ground/present.h"
#include "ground/hotspot.h"
#include "screens/scores/screens.h"
#include "ground/seam.h"

int playtemp1 = 1;
int playtemp2 = 0;

namespace {

struct BoardRow {
  const char *heading;
  HotSpot spot;  // the name's clickable area (not even steps: as drawn)
};

// Names are drawn at (NAME_X, FIRST_NAME_Y + NAME_STEP * index).
const BoardRow rows[BOARD_COUNT] = {
    {"High Score for Small Cross ", {33, 166, 157, 179}},
    {"High Score for Plus", {33, 196, 95, 210}},
    {"High Score for Fire Place", {33, 226, 143, 239}},
    {"High Score for Arrow", {33, 256, 130, 269}},
    {"High Score for Pyramid", {33, 288, 130, 300}},
    {"High Score for Diamond", {33, 316, 139, 330}},
    {"High Score for Full Cross", {33, 348, 143, 359}},
    {"High Score for E Symbol", {33, 376, 137, 388}},
    {"High Score for Small Square", {33, 409, 173, 420}},
    {"High Score for Medium Square", {33, 439, 194, 451}},
    {"High Score for Large Square", {33, 467, 174, 480}},
    {"High Score for Small Round", {33, 496, 169, 509}},
    {"High Score for Big Round", {33, 527, 145, 540}},
};
constexpr int STAR_X = 33, NAME_X = 52, FIRST_NAME_Y = 166, NAME_STEP = 30;
constexpr int NAME_SIZE = 18, TEXT_SIZE = 22;
constexpr int FIRST_ROW_Y = 160, ROW_STEP = 20;

const HotSpot menu_spot{255, 530, 375, 562};
const HotSpot exit_spot{600, 530, 720, 562};
const HotSpot replay_spot{420, 530, 540, 562};
const HotSpot web_spot{17, 17, 170, 30};

// The keyboard's places in reading order: the web link, then the buttons
// from left to right (the replay button only when it is shown); the focus
// starts on the first button.
const HotSpot *const reading_order[] = {&web_spot, &menu_spot, &replay_spot, &exit_spot};
const HotSpot *const reading_order_no_replay[] = {&web_spot, &menu_spot, &exit_spot};
constexpr int FIRST_FOCUS = 1;

// The focus while the browser goes from board to board, which opens it anew.
int kept_focus = FIRST_FOCUS;
bool keep_focus = false;

// The rows of the board's file as it is now, one per line with a result.
// Only the file's first an lines are read (read_list), so a strange one
// costs little more than a normal list.
void draw_rows(int board) {
  int lines = 0;
  read_list(score_path(board).c_str(), show1, SCORE_LIST_LENGTH, lines);
  const int name_ink = makecol(238, 64, 57), number_ink = makecol(9, 54, 174);
  int rowy = FIRST_ROW_Y;
  for (ai = 0; ai < lines; ++ai) {
    const ScoreEntry &e = show1[ai];
    if (e.time == 0) continue;
    alfont_textprintf_aa_ex(buffer, myfont, 200, rowy, name_ink, -1, "%s", e.player);
    alfont_textprintf_aa_ex(buffer, myfont, 450, rowy, number_ink, -1, "%d", e.pegs);
    alfont_textprintf_aa_ex(buffer, myfont, 585, rowy, number_ink, -1, "%d", e.time / 60 / 60);
    alfont_textprintf_aa_ex(buffer, myfont, 610, rowy, number_ink, -1, ":%2d", e.time / 60 % 60);
    alfont_textprintf_aa_ex(buffer, myfont, 650, rowy, number_ink, -1, ":%2d", e.time % 60);
    rowy += ROW_STEP;
  }
}

void draw_frame(int board, int replay_arg) {
  draw_sprite(buffer, item(ITEM_COMMON_BG), 0, 0);
  draw_sprite(buffer, menub, 255, 530);
  draw_sprite(buffer, exitb, 600, 530);
  for (int i = 0; i < BOARD_COUNT; ++i) draw_sprite(buffer, star, STAR_X, FIRST_NAME_Y + NAME_STEP * i);
  if (replay_arg == 1) draw_sprite(buffer, replay, 420, 530);

  alfont_set_font_size(myfont, NAME_SIZE);
  for (int i = 0; i < BOARD_COUNT; ++i)
    alfont_textprintf_aa_ex(buffer, myfont, NAME_X, FIRST_NAME_Y + NAME_STEP * i, makecol(255, 255, 255), -1, "%s",
                            boards[i].name);

  alfont_set_font_size(myfont, TEXT_SIZE);
  alfont_textprintf_aa_ex(buffer, myfont, 261, 100, makecol(41, 22, 0), -1, "%s", rows[board].heading);
  const int title_ink = makecol(255, 34, 255);
  alfont_textprintf_aa_ex(buffer, myfont, 213, 137, title_ink, -1, "Name ");
  alfont_textprintf_aa_ex(buffer, myfont, 401, 137, title_ink, -1, "Remaining Pegs ");
  alfont_textprintf_aa_ex(buffer, myfont, 587, 137, title_ink, -1, "Time ");
  draw_rows(board);
}

// The browser on another board, as a click on its name opens it.
Next show_board(int shown, int replay_arg, int focus) {
  sort_now(shown);  // never waits: a busy list is shown as it is
  playtemp1 = 0;
  kept_focus = focus;
  keep_focus = true;
  return Next::browser(shown, replay_arg);
}

// What a click at (mx, my) does: true when the browser is left for `next`.
bool act(int mx, int my, int board, int replay_arg, int focus, Next &next) {
  for (int i = 0; i < BOARD_COUNT; ++i) {
    if (!rows[i].spot.contains(mx, my)) continue;
    next = show_board(i, replay_arg, focus);
    return true;
  }
  if (menu_spot.contains(mx, my)) {
    next = Next::menu();
    return true;
  }
  if (exit_spot.contains(mx, my)) {
    next = Next::exit(0);
    return true;
  }
  if (replay_arg == 1 && replay_spot.contains(mx, my)) {
    reset_clock();
    playtemp2 = board;  // the board whose list is on screen
    selected = board;
    next = Next::play(board);
    return true;
  }
  if (web_spot.contains(mx, my)) open_weblink();
  return false;
}

// The board that Up and Down (Page Up and Page Down) show, one before or
// after in the list of names; the same at either end.
int board_step(int board, FocusKey k) {
  if (k == FocusKey::Up || k == FocusKey::PageUp) return row_step(board, BOARD_COUNT, -1);
  if (k == FocusKey::Down || k == FocusKey::PageDown) return row_step(board, BOARD_COUNT, 1);
  return board;
}

}  // namespace

Next show_highscoredetails(int board, int replay_arg) {
  const HotSpot *const *order = replay_arg == 1 ? reading_order : reading_order_no_replay;
  const int places = replay_arg == 1 ? static_cast<int>(sizeof reading_order / sizeof reading_order[0])
                                     : static_cast<int>(sizeof reading_order_no_replay / sizeof reading_order_no_replay[0]);
  FocusKeys keys;
  int focus = keep_focus && kept_focus < places ? kept_focus : FIRST_FOCUS;
  keep_focus = false;
  Next next = Next::menu();

  while (!io().key_down(KEY_ESC)) {
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    const FocusKey k = keys.frame(mx, my);
    if (k == FocusKey::Press && act(order[focus]->left, order[focus]->top, board, replay_arg, focus, next)) return next;
    if (board_step(board, k) != board) return show_board(board_step(board, k), replay_arg, focus);
    focus = button_row_step(focus, places, k);

    draw_frame(board, replay_arg);
    if (focus_shown()) draw_focus_box(buffer, *order[focus]);
    draw_sprite(buffer, cursor, io().mouse_x(), io().mouse_y());
    present(buffer);
    io().pause(16);

    if (!(io().mouse_b() & 1)) continue;
    wait_mouse_release();
    if (act(mx, my, board, replay_arg, focus, next)) return next;
  }
  wait_key_release(KEY_ESC);
  return Next::menu();
}
