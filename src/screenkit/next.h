// What a screen returns: the screen that opens next, with what it needs to
// know. A screen never calls the next screen itself, so the call depth stays
// flat however long the game is played; the program's top runs them one
// after another (app/dispatch.h). What one screen tells the next travels
// here, as values: the board, the finished game.
#pragma once

#include <string>

// A game played to its end.
struct FinishedGame {
  int board = 0;
  int seconds = 0;      // the time it took
  int pegs_left = 1;    // 1 on a won puzzle; the pegs left on a strategy board
  std::string player;   // the name it is signed with (the name entry's)
  bool hinted = false;  // a hint was asked while it was played: it is not ranked
  bool operator==(const FinishedGame &o) const {
    return board == o.board && seconds == o.seconds && pegs_left == o.pegs_left && player == o.player &&
           hinted == o.hinted;
  }
};

enum class Screen {
  MainMenu,
  Play,          // board
  Instructions,
  Credits,
  HighScores,    // board, with_replay (the PLAY AGAIN button), focus
  Ranking,       // game: does it have a place in its list?
  NameEntry,     // game: the name to sign it with
  Results,       // game, to_save: its results, and the result saved into its list
  Exit           // status; free_sprites: the sprites are freed first
};

struct Next {
  Screen screen = Screen::MainMenu;
  int board = 0;
  bool with_replay = false;
  int focus = -1;            // HighScores: the place the focus starts on (-1: the screen's first)
  FinishedGame game;
  bool to_save = false;      // Results: the game goes into its list
  int status = 0;
  bool free_sprites = false;

  Next() = default;
  explicit Next(Screen opens) : screen(opens) {}

  static Next main_menu() { return Next(Screen::MainMenu); }
  static Next play(int board) {
    Next n(Screen::Play);
    n.board = board;
    return n;
  }
  static Next instructions() { return Next(Screen::Instructions); }
  static Next credits() { return Next(Screen::Credits); }
  static Next high_scores(int board, bool with_replay, int focus = -1) {
    Next n(Screen::HighScores);
    n.board = board;
    n.with_replay = with_replay;
    n.focus = focus;
    return n;
  }
  static Next ranking(const FinishedGame &game) {
    Next n(Screen::Ranking);
    n.game = game;
    return n;
  }
  static Next name_entry(const FinishedGame &game) {
    Next n(Screen::NameEntry);
    n.game = game;
    return n;
  }
  static Next results(const FinishedGame &game, bool to_save) {
    Next n(Screen::Results);
    n.game = game;
    n.to_save = to_save;
    return n;
  }
  static Next exit(int status, bool free_sprites = false) {
    Next n(Screen::Exit);
    n.status = status;
    n.free_sprites = free_sprites;
    return n;
  }

  bool operator==(const Next &o) const {
    return screen == o.screen && board == o.board && with_replay == o.with_replay && focus == o.focus &&
           game == o.game && to_save == o.to_save && status == o.status && free_sprites == o.free_sprites;
  }
};
