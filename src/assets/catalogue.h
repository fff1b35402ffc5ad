// The 13 boards, by index.
#pragma once

#include <string>


struct BoardInfo {
  const char *name;       // as the high-score browser shows it
  const char *layout;     // 15x15 layout bitmap
  const char *scorefile;  // high-score list
};

constexpr int BOARD_COUNT = 13;
extern const BoardInfo boards[BOARD_COUNT];

// Each board's picture for the main menu's board square, by the board's index.
#define BOARD_PREVIEW_FILE "images/preview%d.gif"

// Boards above this index are strategy boards; the rest are puzzles.
constexpr int LAST_PUZZLE_BOARD = 7;
inline bool is_strategy(int board) { return board > LAST_PUZZLE_BOARD; }

// The board's table of winnable positions, which the hint reads (the
// layout's name in hints/, as .hints); empty for a strategy board.
std::string hint_table_path(int board);

// A strategy board's best line from its opening, which the hint reads (the
// layout's name in hints/, as .line); empty for a puzzle.
std::string opening_line_path(int board);

// Where the board's high-score list lives: its file name in `score_folder`
// (the folder of the lists, ending in '/'); empty when there is none.
std::string score_path(const std::string &score_folder, int board);
