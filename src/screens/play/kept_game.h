// An unfinished game, kept for its board until it is played on: the pegs,
// the clock, the jumps that can be taken back and whether a hint was asked.
// One file a board in the player's state folder, written beside the frames
// after every jump and when the board is left; a file that is damaged, a
// link, too long or made for another layout of its board is set aside with
// a word on standard error, and the board opens afresh.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "desktop/file_writes.h"
#include "screens/play/rules.h"

// One position of a game: before a jump, as the undo restores it, or after
// one, as the redo does.
struct Position {
  Grid grid;
  Selection selection;
};

struct KeptGame {
  Position now;
  std::vector<Position> history;  // before each jump made, the oldest first
  int seconds = 0;                // on the clock when it was kept
  bool hinted = false;            // a hint was asked: it is not ranked
};

// The longest kept game read: a full board's history is some 12 KB.
constexpr std::size_t KEPT_GAME_MAX_BYTES = 64 * 1024;

// The file's text, and what a text gives for `board` opened on `opening`:
// nothing, with `why` said, when it is damaged or made for another layout.
std::string kept_game_text(int board, const Grid &opening, const KeptGame &game);
std::optional<KeptGame> parse_kept_game(const std::string &text, int board, const Grid &opening, std::string &why);

// The player's kept games: in `folder` (none kept when empty), written and
// set aside through `writes`.
// The player's kept games: in `folder` (none kept when empty), written and
// set aside through `writes`; the folder is made when missing, but never
// `home` or above it.
class KeptGames {
 public:
  KeptGames() = default;
  KeptGames(std::string folder, std::string home, FileWrites &writes)
      : folder_(std::move(folder)), home_(std::move(home)), writes_(&writes) {}

  // The game kept for `board`, to play on; nothing when there is none, or
  // when the one there cannot be used (it is set aside).
  std::optional<KeptGame> take_up(int board, const Grid &opening) const;
  void keep(int board, const Grid &opening, const KeptGame &game) const;
  void drop(int board) const;

  // The file of `board`'s kept game ("" when none are kept).
  std::string path(int board) const;

 private:
  std::string folder_, home_;
  FileWrites *writes_ = nullptr;
};
