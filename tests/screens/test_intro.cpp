// The intro's real loop on a memory screen, with a scripted player and the
// samples' starts and stops recorded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "screens/presentation/intro.h"
#include "display/present.h"
#include "tests/support/game_env.h"
#include "tests/support/script_seam.h"

namespace {

// One start or stop of a sample, with the number of frames shown before it.
struct SoundEvent {
  bool play;
  const SAMPLE *spl;
  int vol, pan, freq, loop;
  int frames;
  bool operator==(const SoundEvent &o) const {
    return play == o.play && spl == o.spl && vol == o.vol && pan == o.pan && freq == o.freq && loop == o.loop &&
           frames == o.frames;
  }
};
std::ostream &operator<<(std::ostream &os, const SoundEvent &e) {
  const IntroAssets &intro = intro_assets();
  return os << (e.play ? "play " : "stop ")
            << (e.spl == intro.fanfare ? "fanfare" : e.spl == intro.storm ? "storm" : "?") << " vol " << e.vol
            << " pan " << e.pan << " freq " << e.freq << " loop " << e.loop << " after frame " << e.frames;
}

std::vector<SoundEvent> sounds;
ScriptedSeam *player_now = nullptr;

int frames_shown() { return player_now ? player_now->pauses() : -1; }
void record_play(const SAMPLE *spl, int vol, int pan, int freq, int loop) {
  sounds.push_back({true, spl, vol, pan, freq, loop, frames_shown()});
}
void record_stop(const SAMPLE *spl) { sounds.push_back({false, spl, 0, 0, 0, 0, frames_shown()}); }

SoundEvent fanfare_on(int frames) { return {true, intro_assets().fanfare, 250, 0, 2000, 1, frames}; }
SoundEvent storm_on(int frames) { return {true, intro_assets().storm, 255, 0, 1000, 0, frames}; }
SoundEvent off(const SAMPLE *spl, int frames) { return {false, spl, 0, 0, 0, 0, frames}; }

constexpr int WINGS_LEVEL = 1;  // the wings at rest, as every bird starts

class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    ASSERT_TRUE(load_intro().empty());
    ASSERT_TRUE(intro_assets().fanfare && intro_assets().storm) << "the intro's samples did not load";
    sounds.clear();
    clear_to_color(screen, makecol(0x12, 0x34, 0x56));
    forget_shown_frame(testenv::display());  // drawn on behind the copy's back
  }
  void TearDown() override {
    player_now = nullptr;
  }
  // Runs the intro with this player.
  void run(ScriptedSeam &player) {
    player_now = &player;
    run_intro(testenv::frames(), {record_play, record_stop});
  }
  static BITMAP *background(int k) { return intro_assets().backgrounds[k]; }
  static BITMAP *wings(int k) { return intro_assets().wings[k]; }
};

TEST_F(IntroTest, KeyBeforeTheFirstFrameEndsItWithNothingDrawn) {
  ScriptedSeam player;
  player.type(KEY_ESC, 27);
  run(player);
  EXPECT_EQ(testenv::count_colour(screen, 0, 0, 799, 599, 0x123456), 800 * 600) << "the screen was drawn on";
  EXPECT_EQ(player.pauses(), 0);
  const IntroAssets &intro = intro_assets();
  const std::vector<SoundEvent> want = {fanfare_on(0), storm_on(0), off(intro.fanfare, 0), off(intro.storm, 0)};
  EXPECT_EQ(sounds, want);
}

TEST_F(IntroTest, FirstFrameShowsTheSkyAndTheFlockAtItsStartThenAKeyEndsIt) {
  ScriptedSeam player;
  player.idle().type(KEY_SPACE, ' ');
  run(player);
  EXPECT_EQ(player.pauses(), 1);
  EXPECT_EQ(player.pause_ms(), std::vector<int>{100});
  // Drawn before the flock moves on: at (100, 100) and the birds' offsets,
  // all three with wings at rest.
  for (const auto &at : {std::make_pair(100, 100), std::make_pair(145, 120), std::make_pair(100, 140)}) {
    EXPECT_TRUE(testenv::sprite_at(screen, wings(WINGS_LEVEL), at.first, at.second)) << at.first << "," << at.second;
    EXPECT_TRUE(testenv::sprite_at(intro_assets().canvas, wings(WINGS_LEVEL), at.first, at.second))
        << at.first << "," << at.second;
  }
  EXPECT_EQ(testenv::diff_pixels(screen, background(0), 0, 300, 799, 599), 0) << "the first background";
  EXPECT_EQ(sounds.back(), off(intro_assets().storm, 1));
}

// Return held down holds the birds still: frames go by but draw and show
// nothing; the intro ends when Return comes up, so the menu opens with
// nothing held and nothing in it pressed.
TEST_F(IntroTest, HeldReturnFreezesTheAnimationAndEndsItWhenLetGo) {
  BITMAP *frozen_screen = create_bitmap(800, 600), *frozen_canvas = create_bitmap(800, 600);
  int changed_frames = 0;
  ScriptedSeam player;
  player.idle(2).key_down(KEY_ENTER, true);  // frames 1 and 2 drawn, then Return goes down
  player.then([&](ScriptedSeam::State &) {    // frame 3, Return held
    blit(screen, frozen_screen, 0, 0, 0, 0, 800, 600);
    blit(intro_assets().canvas, frozen_canvas, 0, 0, 0, 0, 800, 600);
  });
  for (int i = 0; i < 5; ++i)
    player.then([&](ScriptedSeam::State &st) {
      st.typed.push_back(KEY_ENTER << 8 | 13);  // the keyboard repeats it
      changed_frames += testenv::diff_pixels(screen, frozen_screen, 0, 0, 799, 599) > 0 ||
                        testenv::diff_pixels(intro_assets().canvas, frozen_canvas, 0, 0, 799, 599) > 0;
    });
  player.key_down(KEY_ENTER, false).idle(3);
  run(player);

  EXPECT_EQ(changed_frames, 0) << "frames drawn while Return was held";
  EXPECT_EQ(player.step(), 9) << "ended at the frame after Return came up";
  EXPECT_EQ(player.pauses(), 9) << "the held frames wait as the others do";
  EXPECT_TRUE(testenv::sprite_at(frozen_screen, wings(WINGS_LEVEL), 102, 140)) << "frozen after the second frame";
  destroy_bitmap(frozen_screen);
  destroy_bitmap(frozen_canvas);
}

