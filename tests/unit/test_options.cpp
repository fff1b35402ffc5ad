/*
 * Checks the command-line reader, the help text and the score-list path against tables of expected
 * results. Each option row is run through parse_options with a made-up argv, and every flag it
 * reports is compared. The help test only looks for each key and option as a substring. The path
 * test checks how a folder and a list number form a file name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/catalogue.h"
#include "app/options.h"

namespace {

// One row per command line: the arguments after the program name, the flags parse_options should
// report, and bad_scale for its out-parameter. The trailing flags default to false, so short rows
// give only the first five values.
struct OptionCase {
  std::vector<const char *> args;
  bool help, version;
  int scale;
  bool bad_scale;
  bool full_screen = false, window = false, scale_auto = false;
  bool whole_steps = false, smooth = false;
  bool mute = false, sound = false;
};

TEST(Options, ReadsWhatItKnowsAndIgnoresTheRest) {
  // Rows are filled in member order, so {..., 0, false, true, false} means full_screen true and
  // window false. When opposite options both appear, the later one decides. Unknown or misspelled
  // words leave every flag at its default. Scales 0, 5, 33, a missing value and "Auto" set bad,
  // while only lowercase "auto" sets scale_auto, leaving scale 0.
  const OptionCase cases[] = {
      {{}, false, false, 0, false},
      {{"--help"}, true, false, 0, false},
      {{"-h"}, true, false, 0, false},
      {{"--version"}, false, true, 0, false},
      {{"--scale", "3"}, false, false, 3, false},
      {{"--scale=2"}, false, false, 2, false},
      {{"--scale", "1", "extra"}, false, false, 1, false},
      {{"--scale", "0"}, false, false, 0, true},
      {{"--scale", "5"}, false, false, 0, true},
      {{"--scale", "33"}, false, false, 0, true},
      {{"--scale"}, false, false, 0, true},
      {{"--scale="}, false, false, 0, true},
      {{"anything", "-x", "--full"}, false, false, 0, false},
      {{"--fullscreen"}, false, false, 0, false, true, false},
      {{"--window"}, false, false, 0, false, false, true},
      {{"--window", "--fullscreen"}, false, false, 0, false, true, false},  // the last one wins
      {{"--fullscreen", "--window", "--scale", "2"}, false, false, 2, false, false, true},
      {{"--scale", "auto"}, false, false, 0, false, false, false, true},
      {{"--scale=auto"}, false, false, 0, false, false, false, true},
      {{"--scale", "Auto"}, false, false, 0, true},
      {{"--whole-steps"}, false, false, 0, false, false, false, false, true, false},
      {{"--smooth"}, false, false, 0, false, false, false, false, false, true},
      {{"--whole-steps", "--smooth"}, false, false, 0, false, false, false, false, false, true},  // the last one wins
      {{"--smooth", "--fullscreen", "--whole-steps"}, false, false, 0, false, true, false, false, true, false},
      {{"--whole-steps=yes", "--wholesteps", "--crisp"}, false, false, 0, false},  // not ours: ignored
      {{"--mute"}, false, false, 0, false, false, false, false, false, false, true, false},
      {{"--sound"}, false, false, 0, false, false, false, false, false, false, false, true},
      {{"--sound", "--mute"}, false, false, 0, false, false, false, false, false, false, true, false},  // the last one wins
      {{"--mute", "--sound"}, false, false, 0, false, false, false, false, false, false, false, true},
      {{"--muted", "--silent"}, false, false, 0, false},
  };
  for (const OptionCase &c : cases) {
    // argv[0] holds a program name, so the parser sees the arguments from index 1 onward, as it
    // would from main.
    std::vector<const char *> argv{"hoplar"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Reset for each row, so a true result can only come from this call.
    bool bad = false;
    const Options o = parse_options(static_cast<int>(argv.size()), argv.data(), &bad);
    // Failures are tagged with the first argument only, or "(none)" for the empty row.
    const std::string shown = argv.size() > 1 ? argv[1] : "(none)";
    EXPECT_EQ(o.help, c.help) << shown;
    EXPECT_EQ(o.version, c.version) << shown;
    EXPECT_EQ(o.scale, c.scale) << shown;
    EXPECT_EQ(bad, c.bad_scale) << shown;
    EXPECT_EQ(o.full_screen, c.full_screen) << shown;
    EXPECT_EQ(o.window, c.window) << shown;
    EXPECT_EQ(o.scale_auto, c.scale_auto) << shown;
    EXPECT_EQ(o.whole_steps, c.whole_steps) << shown;
    EXPECT_EQ(o.smooth, c.smooth) << shown;
    EXPECT_EQ(o.mute, c.mute) << shown;
    EXPECT_EQ(o.sound, c.sound) << shown;
  }
}

TEST(Options, HelpListsTheKeys) {
  const std::string help = usage_text();
  // The two spaces around M and P keep a capital letter inside some other word from counting as a
  // match.
  for (const char *key : {"Tab, Shift+Tab", "arrow keys", "Return, space", "PgUp, PgDn", "F1", "Esc", "F11", "F10",
                          "Backspace, Ctrl+Z", "Ctrl+Y, Ctrl+Shift+Z", "drag a peg", "UNDO", "HINT", "not ranked",
                          "  M ", "  P "})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  for (const char *option :
       {"--fullscreen", "--window", "--scale N", "--smooth", "--whole-steps", "--mute", "--sound", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(ScorePath, ListsLiveInTheScoreFolder) {
  EXPECT_EQ(score_path("txtfiles/", 0), "txtfiles/hoplar0.txt");
  EXPECT_EQ(score_path("txtfiles/", 12), "txtfiles/hoplar12.txt");
  EXPECT_EQ(score_path("/home/p/.local/share/hoplar/txtfiles/", 7), "/home/p/.local/share/hoplar/txtfiles/hoplar7.txt");
  // An empty folder gives an empty path rather than a bare file name that would land in the
  // working directory.
  EXPECT_EQ(score_path("", 7), "") << "no folder, no list";
}

}  // namespace
