// What a screen returns: the screen that opens next. A screen never calls the
// next screen itself, so the call depth stays flat however long the game is
// played; the program's top runs them one after another (app/dispatch.h).
#pragma once

enum class Screen {
  Menu,     // intro1()
  Play,     // play(boards[arg].layout, arg)
  Info,     // show_ins(arg): 1 instructions, anything else credits
  Browser,  // show_highscoredetails(arg, arg2)
  Ranking,  // win_inf(arg): rank a finished game, then the results
  Results,  // show_success(arg)
  Exit      // end the program with status arg; destroy() first when arg2 is 1
};

struct Next {
  Screen screen;
  int arg = 0;
  int arg2 = 0;

  static Next menu() { return {Screen::Menu}; }
  static Next play(int board) { return {Screen::Play, board}; }
  static Next info(int mode) { return {Screen::Info, mode}; }
  static Next browser(int board, int with_replay) { return {Screen::Browser, board, with_replay}; }
  static Next ranking(int board) { return {Screen::Ranking, board}; }
  static Next results(int board) { return {Screen::Results, board}; }
  static Next exit(int status, bool free_sprites = false) { return {Screen::Exit, status, free_sprites ? 1 : 0}; }

  bool operator==(const Next &o) const { return screen == o.screen && arg == o.arg && arg2 == o.arg2; }
};
