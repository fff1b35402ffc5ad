// The intro screen: its schedule of pictures, birds and sounds, frame by frame.
#include "screens/presentation/intro.h"

#include <optional>
#include <new>

#include "assets/resources.h"
#include "screenkit/frame.h"

namespace {

constexpr int WINGS_UP = 0, WINGS_LEVEL = 1, WINGS_DOWN = 2;

struct SoundStart {
  SAMPLE *IntroAssets::*sample;
  int vol, pan, freq, loop;
};

// The fanfare loops at twice its recorded speed; the storm plays once at its own.
const SoundStart fanfare = {&IntroAssets::fanfare, 250, 0, 2000, 1};
const SoundStart storm = {&IntroAssets::storm, 255, 0, 1000, 0};

// The frame counter grows by 100 a frame. Up to here the first background
// shows; the three counters below show the others, the storm coming with
// the second; any other counter draws nothing new and starts the cycle over.
constexpr int COUNTER_STEP = 100;
constexpr int FIRST_BACKGROUND_END = 6600;
constexpr int RESTART_COUNTER = 100;

struct ScheduledBackground {
  int counter;
  int background;
  bool storm;
};

const ScheduledBackground late_backgrounds[] = {
    {6600, 1, true},
    {6700, 2, false},
    {6800, 3, false},
};

// A flap: the bird's counter runs from 0 up to p + 6; the wings rest (level)
// for the first p counts, then take these positions.
struct WingPosition {
  int from, to;  // counters p + from .. p + to
  int wings;
};

const WingPosition flap[] = {
    {0, 1, WINGS_UP},
    {2, 3, WINGS_LEVEL},
    {4, 5, WINGS_DOWN},
    {6, 6, WINGS_LEVEL},
};
constexpr int FLAP_LAST = 6;     // counter p + 6 ends the flap
constexpr int FLAP_RESTART = 1;  // and the next flap starts from here

struct Bird {
  int period;
  int dx, dy;
};

// Drawn in this order; their periods keep them out of step.
const Bird birds[] = {
    {10, 0, 0},
    {15, 45, 20},
    {20, 0, 40},
};
constexpr int BIRD_COUNT = sizeof birds / sizeof birds[0];

// The flock's first place.
constexpr int FLOCK_START_X = 100, FLOCK_Y = 100;
constexpr int FLOCK_STEP = 2;
constexpr int INTRO_FRAME_MS = 100;

class Intro : public FrameScreen {
 public:
  explicit Intro(const IntroAudio &audio) : audio_(audio) {
    start(fanfare);
    start(storm);
  }
  ~Intro() override {
    // However the intro ends (a key, or the window closing).
    stop(intro_assets().fanfare);
    stop(intro_assets().storm);
  }

  std::optional<Next> act(const FrameInput &in) override {
    // Any key ends it as it goes down (F11 too, which also switches full
    // screen), but Return: the animation stands while Return is held, and
    // the intro ends when it comes up.
    for (const InputEvent &e : in.events) {
      if (e.went_down(KEY_ENTER)) return_held_ = true;
      else if (e.is(InputKind::KeyDown)) return Next::main_menu();
      else if (e.came_up(KEY_ENTER) && return_held_) return Next::main_menu();
    }
    if (!return_held_ || !frame_.prepared) next_frame();
    return std::nullopt;
  }

  void draw(BITMAP *target) override {
    const IntroAssets &intro = intro_assets();
    if (frame_.background >= 0 && intro.backgrounds[frame_.background])
      draw_sprite(target, intro.backgrounds[frame_.background], 0, 0);
    for (int k = 0; k < BIRD_COUNT; ++k)
      draw_bird(target, birds[k].period, frame_.wing_counters[k], frame_.flock_x, FLOCK_Y, birds[k].dx, birds[k].dy);
  }

  BITMAP *canvas() override { return intro_assets().canvas; }
  bool uses_focus_keys() const override { return false; }
  bool draws_pointer() const override { return false; }
  int frame_ms() const override { return INTRO_FRAME_MS; }

 private:
  void start(const SoundStart &s) {
    if (SAMPLE *sample = intro_assets().*s.sample) audio_.play(sample, s.vol, s.pan, s.freq, s.loop);
  }
  void stop(const SAMPLE *spl) {
    if (spl) audio_.stop(spl);
  }

  // The animation's next frame: what it shows, and the counters moved on.
  // The storm starts again with the second background.
  void next_frame() {
    const IntroStep step = intro_step(counter_);
    frame_.prepared = true;
    frame_.background = step.background;
    if (step.restart_storm) start(storm);
    for (int k = 0; k < BIRD_COUNT; ++k) {
      frame_.wing_counters[k] = wing_counters_[k];
      wing_counters_[k] = next_wing_counter(birds[k].period, wing_counters_[k]);
    }
    frame_.flock_x = flock_x_;
    flock_x_ = advance_flock(flock_x_);
    counter_ = step.next_counter;
    mark_changed();
  }

  // What the frame shows.
  struct Shown {
    bool prepared = false;
    int background = -1;  // -1: none new, the last picture stays under the birds
    int wing_counters[BIRD_COUNT] = {};
    int flock_x = 0;
  };

  const IntroAudio audio_;
  Shown frame_;
  bool return_held_ = false;
  int counter_ = 0;
  int wing_counters_[BIRD_COUNT] = {};
  int flock_x_ = FLOCK_START_X;
};

}  // namespace

IntroStep intro_step(int counter) {
  if (counter >= 0 && counter < FIRST_BACKGROUND_END) return {0, false, counter + COUNTER_STEP};
  for (const ScheduledBackground &s : late_backgrounds)
    if (counter == s.counter) return {s.background, s.storm, counter + COUNTER_STEP};
  return {-1, false, RESTART_COUNTER + COUNTER_STEP};
}

int wing_at(int period, int counter) {
  for (const WingPosition &w : flap)
    if (counter >= period + w.from && counter <= period + w.to) return w.wings;
  return WINGS_LEVEL;
}

int next_wing_counter(int period, int counter) {
  if (counter >= 0 && counter < period + FLAP_LAST) return counter + 1;
  return FLAP_RESTART;
}

int advance_flock(int x) {
  x += FLOCK_STEP;
  return x > FRAME_W - 1 ? 0 : x;
}

int draw_bird(BITMAP *canvas, int period, int counter, int flock_x, int flock_y, int dx, int dy) {
  if (BITMAP *sprite = intro_assets().wings[wing_at(period, counter)])
    draw_sprite(canvas, sprite, flock_x + dx, flock_y + dy);
  return next_wing_counter(period, counter);
}

void run_intro(FrameRun &frames, const IntroAudio &audio) {
  load_intro();
  Intro intro(audio);
  run_frames(intro, frames);
}

void run_intro(FrameRun &frames) {
  SoundSwitch &sound = frames.sound;
  run_intro(frames, IntroAudio{[&sound](const SAMPLE *spl, int vol, int pan, int freq, int loop) {
                                 sound.play(spl, vol, pan, freq, loop);
                               },
                               [&sound](const SAMPLE *spl) { sound.stop(spl); }});
}
