// Every screen played from the keyboard alone, through the input seam: where
// the focus ends after a run of keys, what a press opens, the focus mark
// shown by a key and hidden by the mouse, keys never taken twice, and Small
// Cross won from the main menu to the results without a mouse event.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "kits/algif.h"
#include "assets/catalogue.h"
#include "screenkit/focus.h"
#include "assets/resources.h"
#include "screenkit/next.h"
#include "display/scale.h"
#include "screens/menu/menu.h"
#include "screens/menu/menu_layout.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"
#include "tests/support/game_env.h"
#include "tests/support/next_text.h"
#include "tests/support/place_points.h"
#include "tests/support/script_seam.h"
#include "tests/support/text_file.h"
#include "tests/support/score_folder.h"

namespace {

// A key as the keyboard buffer holds it, and whether Shift is held with it.
struct Key {
  int scancode, ascii;
  bool shift = false;
};
const Key UP{KEY_UP, 0}, DOWN{KEY_DOWN, 0}, LEFT{KEY_LEFT, 0}, RIGHT{KEY_RIGHT, 0};
const Key PGUP{KEY_PGUP, 0}, PGDN{KEY_PGDN, 0};
const Key TAB{KEY_TAB, 9}, SHIFT_TAB{KEY_TAB, 9, true};
const Key RETURN{KEY_ENTER, 13}, PAD_RETURN{KEY_ENTER_PAD, 13}, SPACE{KEY_SPACE, ' '}, F1{KEY_F1, 0};

std::vector<Key> times(int n, const Key &k) { return std::vector<Key>(static_cast<size_t>(n), k); }
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key> &more) {
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

// Each key typed in a step of its own (a frame apart), Shift held around
// the ones typed with it.
void type_keys(ScriptedSeam &player, const std::vector<Key> &keys) {
  for (const Key &k : keys) {
    if (k.shift) player.key_down(KEY_LSHIFT, true);
    player.type(k.scancode, k.ascii);
    if (k.shift) player.key_down(KEY_LSHIFT, false);
  }
}

// The keys, a few quiet frames, then Esc held: what the screen opened, or
// what Esc gave when the keys opened nothing. With `mouse_after`, the mouse
// moves before the Esc, so the last frame is drawn without the mark.
Next after_keys(const std::function<Next()> &screen_fn, const std::vector<Key> &keys, bool mouse_after = false) {
  ScriptedSeam player;
  player.move(700, 20);
  type_keys(player, keys);
  if (mouse_after) player.move(760, 590);
  player.idle(2).key_down(KEY_ESC, true).idle(2).key_down(KEY_ESC, false);
  return screen_fn();
}

using testenv::describe;

struct KeyCase {
  const char *what;
  std::vector<Key> keys;
  Next expected;
};

void expect_keys(const std::function<Next()> &screen_fn, const std::vector<KeyCase> &cases) {
  for (const KeyCase &c : cases) EXPECT_EQ(describe(after_keys(screen_fn, c.keys)), describe(c.expected)) << c.what;
}

// Pixels of the ring just around `area` that differ from `bare`: the focus
// mark's, when it is drawn there.
int mark_pixels(BITMAP *shown, BITMAP *bare, const HotSpot &area) {
  constexpr int RING = 6;
  int differ = 0;
  for (int py = area.top - RING; py <= area.bottom + RING; ++py)
    for (int px = area.left - RING; px <= area.right + RING; ++px) {
      if (area.contains(px, py) || px < 0 || py < 0 || px >= 800 || py >= 600) continue;
      differ += getpixel(shown, px, py) != getpixel(bare, px, py);
    }
  return differ;
}

HotSpot menu_area(MenuAction action, int board = 0) { return testenv::area_of(MENU_PLACES, action, board); }

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    reset_clock();
  }
};

// ---------------------------------------------------------------------------
// Main menu.

