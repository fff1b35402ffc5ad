// The player's hands on the real loops: events taken in the order they
// happened within a frame, a peg dragged to its landing hole, a jump taken
// back made again, and keys held from one screen into the next.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "screenkit/focus.h"
#include "screenkit/next.h"
#include "screens/menu/menu.h"
#include "screens/play/board.h"
#include "screens/play/clock.h"
#include "screens/play/play_layout.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/intro.h"
#include "tests/support/board_points.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"
#include "tests/support/stand_ins.h"

namespace {

using State = ScriptedSeam::State;

using namespace testenv;  // cell_middle_x/y, PLAY_AWAY_X/Y

constexpr int SMALL_CROSS = 0;

// Row 7 from the centre: peg, peg, hole, peg, hole, then a peg apart: a
// chain of two jumps that does not end the game.
const std::vector<std::string> CHAIN = {"", "", "", "", "", "", "", ".......xxoxo.x"};
const std::vector<std::string> CHAIN_TO_THE_END = {"", "", "", "", "", "", "", ".......xxoxo"};

// The cells of row 7 from column 7 as the back buffer shows them: x a peg,
// S the selected peg, o a hole, . none of them (off the board).
std::string row7(int from = 7, int to = 13) {
  const Sprites &s = assets().sprites;
  std::string shown;
  for (int col = from; col <= to; ++col) {
    const int x = BOARD_X + CELL_PITCH * col, y = BOARD_Y + CELL_PITCH * 7;
    BITMAP *b = assets().back_buffer;
    shown += testenv::sprite_at(b, s.selected_peg, x, y) ? 'S'
             : testenv::sprite_at(b, s.peg, x, y)        ? 'x'
             : testenv::sprite_at(b, s.hole, x, y)       ? 'o'
                                                         : '.';
  }
  return shown;
}

InputEvent down_at(int row, int col) { return InputEvent::button(InputKind::ButtonDown, cell_middle_x(col), cell_middle_y(row)); }
InputEvent up_at(int row, int col) { return InputEvent::button(InputKind::ButtonUp, cell_middle_x(col), cell_middle_y(row)); }
InputEvent key(InputKind kind, int scancode, int ch = 0) { return InputEvent::key(kind, scancode, ch); }

class Hands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void SetUp() override { board_.emplace(); }
  void TearDown() override { board_.reset(); }
  std::optional<FreshBoard> board_;
};

// Plays `script` on the layout: what row 7 showed at each step marked by
// look(), and how the screen ended ("running" while it still played).
struct Played {
  std::vector<std::string> looks;
  std::optional<Next> next;
};

Played play(const std::vector<std::string> &rows, const std::function<void(ScriptedSeam &, Played &)> &script) {
  const std::string path = testenv::write_layout(rows);
  Played played;
  ScriptedSeam seam;
  seam.move(PLAY_AWAY_X, PLAY_AWAY_Y).idle();
  script(seam, played);
  seam.idle(2);
  try {
    played.next = run_play_layout(testenv::frames(), SMALL_CROSS, path.c_str());
  } catch (const ScriptEnded &) {
  }
  return played;
}

void look(ScriptedSeam &seam, Played &p) {
  seam.idle().then([&p](State &) { p.looks.push_back(row7()); });
}

struct OrderCase {
  const char *what;
  std::vector<InputEvent> frame;  // after the peg in column 7 was picked
  const char *shown;
};

TEST_F(Hands, EventsOfOneFrameActInTheOrderTheyHappened) {
  const InputEvent backspace = key(InputKind::KeyDown, KEY_BACKSPACE, 8), let_go = key(InputKind::KeyUp, KEY_BACKSPACE);
  const OrderCase cases[] = {
      {"a click on the landing hole, then Backspace: the jump is taken back", {down_at(7, 9), up_at(7, 9), backspace, let_go},
       "Sxoxo.x"},
      {"Backspace, then the click: nothing to take back, the jump stands", {backspace, let_go, down_at(7, 9), up_at(7, 9)},
       "ooSxo.x"},
      {"two taps: the jump, then the chain's second jump",
       {down_at(7, 9), up_at(7, 9), down_at(7, 11), up_at(7, 11)}, "ooooS.x"},
  };
  for (const OrderCase &c : cases) {
    const Played p = play(CHAIN, [&](ScriptedSeam &s, Played &pl) {
      s.click(cell_middle_x(7), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y);
      s.events(c.frame);
      look(s, pl);
    });
    ASSERT_EQ(p.looks.size(), 1u) << c.what;
    EXPECT_EQ(p.looks[0], c.shown) << c.what;
  }
}

