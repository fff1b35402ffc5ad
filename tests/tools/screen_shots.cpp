// Every screen of the game as the window shows it, drawn by the screen's real
// frame loop on the in-process game of the screen tests:
//   hoplar_screen_shots OUTDIR
// writes OUTDIR/<picture>.bmp for each picture below, in that order, and
// prints their paths. The game files are the build's (HOPLAR_GAME_DIR in the
// environment names others). A scripted player clicks and types as a player
// would; once the frame to keep has been shown, the memory `screen` is saved.
// tools/contact_sheet.sh lays the pictures out.
#include <allegro.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "assets/catalogue.h"
#include "assets/resources.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/presentation/intro.h"
#include "screens/scores/score_list.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"
#include "tests/support/score_folder.h"

namespace {

using State = ScriptedSeam::State;

std::string out_dir;
std::vector<std::string> kept;

// Writes the bitmap as OUTDIR/<picture>.bmp.
void save(BITMAP *bmp, const char *picture) {
  const std::string path = out_dir + "/" + picture + ".bmp";
  if (save_bitmap(path.c_str(), bmp, nullptr) != 0) throw std::runtime_error("cannot write " + path);
  kept.push_back(path);
}

// A step that saves what the window shows now.
ScriptedSeam::Step keep(const char *picture) {
  return [picture](State &) { save(screen, picture); };
}

// Runs a screen under its script until the script ends; false when the
// screen left its loop first.
bool run(const std::function<void()> &screen_loop) {
  try {
    screen_loop();
  } catch (const ScriptEnded &) {
    return true;
  }
  return false;
}

// The intro, silent: its first frame (the calm sky), then a frame of the
// storm.
constexpr int INTRO_STORM_FRAME = 68;

// The game shown: Full Cross, the peg two rows above the middle jumps into
// it and stays selected, the cursor back on the hole it left; the clock
// shows 1:23:45.
constexpr int PLAY_BOARD = 6;
struct BoardCell {
  int row, col;
};
constexpr BoardCell JUMP_FROM = {5, 7}, JUMP_TO = {7, 7};
constexpr int CLOCK_SECONDS = 1 * 3600 + 23 * 60 + 45;

// The results and the list after it: a strategy board, and a list of a dozen
// results ending with the player's.
constexpr int RESULTS_BOARD = 9;
constexpr int RESULTS_PEGS = 3;
const char PLAYER[] = "ANNA 12";
// The game the name entry signs and the results show.
const FinishedGame RESULTS_GAME{RESULTS_BOARD, CLOCK_SECONDS, RESULTS_PEGS, ""};
const char *const LIST_PLAYERS[] = {"BARTHOLOMA", "CLARA", "DAVID 7", "EVA",  "FINN", "GRETA",
                                    "HUGO 99",    "IDA",   "JONAS",   "KARL", "LENA", PLAYER};

// Where the cursor rests on the screens it is not clicking on.
struct Point {
  int x, y;
};
constexpr Point RESULTS_CURSOR = {420, 395};  // on the high-score button
constexpr Point BROWSER_CURSOR = {100, 200};  // by the board names
constexpr Point INFO_CURSOR = {610, 545};     // on the menu button

Point middle(const HotSpot &a) { return {(a.left + a.right) / 2, (a.top + a.bottom) / 2}; }

Point cell_middle(BoardCell c) {
  return {BOARD_X + CELL_PITCH * c.col + CELL_PITCH / 2, BOARD_Y + CELL_PITCH * c.row + CELL_PITCH / 2};
}

// The typed keys of a text, as the keyboard buffer holds them.
std::vector<int> typed(const char *text) {
  std::vector<int> keys;
  for (const char *p = text; *p; ++p) {
    int scancode = KEY_SPACE;
    if (*p >= 'A' && *p <= 'Z') scancode = KEY_A + (*p - 'A');
    if (*p >= '0' && *p <= '9') scancode = KEY_0 + (*p - '0');
    keys.push_back((scancode << 8) | *p);
  }
  return keys;
}

void no_play(const SAMPLE *, int, int, int, int) {}
void no_stop(const SAMPLE *) {}

void intro() {
  if (!load_intro().empty()) throw std::runtime_error("intro pictures missing");
  ScriptedSeam player;
  player.idle().then(keep("intro"));
  player.idle(INTRO_STORM_FRAME - 2).then(keep("intro-storm"));
  if (!run([] { run_intro(testenv::frames(), {no_play, no_stop}); })) throw std::runtime_error("the intro ended");
}

// The menu with the cursor on the board played next, then the same frame
// with every click area outlined.
void menu() {
  Point cursor_at{0, 0};
  for (const MenuPlace &place : MENU_PLACES)
    if (place.action == MenuAction::Board && place.board == PLAY_BOARD) cursor_at = middle(place.area);
  ScriptedSeam player;
  player.move(cursor_at.x, cursor_at.y).then(keep("menu")).then([](State &) {
    BITMAP *areas = create_bitmap(screen->w, screen->h);
    blit(screen, areas, 0, 0, 0, 0, screen->w, screen->h);
    for (const MenuPlace &place : MENU_PLACES)
      rect(areas, place.area.left, place.area.top, place.area.right, place.area.bottom, makecol(0, 255, 255));
    save(areas, "menu-areas");
    destroy_bitmap(areas);
  });
  if (!run([] { run_main_menu(testenv::frames()); })) throw std::runtime_error("the menu ended");
}

void play_screen() {
  const Point from = cell_middle(JUMP_FROM), to = cell_middle(JUMP_TO);
  ScriptedSeam player;
  player.move(from.x, from.y)
      .click(from.x, from.y)
      .click(to.x, to.y)
      .then([=](State &st) {
        set_clock_seconds(CLOCK_SECONDS);
        follow_clock_minutes();
        st.mx = from.x;
        st.my = from.y;
      })
      .then(keep("play"));
  if (!run([] { run_play(testenv::frames(), PLAY_BOARD); })) throw std::runtime_error("the play screen ended");
  if (!testenv::sprite_at(screen, assets().sprites.selected_peg, BOARD_X + CELL_PITCH * JUMP_TO.col,
                          BOARD_Y + CELL_PITCH * JUMP_TO.row))
    throw std::runtime_error("the jump was not made");
}

// The same board after that jump with a hint shown (H, then the frames the
// solver takes), and a strategy board's hint with its line's pegs.
void hint_shown(int board, const char *picture) {
  const Point from = cell_middle(JUMP_FROM), to = cell_middle(JUMP_TO);
  ScriptedSeam player;
  if (board == PLAY_BOARD) player.move(from.x, from.y).click(from.x, from.y).click(to.x, to.y);
  player.idle().type(KEY_H, 'h').idle(400).then(keep(picture));
  if (!run([board] { run_play(testenv::frames(), board); })) throw std::runtime_error(std::string("the play screen of ") + picture + " ended");
}

void name_entry() {
  ScriptedSeam player;
  // Typed after the entry's first frame: it empties the keyboard buffer as it opens.
  player.idle().type_all(typed(PLAYER)).then(keep("name-entry"));
  if (!run([] { run_name_entry(testenv::frames(), RESULTS_GAME, ""); })) throw std::runtime_error("the name entry ended");
}

void results() {
  FinishedGame signed_game = RESULTS_GAME;
  signed_game.player = PLAYER;
  ScriptedSeam player;
  player.move(RESULTS_CURSOR.x, RESULTS_CURSOR.y).then(keep("results"));
  if (!run([&] { run_results(testenv::frames(), signed_game, false, testenv::SCORES); })) throw std::runtime_error("the results ended");
  signed_game.hinted = true;
  ScriptedSeam hinted;
  hinted.move(RESULTS_CURSOR.x, RESULTS_CURSOR.y).then(keep("results-hinted"));
  if (!run([&] { run_results(testenv::frames(), signed_game, false, testenv::SCORES); })) throw std::runtime_error("the hinted results ended");
}

// The browser after the results: the board's list, the replay button.
void browser() {
  ScoreList list;
  for (size_t i = 0; i < std::size(LIST_PLAYERS) && i < SCORE_LIST_LENGTH; ++i) {
    ScoreEntry e{};
    std::snprintf(e.player, sizeof e.player, "%s", LIST_PLAYERS[i]);
    const bool players_own = LIST_PLAYERS[i] == PLAYER;
    e.pegs = players_own ? RESULTS_PEGS : 1 + static_cast<int>(i) / 4;
    e.time = players_own ? CLOCK_SECONDS : 3 * 60 + static_cast<int>(i) * 61;
    list.entries.push_back(e);
  }
  if (write_score_list(testenv::list_path(RESULTS_BOARD), list) != WriteFault::None) throw std::runtime_error("cannot write the list");
  ScriptedSeam player;
  player.move(BROWSER_CURSOR.x, BROWSER_CURSOR.y).then(keep("browser"));
  if (!run([] { run_high_scores(testenv::frames(), RESULTS_BOARD, true, -1, testenv::SCORES); })) throw std::runtime_error("the browser ended");
}

void info_screen(Next (*page)(), const char *picture) {
  ScriptedSeam player;
  player.move(INFO_CURSOR.x, INFO_CURSOR.y).then(keep(picture));
  if (!run([page] { page(); })) throw std::runtime_error(std::string("the screen of ") + picture + " ended");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  out_dir = std::filesystem::absolute(argv[1]);
  const std::filesystem::path started_in = std::filesystem::current_path();
  int status = 0;
  try {
    testenv::start_game();
    // In the order a first game visits them.
    intro();
    menu();
    play_screen();
    hint_shown(PLAY_BOARD, "play-hint");
    hint_shown(LAST_PUZZLE_BOARD + 2, "play-hint-strategy");
    name_entry();
    results();
    browser();
    info_screen([] { return run_instructions(testenv::frames()); }, "instructions");
    info_screen([] { return run_credits(testenv::frames()); }, "credits");
  } catch (const std::exception &e) {
    std::fprintf(stderr, "hoplar_screen_shots: %s\n", e.what());
    status = 1;
  }
  // The run's own game folder (links to the game files, and the list) goes.
  const std::filesystem::path folder = std::filesystem::current_path();
  std::error_code ignored;
  if (folder != started_in) std::filesystem::remove_all(folder, ignored);
  if (status == 0)
    for (const std::string &path : kept) std::printf("%s\n", path.c_str());
  return status;
}
END_OF_MAIN()