TEST_F(Keyboard, MenuKeysMoveTheFocusAndAPressOpensWhatHasIt) {
  const Next high_scores = Next::high_scores(1, false), instructions = Next::instructions(), credits = Next::credits();
  const Next exit_button = Next::exit(1, true), nothing = Next::exit(0);
  expect_keys([] { return run_main_menu(testenv::frames()); }, {
      {"Return as the very first key opens Small Cross", {RETURN}, Next::play(0)},
      {"space as the very first key", {SPACE}, Next::play(0)},
      {"the keypad's Enter", {PAD_RETURN}, Next::play(0)},
      {"Down to Plus", {DOWN, RETURN}, Next::play(1)},
      {"Down from E Symbol goes on to Small Square", times(8, DOWN) + std::vector<Key>{RETURN}, Next::play(8)},
      {"Down past Big Round reaches the first button", times(13, DOWN) + std::vector<Key>{RETURN}, high_scores},
      {"Down stops at the last button", times(30, DOWN) + std::vector<Key>{RETURN}, exit_button},
      {"Up from Small Cross stays", {UP, UP, RETURN}, Next::play(0)},
      {"Up from the first button to Big Round", times(13, DOWN) + std::vector<Key>{UP, RETURN}, Next::play(12)},
      {"Right to the strategy list at the same row", {DOWN, RIGHT, RETURN}, Next::play(9)},
      {"Right from E Symbol to the list's last, Big Round", times(7, DOWN) + std::vector<Key>{RIGHT, RETURN},
       Next::play(12)},
      {"Right on the strategy list stays", {RIGHT, RIGHT, RETURN}, Next::play(8)},
      {"Left back to the puzzles", {RIGHT, DOWN, DOWN, LEFT, RETURN}, Next::play(2)},
      {"Left on the puzzles stays", {DOWN, LEFT, RETURN}, Next::play(1)},
      {"Right along the buttons", times(13, DOWN) + std::vector<Key>{RIGHT, RETURN}, instructions},
      {"two along the buttons", times(13, DOWN) + std::vector<Key>{RIGHT, RIGHT, RETURN}, credits},
      {"Left on the first button stays", times(13, DOWN) + std::vector<Key>{LEFT, RETURN}, high_scores},
      {"Tab in reading order: Plus after Small Cross", {TAB, RETURN}, Next::play(1)},
      {"Tab to the last puzzle, then the first strategy board", times(8, TAB) + std::vector<Key>{RETURN},
       Next::play(8)},
      {"Tab past the lists to the buttons", times(13, TAB) + std::vector<Key>{RETURN}, high_scores},
      {"Tab round to the exit button", times(16, TAB) + std::vector<Key>{RETURN}, exit_button},
      {"Tab round the web link and back to Small Cross", times(18, TAB) + std::vector<Key>{RETURN}, Next::play(0)},
      {"Shift+Tab over the web link to the exit button", {SHIFT_TAB, SHIFT_TAB, RETURN}, exit_button},
      {"Shift+Tab back from Plus", {TAB, TAB, SHIFT_TAB, RETURN}, Next::play(1)},
      {"F1 opens the instructions", {DOWN, F1}, instructions},
      {"arrows alone open nothing", {DOWN, RIGHT, TAB}, nothing},
      {"letters and digits open nothing", {{KEY_A, 'a'}, {KEY_1, '1'}}, nothing},
  });
}

// Tab walks the menu's places, which are its click areas too: every board
// and every button is there once, so nothing is left out of the keyboard's
// reach and nothing is reached twice.
TEST(MenuPlaces, HoldEveryBoardAndEveryButtonOnce) {
  const MenuAction buttons[] = {MenuAction::WebLink, MenuAction::HighScores, MenuAction::Instructions,
                                MenuAction::Credits, MenuAction::Exit};
  for (MenuAction action : buttons) {
    int found = 0;
    for (const MenuPlace &place : MENU_PLACES) found += place.action == action;
    EXPECT_EQ(found, 1) << "action " << static_cast<int>(action);
  }
  for (int board = 0; board < BOARD_COUNT; ++board) {
    int found = 0;
    for (const MenuPlace &place : MENU_PLACES) found += place.action == MenuAction::Board && place.board == board;
    EXPECT_EQ(found, 1) << "board " << board;
  }
  EXPECT_EQ(std::size(MENU_PLACES), std::size(buttons) + BOARD_COUNT);
}

TEST_F(Keyboard, MenuPressOnTheWebLinkOpensItAndTheMenuStays) {
  testenv::BrowserStub browser;
  EXPECT_EQ(after_keys([] { return run_main_menu(testenv::frames()); }, {SHIFT_TAB, RETURN, TAB, TAB, RETURN}), Next::play(1));
  EXPECT_NE(browser.calls(1), "");
}