struct DragCase {
  const char *what;
  std::vector<std::pair<int, int>> path;  // where the pointer goes while held, the last the release
  const char *shown;
};

// Pressed on a peg and let go elsewhere: on a hole it can jump to, the peg
// jumps there; anywhere else (a peg, off the board, back on itself) the peg
// is left picked, as a click on it does.
TEST_F(Hands, APegDraggedJumpsWhereItCanLand) {
  const DragCase cases[] = {
      {"to its landing hole", {{7, 9}}, "ooSxo.x"},
      {"to a peg it cannot jump to", {{7, 13}}, "Sxoxo.x"},
      {"to a hole out of reach", {{7, 11}}, "Sxoxo.x"},
      {"off the board", {{-1, -1}}, "Sxoxo.x"},
      {"away and back onto itself", {{7, 9}, {7, 7}}, "Sxoxo.x"},
  };
  for (const DragCase &c : cases) {
    const Played p = play(CHAIN, [&](ScriptedSeam &s, Played &pl) {
      s.press(cell_middle_x(7), cell_middle_y(7));
      for (const auto &to : c.path)
        s.move(to.first < 0 ? PLAY_AWAY_X : cell_middle_x(to.second), to.first < 0 ? PLAY_AWAY_Y : cell_middle_y(to.first));
      s.release();
      look(s, pl);
    });
    ASSERT_EQ(p.looks.size(), 1u) << c.what;
    EXPECT_EQ(p.looks[0], c.shown) << c.what;
  }
}

// While held away from its hole, the peg is carried under the pointer: its
// hole shows empty and the picked peg's picture follows the mouse; a chain
// goes on by dragging the landed peg, and the game ends as by clicks.
TEST_F(Hands, TheCarriedPegFollowsThePointerAndChainsByDrag) {
  const int carried_x = 520, carried_y = 300;  // over the parchment, beside the board
  bool follows = false;
  std::string while_carried;
  const Played p = play(CHAIN_TO_THE_END, [&](ScriptedSeam &s, Played &pl) {
    s.press(cell_middle_x(7), cell_middle_y(7)).move(carried_x, carried_y).then([&](State &) {
      BITMAP *peg = assets().sprites.selected_peg;
      follows = testenv::sprite_at(assets().back_buffer, peg, carried_x - peg->w / 2, carried_y - peg->h / 2);
      while_carried = row7(7, 11);
    });
    s.move(cell_middle_x(9), cell_middle_y(7)).release();
    look(s, pl);
    s.press(cell_middle_x(9), cell_middle_y(7)).move(cell_middle_x(10), cell_middle_y(7)).move(cell_middle_x(11), cell_middle_y(7)).release();
  });
  EXPECT_TRUE(follows) << "the peg drawn under the pointer";
  EXPECT_EQ(while_carried, "oxoxo") << "its hole empty while it is carried";
  ASSERT_EQ(p.looks.size(), 1u);
  EXPECT_EQ(p.looks[0], "ooSxo..");
  ASSERT_TRUE(p.next.has_value());
  EXPECT_EQ(p.next->screen, Screen::Ranking);
  EXPECT_EQ(p.next->game.pegs_left, 1);
}

