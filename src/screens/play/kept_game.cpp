// The unfinished game's file: a few lines of text, checked whole before
// any of it is played on.
#include "screens/play/kept_game.h"

#include <sys/stat.h>

#include <cstdio>
#include <sstream>

#include "kits/files.h"

namespace {

// A text whose first line is not exactly this is rejected as damaged.
const char *const FIRST_LINE = "hoplar kept game 1";
// The most a game can have been played: the clock gives up at ten hours.
constexpr int MOST_SECONDS = 10 * 60 * 60;

// A cell as written: off the board, a hole, a peg, the selected peg.
constexpr char CELL_SIGNS[] = {'.', 'o', 'x', '*'};

// CELL_SIGNS is indexed by the cell's value, so the grid is written one sign per cell, row by row;
// a value outside OFF_BOARD..SELECTED_PEG is written as an off-board cell.
std::string grid_text(const Grid &grid) {
  std::string text;
  for (const int v : grid) text += CELL_SIGNS[v >= OFF_BOARD && v <= SELECTED_PEG ? v : OFF_BOARD];
  return text;
}

// The grid's signs, then the selection's flag, row and column, each separated by a space, so a
// line splits into four fields when read back.
std::string position_text(const Position &p) {
  return grid_text(p.grid) + " " + std::to_string(p.selection.flag) + " " + std::to_string(p.selection.row) + " " +
         std::to_string(p.selection.col);
}

// The text must hold exactly GRID_SIDE * GRID_SIDE signs; each is looked up in CELL_SIGNS and its
// index becomes the cell, so 'x' gives 2, and a sign not in the table fails the whole grid.
bool read_grid(const std::string &text, Grid &grid) {
  if (text.size() != static_cast<size_t>(GRID_SIDE * GRID_SIDE)) return false;
  grid.assign(text.size(), OFF_BOARD);
  for (size_t i = 0; i < text.size(); ++i) {
    int v = 0;
    while (v <= SELECTED_PEG && CELL_SIGNS[v] != text[i]) ++v;
    if (v > SELECTED_PEG) return false;
    grid[i] = v;
  }
  return true;
}

// A position that fits the board: its cells where the board has them, the
// selected peg where the selection says, and nowhere else.
bool fits(const Position &p, const Grid &opening) {
  // Counts the selected pegs while checking that every cell is off the board exactly where the
  // opening's is; the grid has GRID_SIDE * GRID_SIDE cells from read_grid.
  int selected = 0;
  for (size_t i = 0; i < p.grid.size(); ++i) {
    if ((p.grid[i] == OFF_BOARD) != (opening[i] == OFF_BOARD)) return false;
    selected += p.grid[i] == SELECTED_PEG;
  }
  const Selection &s = p.selection;
  // Flag 0 means nothing is selected; flag 1 needs a row and column on the grid holding the one
  // selected peg; any other flag is refused.
  if (s.flag == 0) return selected == 0;
  if (s.flag != 1 || s.row < 0 || s.col < 0 || s.row >= GRID_SIDE || s.col >= GRID_SIDE) return false;
  return selected == 1 && p.grid[s.row * GRID_SIDE + s.col] == SELECTED_PEG;
}

// Reads the four fields written by position_text; a missing field or a bad grid fails.
bool read_position(std::istringstream &in, Position &p) {
  std::string cells;
  return in >> cells >> p.selection.flag >> p.selection.row >> p.selection.col && read_grid(cells, p.grid);
}

}  // namespace

// Lines in a fixed order, with "now" last because the reader accepts nothing after it.
std::string kept_game_text(int board, const Grid &opening, const KeptGame &game) {
  std::string text = std::string(FIRST_LINE) + "\n";
  text += "board " + std::to_string(board) + "\n";
  text += "seconds " + std::to_string(game.seconds) + "\n";
  text += std::string("hinted ") + (game.hinted ? "yes" : "no") + "\n";
  text += "opening " + grid_text(opening) + "\n";
  for (const Position &p : game.history) text += "before " + position_text(p) + "\n";
  text += "now " + position_text(game.now) + "\n";
  return text;
}