// The mark, and the board square that shows the focused board.
TEST_F(Keyboard, MenuMarkShowsAfterAKeyAndGoesWithTheMouse) {
  BITMAP *bare = create_bitmap(800, 600);
  draw_sprite(bare, item(ITEM_MENU_BG), 0, 0);
  draw_place_pictures(bare, assets().sprites, MENU_PLACES);
  const HotSpot small_cross = menu_area(MenuAction::Board, 0), plus = menu_area(MenuAction::Board, 1);
  const HotSpot instructions = menu_area(MenuAction::Instructions);
  int before = -1, on_plus = -1, off_small_cross = -1, moved = -1, buttons = -1;
  bool plus_preview = false, square_after_move = false, square_on_button = false;
  BITMAP *plus_picture = load_gif("images/preview1.gif", nullptr);
  ASSERT_NE(plus_picture, nullptr);
  auto square_as_background = [&] {
    return testenv::diff_pixels(assets().back_buffer, bare, MENU_PREVIEW_X, MENU_PREVIEW_Y, MENU_PREVIEW_X + MENU_PREVIEW_SIDE - 1,
                                MENU_PREVIEW_Y + MENU_PREVIEW_SIDE - 1) == 0;
  };
  ScriptedSeam player;
  player.move(700, 20).idle(2).then([&](ScriptedSeam::State &) { before = mark_pixels(assets().back_buffer, bare, small_cross); });
  player.type(KEY_DOWN, 0).idle().then([&](ScriptedSeam::State &) {
    on_plus = mark_pixels(assets().back_buffer, bare, plus);
    plus_preview = testenv::sprite_at(assets().back_buffer, plus_picture, MENU_PREVIEW_X, MENU_PREVIEW_Y);
    // the strip just above Small Cross, clear of the glow of Plus's mark
    off_small_cross =
        testenv::diff_pixels(assets().back_buffer, bare, small_cross.left, small_cross.top - 6, small_cross.right, small_cross.top - 1);
  });
  player.move(702, 22).idle().then([&](ScriptedSeam::State &) {
    moved = mark_pixels(assets().back_buffer, bare, plus);
    square_after_move = square_as_background();
  });
  type_keys(player, times(13, TAB));
  player.idle().then([&](ScriptedSeam::State &) {
    buttons = mark_pixels(assets().back_buffer, bare, instructions);
    square_on_button = square_as_background();
  });
  player.key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  EXPECT_EQ(before, 0) << "no mark before a key";
  EXPECT_GT(on_plus, 200) << "the mark around Plus after Down";
  EXPECT_EQ(off_small_cross, 0) << "the mark left Small Cross";
  EXPECT_EQ(moved, 0) << "a mouse move hides the mark";
  EXPECT_GT(buttons, 200) << "Tab shows it again, on the instructions button";
  EXPECT_TRUE(plus_preview) << "the board square shows Plus while its name has the focus";
  EXPECT_TRUE(square_after_move) << "and the background's board once the mouse moved";
  EXPECT_TRUE(square_on_button) << "and while a button has the focus";
  destroy_bitmap(plus_picture);
  destroy_bitmap(bare);
}

// Full screen or a maximised window moves the picture under a still pointer:
// the pointer then lands on another point of the picture, which is no move of
// the mouse, and the mark stays; a real move after it still hides it.
TEST_F(Keyboard, MenuMarkStaysWhenThePictureMovesUnderAStillPointer) {
  BITMAP *bare = create_bitmap(800, 600);
  draw_sprite(bare, item(ITEM_MENU_BG), 0, 0);
  const HotSpot plus = menu_area(MenuAction::Board, 1);
  int after_view_change = -1, after_move = -1;
  ScriptedSeam player;
  player.move(700, 20).idle();
  player.type(KEY_DOWN, 0).idle();
  player.then([](ScriptedSeam::State &st) {
    set_window_area(testenv::display().view, 1920, 1080);  // the window went full screen: the picture is centred
    st.mx = 140;  // the same pointer, 560 pixels further right of the picture's corner
    st.my = 0;    // and above it now: kept on the picture's edge
  });
  player.idle().then([&](ScriptedSeam::State &) { after_view_change = mark_pixels(assets().back_buffer, bare, plus); });
  player.move(150, 40).idle().then([&](ScriptedSeam::State &) { after_move = mark_pixels(assets().back_buffer, bare, plus); });
  player.key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::exit(0));
  set_window_scale(testenv::display().view, 1);
  EXPECT_GT(after_view_change, 200) << "the mark stays around Plus when only the picture moved";
  EXPECT_EQ(after_move, 0) << "a move of the mouse still hides it";
  destroy_bitmap(bare);
}