TEST_F(IntroTest, ReturnTappedBetweenTwoFramesEndsIt) {
  ScriptedSeam player;
  player.idle().type(KEY_ENTER, 13).idle(3);
  run(player);
  EXPECT_EQ(player.pauses(), 1);
  EXPECT_EQ(player.step(), 1);
}

// F11 switches full screen, and ends the intro as any other key does.
TEST_F(IntroTest, F11EndsItAsAnyKeyDoes) {
  ScriptedSeam player;
  player.idle(2).tap_key(KEY_F11).idle(3);  // the tap comes with the second pause
  run(player);
  EXPECT_EQ(player.pauses(), 2);
  EXPECT_EQ(player.step(), 2) << "ended at the frame after the tap";
}

TEST_F(IntroTest, StormStartsAgainWithTheSecondBackgroundAndBothStopAtTheEnd) {
  ScriptedSeam player;
  player.idle(67).type(KEY_A, 'a');  // frames 0 .. 66 are shown
  run(player);
  EXPECT_EQ(player.pauses(), 67);
  EXPECT_EQ(testenv::diff_pixels(screen, background(1), 0, 300, 799, 599), 0) << "frame 66 shows the second background";
  const IntroAssets &intro = intro_assets();
  const std::vector<SoundEvent> want = {fanfare_on(0), storm_on(0), storm_on(66), off(intro.fanfare, 67),
                                        off(intro.storm, 67)};
  EXPECT_EQ(sounds, want);
}

TEST_F(IntroTest, FrameWithoutScheduledBackgroundKeepsThePreviousPicture) {
  // Frame 69 draws no background over frame 68's (the fourth), only birds.
  ScriptedSeam player;
  player.idle(70).type(KEY_A, 'a');  // frames 0 .. 69
  run(player);
  EXPECT_EQ(testenv::diff_pixels(screen, background(3), 0, 300, 799, 599), 0);
  EXPECT_TRUE(testenv::sprite_at(screen, wings(WINGS_LEVEL), 100 + 2 * 69, 140));
}

TEST_F(IntroTest, MissingSampleOnlySilencesThatSound) {
  SAMPLE *fanfare = intro_assets().fanfare;
  intro_assets().fanfare = nullptr;
  {
    ScriptedSeam player;
    player.idle().type(KEY_A, 'a');
    // Nothing to load here: run_intro must not find the fanfare again.
    ASSERT_EQ(chdir("/"), 0);
    run(player);
  }
  intro_assets().fanfare = fanfare;
  const std::vector<SoundEvent> want = {storm_on(0), off(intro_assets().storm, 1)};
  EXPECT_EQ(sounds, want);
}

TEST_F(IntroTest, LoadingReportsMissingPicturesAndKeepsWhatIsLoaded) {
  // A folder whose images lack the third background.
  const std::string dir = testenv::enter_fresh_folder();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ASSERT_EQ(unlink("images"), 0);
  ASSERT_EQ(mkdir("images", 0755), 0);
  for (const char *f : {"i.gif", "i1.gif", "i3.gif", "fly1.gif", "fly2.gif", "fly3.gif"})
    ASSERT_EQ(symlink((testenv::game_dir() + "/images/" + f).c_str(), (std::string("images/") + f).c_str()), 0);

  IntroAssets &intro = intro_assets();
  BITMAP *third_background = intro.backgrounds[2], *first_wings = intro.wings[0], *canvas = intro.canvas;
  intro.backgrounds[2] = nullptr;
  EXPECT_EQ(load_intro(), std::vector<std::string>{"images/i2.gif"});
  EXPECT_EQ(intro.backgrounds[2], nullptr);
  EXPECT_EQ(intro.wings[0], first_wings) << "a loaded picture was loaded again";
  EXPECT_EQ(intro.canvas, canvas);
  intro.backgrounds[2] = third_background;
  EXPECT_TRUE(load_intro().empty());
}

}  // namespace

// Once it has run, nothing shows the intro again: its pictures and sounds
// are freed, and a later run loads them anew.
TEST_F(IntroTest, FreedOnceRunAndLoadedAnewForAnotherRun) {
  {
    ScriptedSeam player;
    player.idle().type(KEY_SPACE, ' ');
    run(player);
  }
  free_intro();
  const IntroAssets &intro = intro_assets();
  for (BITMAP *b : intro.backgrounds) EXPECT_EQ(b, nullptr);
  for (BITMAP *b : intro.wings) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(intro.canvas, nullptr);
  EXPECT_EQ(intro.fanfare, nullptr);
  EXPECT_EQ(intro.storm, nullptr);
  ScriptedSeam player;
  player.idle().type(KEY_SPACE, ' ');
  run(player);
  EXPECT_EQ(player.pauses(), 1) << "the intro ran again";
  EXPECT_TRUE(testenv::sprite_at(screen, wings(WINGS_LEVEL), 100, 100)) << "with its pictures loaded anew";
}