// Ctrl+Y and Ctrl+Shift+Z make again the jump last taken back, one at a
// time, until a new jump is made.
TEST_F(Hands, RedoMakesAgainWhatUndoTookBack) {
  const auto ctrl = [](ScriptedSeam &s, bool shift, int scancode, int ch) {
    s.then([=](State &st) {
      st.down.insert(KEY_LCONTROL);
      if (shift) st.down.insert(KEY_LSHIFT);
    });
    s.type(scancode, ch);
    s.then([](State &st) {
      st.down.erase(KEY_LCONTROL);
      st.down.erase(KEY_LSHIFT);
    });
  };
  const Played p = play(CHAIN, [&](ScriptedSeam &s, Played &pl) {
    s.click(cell_middle_x(7), cell_middle_y(7)).click(cell_middle_x(9), cell_middle_y(7)).click(cell_middle_x(11), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y);
    s.type(KEY_BACKSPACE, 8).type(KEY_BACKSPACE, 8);
    look(s, pl);  // 0: the opening, the first peg picked
    ctrl(s, false, KEY_Y, 25);
    look(s, pl);  // 1: the first jump again
    ctrl(s, true, KEY_Z, 26);
    look(s, pl);  // 2: and the second
    ctrl(s, false, KEY_Y, 25);
    look(s, pl);  // 3: nothing more to make again
    s.type(KEY_BACKSPACE, 8).type(KEY_BACKSPACE, 8);
    s.click(cell_middle_x(9), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y);  // a new jump: the same first one
    ctrl(s, false, KEY_Y, 25);
    look(s, pl);  // 4: the second jump is not made again
  });
  ASSERT_EQ(p.looks.size(), 5u);
  EXPECT_EQ(p.looks[0], "Sxoxo.x");
  EXPECT_EQ(p.looks[1], "ooSxo.x");
  EXPECT_EQ(p.looks[2], "ooooS.x");
  EXPECT_EQ(p.looks[3], "ooooS.x");
  EXPECT_EQ(p.looks[4], "ooSxo.x");
}

// A game that asked for a hint stays unranked however it is undone and made
// again.
TEST_F(Hands, AHintedGameStaysUnrankedAfterRedo) {
  const Played p = play(CHAIN_TO_THE_END, [&](ScriptedSeam &s, Played &) {
    s.click(cell_middle_x(7), cell_middle_y(7)).click(cell_middle_x(9), cell_middle_y(7)).move(PLAY_AWAY_X, PLAY_AWAY_Y);
    s.type(KEY_H, 'h').idle(3).type(KEY_BACKSPACE, 8);
    s.then([](State &st) { st.down.insert(KEY_RCONTROL); }).type(KEY_Y, 25).key_down(KEY_RCONTROL, false);
    s.click(cell_middle_x(11), cell_middle_y(7));
  });
  ASSERT_TRUE(p.next.has_value());
  EXPECT_EQ(p.next->screen, Screen::Ranking);
  EXPECT_TRUE(p.next->game.hinted);
}

// ---------------------------------------------------------------- from the intro into the menu

class IntroIntoMenu : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void SetUp() override {
    intro_.emplace();
    ASSERT_TRUE(intro_->loaded());
  }
  void TearDown() override { intro_.reset(); }
  std::optional<SilentIntro> intro_;
};

std::optional<Next> menu_outcome() {
  try {
    return run_main_menu(testenv::frames());
  } catch (const ScriptEnded &) {
    return std::nullopt;
  }
}

// The keyboard's repeats of a key held, as the X server sends them.
ScriptedSeam &held_repeating(ScriptedSeam &s, int scancode, int ch, int frames) {
  s.then([=](State &st) {
    st.down.insert(scancode);
    st.typed.push_back(scancode << 8 | ch);
  });
  for (int i = 0; i < frames; ++i) s.then([=](State &st) { st.typed.push_back(scancode << 8 | ch); });
  return s;
}

// Esc held through the end of the intro ends the game from the menu.
TEST_F(IntroIntoMenu, EscHeldFromTheIntroEndsTheGame) {
  ScriptedSeam s;
  s.idle(2);
  held_repeating(s, KEY_ESC, 27, 6).key_down(KEY_ESC, false).idle(2);
  intro_->run();
  EXPECT_EQ(menu_outcome(), Next::exit(0));
}

// Return held at the intro stands it still until let go; the menu then
// opens with nothing in it pressed, and a new Return there does press.
TEST_F(IntroIntoMenu, ReturnHeldThroughTheIntroPressesNothingInTheMenu) {
  ScriptedSeam s;
  s.idle(2);
  held_repeating(s, KEY_ENTER, 13, 20).key_down(KEY_ENTER, false);
  intro_->run();
  const int intro_ended = s.step();
  EXPECT_EQ(intro_ended, 23) << "the intro ended when Return came up";
  s.idle(4);
  EXPECT_EQ(menu_outcome(), std::nullopt) << "the menu opened nothing";
  ScriptedSeam again;
  again.idle();
  held_repeating(again, KEY_ENTER, 13, 3).key_down(KEY_ENTER, false).idle(2);
  EXPECT_EQ(menu_outcome(), Next::play(0)) << "a Return made in the menu presses its first board";
}

}  // namespace