// A Return that pressed something on the screen before, still held and
// repeating when the menu opens, is not the menu's: only a press made in the
// menu opens a board.
TEST_F(Keyboard, AKeyHeldFromTheScreenBeforeIsNeverTakenByTheMenu) {
  ScriptedSeam player;
  // Return on the instructions' MENU button (its first focus), held.
  player.idle().then([](ScriptedSeam::State &st) {
    st.down.insert(KEY_ENTER);
    st.typed.push_back(KEY_ENTER << 8 | 13);
  });
  ASSERT_EQ(run_instructions(testenv::frames()), Next::main_menu());
  // In the menu: two repeats, let go, then pressed anew.
  player.then([](ScriptedSeam::State &st) { st.typed.push_back(KEY_ENTER << 8 | 13); });
  player.then([](ScriptedSeam::State &st) { st.typed.push_back(KEY_ENTER << 8 | 13); });
  player.key_down(KEY_ENTER, false).idle();
  const int repeats_end = player.step() + 4;
  player.type(KEY_ENTER, 13).idle(2).key_down(KEY_ESC, true);
  EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(0));
  EXPECT_EQ(player.step(), repeats_end + 1) << "the repeats while held opened nothing";
}

// A held arrow's repeats move the focus as they come, in order; repeats
// that piled up behind a key let go in the same frame (frames were slow)
// count for nothing: the focus stops when the finger does.
TEST_F(Keyboard, RepeatsMoveInOrderAndAPileStopsWithTheKey) {
  {
    SCOPED_TRACE("held: a Down, two repeats and a Return in one frame");
    ScriptedSeam player;
    player.then([](ScriptedSeam::State &st) {
      st.down.insert(KEY_DOWN);
      for (int code : {KEY_DOWN << 8, KEY_DOWN << 8, KEY_DOWN << 8, KEY_ENTER << 8 | 13}) st.typed.push_back(code);
    });
    player.idle(2).key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(3));
  }
  {
    SCOPED_TRACE("let go: a Down and four repeats piled up count once");
    ScriptedSeam player;
    const InputEvent repeat = InputEvent::key(InputKind::KeyRepeat, KEY_DOWN);
    player.idle().events({InputEvent::key(InputKind::KeyDown, KEY_DOWN), repeat, repeat, repeat, repeat,
                          InputEvent::key(InputKind::KeyUp, KEY_DOWN)});
    player.idle(2).type(KEY_ENTER, 13).idle(2).key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(1));
  }
  {
    SCOPED_TRACE("two Downs pressed and let go in one frame are two presses");
    ScriptedSeam player;
    const InputEvent down = InputEvent::key(InputKind::KeyDown, KEY_DOWN), up = InputEvent::key(InputKind::KeyUp, KEY_DOWN);
    player.idle().events({down, up, down, up}).type(KEY_ENTER, 13).idle(2).key_down(KEY_ESC, true);
    EXPECT_EQ(run_main_menu(testenv::frames()), Next::play(2));
  }
}

// ---------------------------------------------------------------------------
// Play screen.

class KeyboardPlay : public Keyboard {
 protected:
  static std::string write_layout(const std::vector<std::string> &rows) {
    return testenv::write_layout(rows, "keys-layout.bmp");
  }
};

int cell_x(int col) { return BOARD_X + CELL_PITCH * col; }
int cell_y(int row) { return BOARD_Y + CELL_PITCH * row; }

// Around the centre (row 7, column 7): cells with off-board gaps between
// them across and down, and the grid's edge beyond.
const std::vector<std::string> GAPPED = {
    "...............", "...............", "...............", "...............", "...............",
    ".......x.......",  // row 5
    "...............",
    "...x...xx.x....",  // row 7: the centre and its row
    "...............",
    ".......o.......",  // row 9
};

// Where the mark's pixels gather: the centre of the cell it rings.
struct Spot {
  int row, col;
};
Spot ringed_cell(BITMAP *shown, BITMAP *bare) {
  long sx = 0, sy = 0, n = 0;
  for (int py = BOARD_Y; py < BOARD_Y + CELL_PITCH * GRID_SIDE; ++py)
    for (int px = BOARD_X; px < BOARD_X + CELL_PITCH * GRID_SIDE; ++px)
      if (getpixel(shown, px, py) != getpixel(bare, px, py)) {
        sx += px;
        sy += py;
        ++n;
      }
  if (n == 0) return Spot{-1, -1};
  return Spot{static_cast<int>((sy / n - BOARD_Y) / CELL_PITCH), static_cast<int>((sx / n - BOARD_X) / CELL_PITCH)};
}

