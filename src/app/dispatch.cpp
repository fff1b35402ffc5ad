// The one loop that runs the screens, and what the screens of a run share.
#include "app/dispatch.h"

#include <string>
#include <utility>

#include "assets/resources.h"
#include "desktop/file_writes.h"
#include "desktop/paths.h"
#include "screens/play/kept_game.h"
#include "desktop/desktop.h"
#include "screens/menu/menu.h"
#include "screens/play/play_screen.h"
#include "screens/presentation/info.h"
#include "screens/scores/screens.h"
#include "screenkit/frame.h"

namespace {

// What the screens of one run share beyond what one tells the next: the
// frames' display and focus mark, the folder of the lists, the name signed
// last, which the next name entry keeps when the player only presses
// Return, and the results greet; and the results being saved.
struct RunState {
  RunState(FrameRun &run_frames, std::string folder) : frames(run_frames), score_folder(std::move(folder)) {}

  FrameRun &frames;
  const std::string score_folder;  // where the high-score lists live
  std::string last_name;
  // The unfinished games kept, written beside the frames by the game's
  // writer (which the game waits for before it ends).
  FileWrites writes;
  KeptGames kept{state_folder(), this_process().home, writes};
  // Results still being written when their screen was left: the run ends
  // only once they are (declared last, so they go first).
  SavesUnderWay saves;
};

// What each screen is, in one place.
Next run_screen(const Next &n, RunState &run) {
  switch (n.screen) {
    case Screen::MainMenu:
      return run_main_menu(run.frames);
    case Screen::Play:
      return run_play(run.frames, n.board, run.kept);
    case Screen::Instructions:
      return run_instructions(run.frames);
    case Screen::Credits:
      return run_credits(run.frames);
    case Screen::HighScores:
      return run_high_scores(run.frames, n.board, n.with_replay, n.focus, run.score_folder);
    case Screen::Ranking:
      return rank_finished_game(n.game, run.last_name, run.score_folder);
    case Screen::NameEntry: {
      const Next next = run_name_entry(run.frames, n.game, run.last_name);
      if (next.screen == Screen::Results) run.last_name = next.game.player;
      return next;
    }
    case Screen::Results:
      return run_results(run.frames, n.game, n.to_save, run.score_folder, run.saves);
    case Screen::Exit:
      break;
  }
  return n;
}

}  // namespace

int run_screens(FrameRun &frames, Next next, const std::string &score_folder) {
  RunState run(frames, score_folder);
  // However the screens end, the window goes at once; the results still
  // being written are waited for after (as the run's state goes).
  try {
    while (next.screen != Screen::Exit) next = run_screen(next, run);
  } catch (...) {
    take_window_away();
    throw;
  }
  take_window_away();
  if (next.free_sprites) free_sprites();
  return next.status;
}
