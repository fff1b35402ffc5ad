#include "app/dispatch.h"

#include "ground/catalogue.h"
#include "ground/resources.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"

namespace {

// What each screen is, in one place.
Next open(const Next &n) {
  switch (n.screen) {
    case Screen::Menu:
      return intro1();
    case Screen::Play:
      return play(boards[n.arg].layout, n.arg);
    case Screen::Info:
      return show_ins(n.arg);
    case Screen::Browser:
      return show_highscoredetails(n.arg, n.arg2);
    case Screen::Ranking:
      return win_inf(n.arg);
    case Screen::Results:
      return show_success(n.arg);
    case Screen::Exit:
      break;
  }
  return n;
}

}  // namespace

int run_screens(Next next) {
  while (next.screen != Screen::Exit) next = open(next);
  if (next.arg2 == 1) destroy();
  return next.arg;
}