TEST_F(KeyboardPlay, ArrowsMoveTheCursorOverTheBoardsCellsOnly) {
  const std::string layout = write_layout(GAPPED);
  const struct {
    const char *what;
    std::vector<Key> keys;
    Spot ends;
  } cases[] = {
      {"a key shows the cursor on the centre cell", {TAB, SHIFT_TAB}, {7, 7}},
      {"right to the next cell", {RIGHT}, {7, 8}},
      {"right over an off-board cell", {RIGHT, RIGHT}, {7, 10}},
      {"right stops at the board's edge", times(4, RIGHT), {7, 10}},
      {"left over three off-board cells", {LEFT}, {7, 3}},
      {"left stops at the grid's edge", {LEFT, LEFT, LEFT}, {7, 3}},
      {"up over an off-board row", {UP}, {5, 7}},
      {"up stops", {UP, UP}, {5, 7}},
      {"down to a hole", {DOWN, DOWN}, {9, 7}},
      {"round about", {UP, DOWN, DOWN, UP, RIGHT, RIGHT, LEFT}, {7, 8}},
      {"a column with nothing above or below stays", {LEFT, UP, DOWN}, {7, 3}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    testenv::frames().focus.reset();
    BITMAP *bare = create_bitmap(800, 600);
    Spot ends{-2, -2};
    ScriptedSeam player;
    player.move(700, 20).idle(2).then([&](ScriptedSeam::State &) { blit(assets().back_buffer, bare, 0, 0, 0, 0, 800, 600); });
    type_keys(player, c.keys);
    player.idle().then([&](ScriptedSeam::State &) { ends = ringed_cell(assets().back_buffer, bare); });
    player.key_down(KEY_ESC, true).idle().key_down(KEY_ESC, false);
    EXPECT_EQ(run_play_layout(testenv::frames(), 0, layout.c_str()), Next::main_menu());
    EXPECT_EQ(ends.row, c.ends.row);
    EXPECT_EQ(ends.col, c.ends.col);
    destroy_bitmap(bare);
  }
}

TEST_F(KeyboardPlay, ReturnAndSpaceClickTheCursorsCell) {
  const std::string layout = write_layout(GAPPED);
  {
    SCOPED_TRACE("Return on the centre peg selects it");
    EXPECT_EQ(after_keys([&] { return run_play_layout(testenv::frames(), 0, layout.c_str()); }, {RETURN}, true), Next::main_menu());
    EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.selected_peg, cell_x(7), cell_y(7)));
  }
  {
    SCOPED_TRACE("space on another peg moves the selection");
    EXPECT_EQ(after_keys([&] { return run_play_layout(testenv::frames(), 0, layout.c_str()); }, {RETURN, UP, SPACE}, true), Next::main_menu());
    EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.selected_peg, cell_x(7), cell_y(5)));
    EXPECT_TRUE(testenv::sprite_at(assets().back_buffer, assets().sprites.peg, cell_x(7), cell_y(7)));
  }
}

// Select, jump, and jump again with the peg still selected: the last peg
// left ends the puzzle, as the same clicks would.
TEST_F(KeyboardPlay, ChainJumpByKeysEndsThePuzzle) {
  const std::string layout = write_layout({
      "...............", "...............", "...............", "...............", "...............",
      "...............", "...............",
      ".......xxoxo...",  // row 7 from the centre: peg, peg, hole, peg, hole
  });
  const FinishedGame won{0, 0, 1, ""};  // Small Cross's list, the clock still at 0, one peg left
  EXPECT_EQ(describe(after_keys([&] { return run_play_layout(testenv::frames(), 0, layout.c_str()); },
                                {RETURN, RIGHT, RIGHT, RETURN, RIGHT, RIGHT, SPACE})),
            describe(Next::ranking(won)));
}

