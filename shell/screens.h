// The screens and the one loop that runs them. A screen never calls the next
// screen: it returns what opens next, so the call depth stays flat however
// long the game is played.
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
  static Next browser(int board, int replay) { return {Screen::Browser, board, replay}; }
  static Next ranking(int board) { return {Screen::Ranking, board}; }
  static Next results(int board) { return {Screen::Results, board}; }
  static Next exit(int status, bool free_sprites = false) { return {Screen::Exit, status, free_sprites ? 1 : 0}; }

  bool operator==(const Next &o) const { return screen == o.screen && arg == o.arg && arg2 == o.arg2; }
};

// Runs screens from `first` until one ends the program; returns the exit status.
int run_screens(Next first);

// The screens (each in its own subsystem).
Next intro1();                                  // shell/menu.cpp
Next play(const char *layout, int board);       // play/play_screen.cpp
Next show_ins(int mode);                        // presentation/info.cpp
Next show_highscoredetails(int board, int replay);  // scores/browser.cpp
Next win_inf(int board);                        // scores/ranking.cpp
Next show_success(int board);                   // scores/results.cpp
