// The high-score browser: one board's list, read from its file every frame,
// beside the names of all 13 boards.
#include <string>

#include "kits/weblink.h"
#include "screens/scores/scores.h"
#include "ground/catalogue.h"
#include "ground/clock.h"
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

// The rows of the board's file as it is now, one per line with a result.
// Only the file's first an lines are read (read_list), so a strange one
// costs little more than a normal list.
void draw_rows(int board) {
  int lines = 0;
  read_list(score_path(board).c_str(), show1, an, lines);
  const int name_ink = makecol(238, 64, 57), number_ink = makecol(9, 54, 174);
  int rowy = FIRST_ROW_Y;
  for (ai = 0; ai < lines; ++ai) {
    const score &e = show1[ai];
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

}  // namespace

Next show_highscoredetails(int board, int replay_arg) {
  while (!io().key_down(KEY_ESC)) {
    const int mx = io().mouse_x();
    const int my = io().mouse_y();
    draw_frame(board, replay_arg);
    draw_sprite(buffer, cursor, io().mouse_x(), io().mouse_y());
    present(buffer);
    io().pause(16);

    if (!(io().mouse_b() & 1)) continue;
    wait_mouse_release();
    for (int i = 0; i < BOARD_COUNT; ++i) {
      if (!rows[i].spot.contains(mx, my)) continue;
      sort_now(i);  // never waits: a busy list is shown as it is
      playtemp1 = 0;
      return Next::browser(i, replay_arg);
    }
    if (menu_spot.contains(mx, my)) return Next::menu();
    if (exit_spot.contains(mx, my)) return Next::exit(0);
    if (replay_arg == 1 && replay_spot.contains(mx, my)) {
      reset_clock();
      playtemp2 = board;  // the board whose list is on screen
      selected = board;
      return Next::play(board);
    }
    if (web_spot.contains(mx, my)) open_weblink();
  }
  wait_key_release(KEY_ESC);
  return Next::menu();
}