TEST_F(KeyboardPlay, TabReachesTheButtons) {
  expect_keys([] { return run_play(testenv::frames(), 1); },
              {
                  {"Tab to the menu button", {TAB, RETURN}, Next::main_menu()},
                  {"the exit button after UNDO", {TAB, TAB, TAB, RETURN}, Next::exit(1)},
                  {"PLAY AGAIN last, after HINT", times(5, TAB) + std::vector<Key>{RETURN}, Next::play(1)},
                  {"Right along the buttons", {TAB, RIGHT, RIGHT, RIGHT, RIGHT, RETURN}, Next::play(1)},
                  {"Left from PLAY AGAIN over HINT to the exit button", {SHIFT_TAB, SHIFT_TAB, LEFT, LEFT, RETURN},
                   Next::exit(1)},
                  {"Left stops at the menu button", {TAB, RIGHT, LEFT, LEFT, RETURN}, Next::main_menu()},
                  {"Shift+Tab from the board over the web link to PLAY AGAIN", {SHIFT_TAB, SHIFT_TAB, RETURN},
                   Next::play(1)},
                  {"Tab round, back to the board: a press there stays", times(7, TAB) + std::vector<Key>{RETURN},
                   Next::main_menu()},
                  {"Up from a button back to the board", {TAB, UP, RETURN}, Next::main_menu()},
              });
}

TEST_F(KeyboardPlay, CursorRingShowsOverTheCellAndGoesWithTheMouse) {
  int shown = -1, hidden = -1;
  BITMAP *before = create_bitmap(800, 600);
  const int cx = cell_x(GRID_SIDE / 2), cy = cell_y(GRID_SIDE / 2);
  const HotSpot centre_cell{cx, cy, cx + CELL_PITCH - 1, cy + CELL_PITCH - 1};
  ScriptedSeam player;
  player.move(700, 20).idle(2).then([&](ScriptedSeam::State &) { blit(assets().back_buffer, before, 0, 0, 0, 0, 800, 600); });
  type_keys(player, {TAB, SHIFT_TAB});  // to the menu button and back to the board
  player.idle().then([&](ScriptedSeam::State &) { shown = mark_pixels(assets().back_buffer, before, centre_cell); });
  player.move(710, 30).idle().then([&](ScriptedSeam::State &) { hidden = mark_pixels(assets().back_buffer, before, centre_cell); });
  player.key_down(KEY_ESC, true).idle().key_down(KEY_ESC, false);
  EXPECT_EQ(run_play(testenv::frames(), 1), Next::main_menu());
  EXPECT_GT(shown, 100) << "the ring around the centre cell, back on the board";
  EXPECT_EQ(hidden, 0) << "gone once the mouse moved";
  destroy_bitmap(before);
}

// ---------------------------------------------------------------------------
// Results, browser, instructions and credits.

TEST_F(Keyboard, ResultsButtonsByKeys) {
  const FinishedGame game{0, 75, 1, "KEYS"};
  expect_keys([&] { return run_results(testenv::frames(), game, false, testenv::SCORES); },
              {
                  {"Return on the first button, the menu", {RETURN}, Next::main_menu()},
                  {"Right to the high scores", {RIGHT, SPACE}, Next::high_scores(0, true)},
                  {"Right twice to exit", {RIGHT, RIGHT, RETURN}, Next::exit(1, true)},
                  {"Right stops at exit", times(6, RIGHT) + std::vector<Key>{RETURN}, Next::exit(1, true)},
                  {"Tab goes round the web link back to the menu button", times(4, TAB) + std::vector<Key>{RETURN},
                   Next::main_menu()},
                  {"Shift+Tab over the link to exit", {SHIFT_TAB, SHIFT_TAB, RETURN}, Next::exit(1, true)},
                  {"Left stays on the menu button", {LEFT, RETURN}, Next::main_menu()},
                  {"the web link's press stays; then Esc", {SHIFT_TAB, RETURN}, Next::main_menu()},
              });
}

TEST_F(Keyboard, BrowserButtonsAndBoardsByKeys) {
  // Another board's list keeps the replay button and the focus (the menu
  // button's place, where it starts): PLAY AGAIN, right of it, plays the
  // board then shown.
  expect_keys([] { return run_high_scores(testenv::frames(), 4, true, -1, testenv::SCORES); },
              {
                  {"Return on the menu button", {RETURN}, Next::main_menu()},
                  {"Right to PLAY AGAIN plays the board shown", {RIGHT, RETURN}, Next::play(4)},
                  {"exit last", {TAB, TAB, RETURN}, Next::exit(0)},
                  {"Down shows the next board", {DOWN, RIGHT, RETURN}, Next::play(5)},
                  {"Page Down too", {PGDN, RIGHT, RETURN}, Next::play(5)},
                  {"Up the one before", {UP, RIGHT, RETURN}, Next::play(3)},
                  {"Page Up too", {PGUP, RIGHT, RETURN}, Next::play(3)},
                  {"the focus stays on the menu button", {DOWN, RETURN}, Next::main_menu()},
                  {"board after board", {DOWN, DOWN, DOWN, UP, RIGHT, RETURN}, Next::play(6)},
              });
  expect_keys([] { return run_high_scores(testenv::frames(), 1, false, -1, testenv::SCORES); },
              {
                  {"without the replay button exit follows the menu button", {RIGHT, RETURN}, Next::exit(0)},
                  {"Tab round the link", {TAB, TAB, TAB, RETURN}, Next::main_menu()},
              });
  expect_keys([] { return run_high_scores(testenv::frames(), 0, false, -1, testenv::SCORES); }, {{"Up on the first board stays", {UP, RETURN}, Next::main_menu()}});
  expect_keys([] { return run_high_scores(testenv::frames(), BOARD_COUNT - 1, false, -1, testenv::SCORES); },
              {{"Down on the last board stays", {DOWN, PGDN, RETURN}, Next::main_menu()}});
}