// Header lines may come in any order. Every failure gives "it is damaged", except an opening that
// differs from this board's.
std::optional<KeptGame> parse_kept_game(const std::string &text, int board, const Grid &opening, std::string &why) {
  std::istringstream lines(text);
  std::string line;
  KeptGame game;
  bool have_board = false, have_seconds = false, have_hinted = false, have_opening = false, have_now = false;
  why = "it is damaged";
  if (!std::getline(lines, line) || line != FIRST_LINE) return std::nullopt;
  while (std::getline(lines, line)) {
    // "now" must be the file's last line.
    if (have_now) return std::nullopt;  // nothing after the position now
    std::istringstream in(line);
    std::string name, rest;
    in >> name;
    if (name == "board") {
      int b = -1;
      if (!(in >> b) || b != board) return std::nullopt;
      have_board = true;
    } else if (name == "seconds") {
      // Seconds from 0 up to MOST_SECONDS - 1 (35999).
      if (!(in >> game.seconds) || game.seconds < 0 || game.seconds >= MOST_SECONDS) return std::nullopt;
      have_seconds = true;
    } else if (name == "hinted") {
      in >> rest;
      if (rest != "yes" && rest != "no") return std::nullopt;
      game.hinted = rest == "yes";
      have_hinted = true;
    } else if (name == "opening") {
      Grid kept_opening;
      if (!(in >> rest) || !read_grid(rest, kept_opening)) return std::nullopt;
      if (kept_opening != opening) {
        why = "the board's layout has changed since";
        return std::nullopt;
      }
      have_opening = true;
    } else if (name == "before" || name == "now") {
      Position p;
      // Positions need the opening line first, so the have_now check below also requires an
      // opening.
      if (!have_opening || !read_position(in, p) || !fits(p, opening)) return std::nullopt;
      if (name == "now") {
        game.now = p;
        have_now = true;
      } else {
        game.history.push_back(p);
      }
    } else {
      return std::nullopt;
    }
    // A token left over after a field rejects the file.
    if (in >> rest) return std::nullopt;  // more on the line than it holds
  }
  if (!have_board || !have_seconds || !have_hinted || !have_now) return std::nullopt;
  // A jump at a time from the opening: one peg fewer each, and the first
  // position the opening itself.
  const int pegs = count_pegs(opening, GRID_SIDE);
  // history[i] must hold i pegs fewer than the opening: with 32 pegs and two positions before,
  // those hold 32 and 31 and now holds 30.
  for (size_t i = 0; i < game.history.size(); ++i) {
    if (count_pegs(game.history[i].grid, GRID_SIDE) != pegs - static_cast<int>(i)) return std::nullopt;
  }
  if (count_pegs(game.now.grid, GRID_SIDE) != pegs - static_cast<int>(game.history.size())) return std::nullopt;
  return game;
}

std::string KeptGames::path(int board) const {
  // With folder "f" and board 3 this gives "f/kept-game-3.txt".
  if (folder_.empty()) return "";
  return folder_ + "/kept-game-" + std::to_string(board) + ".txt";
}

std::optional<KeptGame> KeptGames::take_up(int board, const Grid &opening) const {
  const std::string file = path(board);
  if (file.empty() || !writes_) return std::nullopt;
  std::string text, why;
  // A write still queued for this file is read in place of the disk; a queued entry with no text
  // counts as no kept game.
  if (const std::optional<std::optional<std::string>> pending = writes_->pending(file)) {
    // Still on its way to the disk: what it will hold.
    if (!*pending) return std::nullopt;
    text = **pending;
  } else {
    struct stat st;
    // lstat sees a link itself rather than what it points to; a file that is not there means no
    // kept game.
    if (lstat(file.c_str(), &st) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
      why = "it is a link";
    } else if (!S_ISREG(st.st_mode)) {
      why = "it is not a plain file";
    } else {
      switch (read_bounded(file.c_str(), KEPT_GAME_MAX_BYTES, text)) {
        case FileRead::Whole: break;
        case FileRead::Missing: return std::nullopt;
        case FileRead::TooLong: why = "it is too long"; break;
        default: why = "it cannot be read"; break;
      }
    }
  }
  // A reason already found skips parsing; a parse that fails sets its own reason.
  if (why.empty())
    if (std::optional<KeptGame> game = parse_kept_game(text, board, opening, why)) return game;
  // The file is moved aside under this name, so the next opening of the board does not meet it
  // again.
  const std::string aside = file + ".set-aside";
  std::fprintf(stderr, "hoplar: %s: %s; moved to %s, and the board opens afresh\n", file.c_str(), why.c_str(),
               aside.c_str());
  writes_->set_aside(file, aside);
  return std::nullopt;
}

void KeptGames::keep(int board, const Grid &opening, const KeptGame &game) const {
  const std::string file = path(board);
  if (file.empty() || !writes_) return;
  // The writer gets home_ along with the file and its text.
  writes_->write(file, kept_game_text(board, opening, game), home_);
}

void KeptGames::drop(int board) const {
  const std::string file = path(board);
  if (file.empty() || !writes_) return;
  writes_->remove(file);
}
