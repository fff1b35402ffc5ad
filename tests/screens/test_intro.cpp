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
  return os << (e.play ? "play " : "stop ") << (e.spl == bgsound ? "fanfare" : e.spl == bgsound2 ? "storm" : "?")
            << " vol " << e.vol << " pan " << e.pan << " freq " << e.freq << " loop " << e.loop << " after frame "
            << e.frames;
}

std::vector<SoundEvent> sounds;
ScriptedSeam *player_now = nullptr;

int frames_shown() { return player_now ? player_now->pauses() : -1; }
void record_play(const SAMPLE *spl, int vol, int pan, int freq, int loop) {
  sounds.push_back({true, spl, vol, pan, freq, loop, frames_shown()});
}
void record_stop(const SAMPLE *spl) { sounds.push_back({false, spl, 0, 0, 0, 0, frames_shown()}); }

SoundEvent fanfare_on(int frames) { return {true, bgsound, 250, 0, 2000, 1, frames}; }
SoundEvent storm_on(int frames) { return {true, bgsound2, 255, 0, 1000, 0, frames}; }
SoundEvent off(SAMPLE *spl, int frames) { return {false, spl, 0, 0, 0, 0, frames}; }

class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::start_game();
    ASSERT_TRUE(load_intro().empty());
    ASSERT_TRUE(bgsound && bgsound2) << "the intro's samples did not load";
    bird = bird1 = bird2 = 0;
    pos1 = pos2 = 100;
    saved_audio_ = intro_audio;
    intro_audio = {record_play, record_stop};
    sounds.clear();
    clear_to_color(screen, makecol(0x12, 0x34, 0x56));
    forget_shown_frame();  // drawn on behind the copy's back
  }
  void TearDown() override {
    intro_audio = saved_audio_;
    player_now = nullptr;
  }
  // Runs the intro with this player.
  void run(ScriptedSeam &player) {
    player_now = &player;
    show_intro();
  }
  IntroAudio saved_audio_{};
};

TEST_F(IntroTest, KeyBeforeTheFirstFrameEndsItWithNothingDrawnAndTheKeyKept) {
  ScriptedSeam player;
  player.type(KEY_ESC, 27);
  run(player);
  EXPECT_EQ(testenv::count_colour(screen, 0, 0, 799, 599, 0x123456), 800 * 600) << "the screen was drawn on";
  EXPECT_EQ(player.pauses(), 0);
  ASSERT_EQ(player.state().typed.size(), 1u);
  EXPECT_EQ(player.state().typed.front(), KEY_ESC << 8 | 27);
  const std::vector<SoundEvent> want = {fanfare_on(0), storm_on(0), off(bgsound, 0), off(bgsound2, 0)};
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
    EXPECT_TRUE(testenv::sprite_at(screen, fly2, at.first, at.second)) << at.first << "," << at.second;
    EXPECT_TRUE(testenv::sprite_at(buf, fly2, at.first, at.second)) << at.first << "," << at.second;
  }
  EXPECT_EQ(testenv::diff_pixels(screen, i1, 0, 300, 799, 599), 0) << "the first background";
  EXPECT_EQ(pos1, 102);
  EXPECT_EQ(pos2, 100);
  EXPECT_EQ((std::vector<int>{bird, bird1, bird2}), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(player.state().typed.size(), 1u);
  EXPECT_EQ(sounds.back(), off(bgsound2, 1));
}

TEST_F(IntroTest, HeldEnterFreezesTheAnimationUntilReleased) {
  BITMAP *frozen = create_bitmap(800, 600);
  int changed_polls = 0;
  ScriptedSeam player;
  player.idle(2)
      .then([](ScriptedSeam::State &s) {  // after two frames Enter goes down
        s.down.insert(KEY_ENTER);
        s.typed.push_back(KEY_ENTER << 8 | 13);
      })
      .then([&](ScriptedSeam::State &) { blit(screen, frozen, 0, 0, 0, 0, 800, 600); });  // first poll
  for (int i = 0; i < 5; ++i)
    player.then([&](ScriptedSeam::State &) { changed_polls += testenv::diff_pixels(screen, frozen, 0, 0, 799, 599) > 0; });
  player.key_down(KEY_ENTER, false);
  run(player);

  EXPECT_EQ(player.pauses(), 2) << "frames shown";
  EXPECT_EQ(player.polls(), 7) << "waits while Enter was held";
  EXPECT_EQ(changed_polls, 0) << "the screen changed while Enter was held";
  EXPECT_EQ(testenv::diff_pixels(screen, frozen, 0, 0, 799, 599), 0) << "a frame was drawn after the release";
  EXPECT_EQ(pos1, 104);
  ASSERT_EQ(player.state().typed.size(), 1u) << "the Enter press stays in the buffer";
  destroy_bitmap(frozen);
}

TEST_F(IntroTest, StormStartsAgainWithTheSecondBackgroundAndBothStopAtTheEnd) {
  ScriptedSeam player;
  player.idle(67).type(KEY_A, 'a');  // frames 0 .. 66 are shown
  run(player);
  EXPECT_EQ(player.pauses(), 67);
  EXPECT_EQ(testenv::diff_pixels(screen, i2, 0, 300, 799, 599), 0) << "frame 66 shows the second background";
  const std::vector<SoundEvent> want = {fanfare_on(0), storm_on(0), storm_on(66), off(bgsound, 67), off(bgsound2, 67)};
  EXPECT_EQ(sounds, want);
}

TEST_F(IntroTest, FrameWithoutScheduledBackgroundKeepsThePreviousPicture) {
  // Frame 69 draws no background over frame 68's (the fourth), only birds.
  ScriptedSeam player;
  player.idle(70).type(KEY_A, 'a');  // frames 0 .. 69
  run(player);
  EXPECT_EQ(testenv::diff_pixels(screen, i4, 0, 300, 799, 599), 0);
  EXPECT_TRUE(testenv::sprite_at(screen, fly2, 100 + 2 * 69, 140));
}

TEST_F(IntroTest, MissingSampleOnlySilencesThatSound) {
  SAMPLE *fanfare = bgsound;
  bgsound = nullptr;
  {
    ScriptedSeam player;
    player.idle().type(KEY_A, 'a');
    // Nothing to load here: show_intro must not find the fanfare again.
    ASSERT_EQ(chdir("/"), 0);
    run(player);
  }
  bgsound = fanfare;
  const std::vector<SoundEvent> want = {storm_on(0), off(bgsound2, 1)};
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

  BITMAP *background2 = i3, *wings = fly1, *back = buf;
  i3 = nullptr;
  EXPECT_EQ(load_intro(), std::vector<std::string>{"images/i2.gif"});
  EXPECT_EQ(i3, nullptr);
  EXPECT_EQ(fly1, wings) << "a loaded picture was loaded again";
  EXPECT_EQ(buf, back);
  i3 = background2;
  EXPECT_TRUE(load_intro().empty());
}

}  // namespace