TEST_F(Keyboard, BrowserKeepsItsFocusFromBoardToBoard) {
  // The exit button, two to the right of the menu button, keeps the focus
  // while Down shows the next board; one to its left is PLAY AGAIN.
  EXPECT_EQ(after_keys([] { return run_high_scores(testenv::frames(), 2, true, -1, testenv::SCORES); }, {RIGHT, RIGHT, DOWN, RETURN}), Next::exit(0))
      << "the exit button still has the focus";
  EXPECT_EQ(after_keys([] { return run_high_scores(testenv::frames(), 2, true, -1, testenv::SCORES); }, {RIGHT, RIGHT, DOWN, LEFT, RETURN}), Next::play(3));
  EXPECT_EQ(after_keys([] { return run_high_scores(testenv::frames(), 3, true, 3, testenv::SCORES); }, {RETURN}), Next::exit(0))
      << "a browser opened with the focus on exit";
  EXPECT_EQ(after_keys([] { return run_high_scores(testenv::frames(), 3, true, -1, testenv::SCORES); }, {RETURN}), Next::main_menu())
      << "a browser opened anew starts on the menu button";
}

// Keys typed within one frame, a board shown by the first, are all taken,
// in order: none is lost to the board's change.
TEST_F(Keyboard, BrowserTakesEveryKeyOfAFrameAcrossBoards) {
  ScriptedSeam player;
  player.move(700, 20).type_all({KEY_DOWN << 8, KEY_DOWN << 8, KEY_RIGHT << 8, KEY_ENTER << 8 | 13});
  player.idle(2);
  EXPECT_EQ(run_high_scores(testenv::frames(), 4, true, -1, testenv::SCORES), Next::play(6));
}

TEST_F(Keyboard, InstructionsAndCreditsByKeys) {
  for (const bool instructions : {true, false}) {
    SCOPED_TRACE(instructions ? "instructions" : "credits");
    const std::function<Next()> page = [instructions] {
      return instructions ? run_instructions(testenv::frames()) : run_credits(testenv::frames());
    };
    testenv::BrowserStub browser;
    EXPECT_EQ(after_keys(page, {RETURN}), Next::main_menu());
    EXPECT_EQ(after_keys(page, {TAB, TAB, SPACE}), Next::main_menu());
    EXPECT_EQ(after_keys(page, {TAB, SPACE}), Next::main_menu()) << "Esc after the link";
    EXPECT_NE(browser.calls(1), "") << "the web link opened";
  }
}

// ---------------------------------------------------------------------------
// A whole game from the keyboard.

// A solution of the grid's puzzle down to one peg, by the rules.
bool solve(Grid &grid, std::vector<Jump> &moves) {
  if (count_pegs(grid, GRID_SIDE) == 1) return true;
  for (const Jump &j : every_jump(grid, GRID_SIDE)) {
    Grid before = grid;
    make_jump(grid, GRID_SIDE, j);
    moves.push_back(j);
    if (solve(grid, moves)) return true;
    moves.pop_back();
    grid = before;
  }
  return false;
}

