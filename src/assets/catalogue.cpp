// The 13 boards' names and files, and the paths made from them.
#include "assets/catalogue.h"

// Each entry sits at its board's index. Indices 0 to 7 are the puzzles and 8 to 12 the strategy
// boards, by LAST_PUZZLE_BOARD.
const BoardInfo boards[BOARD_COUNT] = {
    {"Small Cross", "images/asmallcross.bmp", "txtfiles/hoplar0.txt"},
    {"Plus", "images/aplus.bmp", "txtfiles/hoplar1.txt"},
    {"Fire Place", "images/afireplace.bmp", "txtfiles/hoplar2.txt"},
    {"Arrow", "images/aarrow.bmp", "txtfiles/hoplar3.txt"},
    {"Pyramid", "images/apyramid.bmp", "txtfiles/hoplar4.txt"},
    {"Diamond", "images/adiamond.bmp", "txtfiles/hoplar5.txt"},
    {"Full Cross", "images/afullcross.bmp", "txtfiles/hoplar6.txt"},
    {"E Symbol", "images/e.bmp", "txtfiles/hoplar7.txt"},
    {"Small Square", "images/smallsquare.bmp", "txtfiles/hoplar8.txt"},
    {"Medium Square", "images/mediumsquare.bmp", "txtfiles/hoplar9.txt"},
    {"Large Square", "images/largesquare.bmp", "txtfiles/hoplar10.txt"},
    {"Small Round", "images/smallround.bmp", "txtfiles/hoplar11.txt"},
    {"Big Round", "images/biground.bmp", "txtfiles/hoplar12.txt"},
};

// Keeps only the score file's name after its last '/': board 3's "txtfiles/hoplar3.txt" becomes
// the folder plus "hoplar3.txt". `board` must be 0 to BOARD_COUNT - 1, since it is not checked.
std::string score_path(const std::string &score_folder, int board) {
  if (score_folder.empty()) return "";  // no folder to keep the lists in
  const std::string name = boards[board].scorefile;
  return score_folder + name.substr(name.rfind('/') + 1);
}

namespace {

// The layout's file name without its folder and extension.
std::string layout_name(int board) {
  // Board 0's "images/asmallcross.bmp" loses its folder, then everything from its last '.', which
  // gives "asmallcross".
  std::string name = boards[board].layout;
  name = name.substr(name.rfind('/') + 1);
  return name.substr(0, name.rfind('.'));
}

}  // namespace

// So board 0 reads "hints/asmallcross.hints", and boards 8 to 12 get none.
std::string hint_table_path(int board) {
  if (is_strategy(board)) return "";
  return "hints/" + layout_name(board) + ".hints";
}

// Board 9 reads "hints/mediumsquare.line", and the puzzles get none.
std::string opening_line_path(int board) {
  if (!is_strategy(board)) return "";
  return "hints/" + layout_name(board) + ".line";
}