// The arrows that bring the cursor from one cell to another, found over the
// cells the arrows can reach.
std::vector<Key> route(const Grid &grid, int from_row, int from_col, int to_row, int to_col) {
  const struct {
    Key key;
    int drow, dcol;
  } arrows[] = {{UP, -1, 0}, {DOWN, 1, 0}, {LEFT, 0, -1}, {RIGHT, 0, 1}};
  std::map<int, std::pair<int, Key>> came_from;  // cell -> (previous cell, key)
  std::queue<int> todo;
  const int start = from_row * GRID_SIDE + from_col, goal = to_row * GRID_SIDE + to_col;
  todo.push(start);
  came_from[start] = {-1, RETURN};
  while (!todo.empty() && !came_from.count(goal)) {
    const int at = todo.front();
    todo.pop();
    for (const auto &a : arrows) {
      int row = at / GRID_SIDE, col = at % GRID_SIDE;
      if (!step_on_board(grid, GRID_SIDE, row, col, a.drow, a.dcol) || came_from.count(row * GRID_SIDE + col)) continue;
      came_from[row * GRID_SIDE + col] = {at, a.key};
      todo.push(row * GRID_SIDE + col);
    }
  }
  std::vector<Key> keys;
  if (!came_from.count(goal)) return keys;
  for (int at = goal; at != start; at = came_from[at].first) keys.insert(keys.begin(), came_from[at].second);
  return keys;
}

TEST_F(Keyboard, SmallCrossWonByKeysFromTheMenuToTheResults) {
  Grid grid = make_grid();
  ASSERT_TRUE(load_layout(boards[0].layout, grid));
  const Grid layout = grid;
  std::vector<Jump> moves;
  ASSERT_TRUE(solve(grid, moves));

  std::vector<Key> keys{RETURN};  // Small Cross has the focus
  int row = GRID_SIDE / 2, col = GRID_SIDE / 2;
  bool holding = false;
  grid = layout;
  for (const Jump &j : moves) {
    // The peg that jumped is still selected: its next jump goes on at once.
    if (!holding || row != j.from_row || col != j.from_col) {
      const std::vector<Key> there = route(grid, row, col, j.from_row, j.from_col);
      keys = keys + there + std::vector<Key>{SPACE};
    }
    keys = keys + route(grid, j.from_row, j.from_col, j.to_row, j.to_col) + std::vector<Key>{RETURN};
    make_jump(grid, GRID_SIDE, j);
    row = j.to_row;
    col = j.to_col;
    holding = true;
  }
  keys = keys + std::vector<Key>{{KEY_K, 'k'}, {KEY_E, 'e'}, {KEY_Y, 'y'}, RETURN};  // the name
  keys = keys + std::vector<Key>{RIGHT, RETURN};  // results: on to the high scores

  ScriptedSeam player;
  player.idle();  // the menu opens before the first key
  type_keys(player, {keys.front()});
  player.then([](ScriptedSeam::State &) { set_clock_seconds(42); });  // the clock runs while the board is played
  type_keys(player, std::vector<Key>(keys.begin() + 1, keys.end()));
  player.idle(3);
  // The screens one after another, as the dispatcher runs them, the name
  // signed last kept between them.
  Next next = Next::main_menu();
  std::string last_name;
  std::vector<std::string> opened;
  try {
    while (next.screen != Screen::Exit && opened.size() < 8) {
      opened.push_back(describe(next));
      switch (next.screen) {
        case Screen::MainMenu: next = run_main_menu(testenv::frames()); break;
        case Screen::Play: next = run_play(testenv::frames(), next.board); break;
        case Screen::Ranking: next = rank_finished_game(next.game, last_name, testenv::SCORES); break;
        case Screen::NameEntry:
          next = run_name_entry(testenv::frames(), next.game, last_name);
          last_name = next.game.player;
          break;
        case Screen::Results: next = run_results(testenv::frames(), next.game, next.to_save, testenv::SCORES); break;
        case Screen::HighScores: next = run_high_scores(testenv::frames(), next.board, next.with_replay, next.focus, testenv::SCORES); break;
        default: next = Next::exit(99); break;
      }
    }
  } catch (const ScriptEnded &) {
  }
  const FinishedGame won{0, 42, 1, ""}, signed_game{0, 42, 1, "KEY"};
  const std::vector<std::string> expected = {describe(Next::main_menu()),          describe(Next::play(0)),
                                             describe(Next::ranking(won)),         describe(Next::name_entry(won)),
                                             describe(Next::results(signed_game, true)),
                                             describe(Next::high_scores(0, true))};
  EXPECT_EQ(opened, expected);
  EXPECT_EQ(player.state().mx, 0);
  EXPECT_EQ(player.state().my, 0);
  EXPECT_EQ(player.state().mb, 0) << "no mouse event";
  EXPECT_EQ(testenv::slurp(testenv::list_path(0)), "KEY\t1\t42\n") << "the result ranked with its name";
}

}  // namespace
