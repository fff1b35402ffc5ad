#include "screens/presentation/intro.h"

#include "kits/algif.h"
#include "ground/present.h"
#include "ground/seam.h"

BITMAP *i1 = nullptr, *i2 = nullptr, *i3 = nullptr, *i4 = nullptr;
BITMAP *fly1 = nullptr, *fly2 = nullptr, *fly3 = nullptr;
BITMAP *buf = nullptr;
SAMPLE *bgsound = nullptr, *bgsound2 = nullptr;
int bird = 0, bird1 = 0, bird2 = 0;
int pos1 = 100, pos2 = 100;

namespace {

void play_real(const SAMPLE *spl, int vol, int pan, int freq, int loop) { play_sample(spl, vol, pan, freq, loop); }

}  // namespace

IntroAudio intro_audio = {play_real, stop_sample};

namespace {

struct PictureFile {
  BITMAP **global;
  const char *file;
};

// The intro's pictures, in the order they are loaded.
const PictureFile intro_pictures[] = {
    {&i1, "images/i.gif"},   {&i2, "images/i1.gif"},   {&i3, "images/i2.gif"},   {&i4, "images/i3.gif"},
    {&fly1, "images/fly1.gif"}, {&fly2, "images/fly2.gif"}, {&fly3, "images/fly3.gif"},
};

struct SoundStart {
  SAMPLE **sample;
  const char *file;
  int vol, pan, freq, loop;
};

// The fanfare loops at twice its recorded speed; the storm plays once at its own.
const SoundStart fanfare = {&bgsound, "sounds/fanfare.wav", 250, 0, 2000, 1};
const SoundStart storm = {&bgsound2, "sounds/storm.wav", 255, 0, 1000, 0};

void start(const SoundStart &s) {
  if (*s.sample) intro_audio.play(*s.sample, s.vol, s.pan, s.freq, s.loop);
}

void stop(const SAMPLE *spl) {
  if (spl) intro_audio.stop(spl);
}

// The frame counter grows by 100 a frame. Up to here the first background
// shows; the three counters below show the others, the storm coming with
// the second; any other counter draws nothing new and starts the cycle over.
constexpr int COUNTER_STEP = 100;
constexpr int FIRST_BACKGROUND_END = 6600;
constexpr int RESTART_COUNTER = 100;

struct ScheduledBackground {
  int counter;
  BITMAP *const *picture;
  bool storm;
};
const ScheduledBackground late_backgrounds[] = {
    {6600, &i2, true},
    {6700, &i3, false},
    {6800, &i4, false},
};

// A flap: the bird's counter runs from 0 up to p + 6; the wings rest (fly2)
// for the first p counts, then take these positions.
struct WingPosition {
  int from, to;  // counters p + from .. p + to
  BITMAP *const *sprite;
};
const WingPosition flap[] = {
    {0, 1, &fly1},
    {2, 3, &fly2},
    {4, 5, &fly3},
    {6, 6, &fly2},
};
constexpr int FLAP_LAST = 6;   // counter p + 6 ends the flap
constexpr int FLAP_RESTART = 1;  // and the next flap starts from here

struct Bird {
  int *counter;
  int period;
  int dx, dy;
};
// Drawn in this order; their periods keep them out of step.
const Bird birds[] = {
    {&bird, 10, 0, 0},
    {&bird1, 15, 45, 20},
    {&bird2, 20, 0, 40},
};

constexpr int BUF_W = 800, BUF_H = 600;
constexpr int FLOCK_STEP = 2;
constexpr int FRAME_MS = 100;

// Stops both samples however the intro ends (a key, or the window closing).
struct SoundsOff {
  ~SoundsOff() {
    stop(bgsound);
    stop(bgsound2);
  }
};

}  // namespace

std::vector<std::string> load_intro() {
  std::vector<std::string> missing;
  for (const PictureFile &p : intro_pictures) {
    if (!*p.global) *p.global = load_gif(p.file, nullptr);
    if (!*p.global) missing.push_back(p.file);
  }
  if (!buf) buf = create_bitmap(BUF_W, BUF_H);
  for (const SoundStart *s : {&fanfare, &storm})
    if (!*s->sample) *s->sample = load_sample(s->file);
  return missing;
}

IntroStep intro_step(int counter) {
  if (counter >= 0 && counter < FIRST_BACKGROUND_END) return {&i1, false, counter + COUNTER_STEP};
  for (const ScheduledBackground &s : late_backgrounds)
    if (counter == s.counter) return {s.picture, s.storm, counter + COUNTER_STEP};
  return {nullptr, false, RESTART_COUNTER + COUNTER_STEP};
}

BITMAP *bird_sprite(int p, int c) {
  for (const WingPosition &w : flap)
    if (c >= p + w.from && c <= p + w.to) return *w.sprite;
  return fly2;
}

int bird_next(int p, int c) {
  if (c >= 0 && c < p + FLAP_LAST) return c + 1;
  return FLAP_RESTART;
}

int advance_flock(int pos) {
  pos += FLOCK_STEP;
  return pos > BUF_W - 1 ? 0 : pos;
}

int birdie(int p, int c, int dx, int dy) {
  BITMAP *sprite = bird_sprite(p, c);
  if (sprite) draw_sprite(buf, sprite, pos1 + dx, pos2 + dy);
  return bird_next(p, c);
}

void show_intro() {
  load_intro();
  start(fanfare);
  start(storm);
  SoundsOff sounds_off;

  int counter = 0;
  while (!io().keypressed()) {
    const IntroStep step = intro_step(counter);
    if (step.background && *step.background) draw_sprite(buf, *step.background, 0, 0);
    if (step.restart_storm) start(storm);
    for (const Bird &f : birds) *f.counter = birdie(f.period, *f.counter, f.dx, f.dy);
    pos1 = advance_flock(pos1);
    present(buf);
    counter = step.next_counter;
    io().pause(FRAME_MS);
    while (io().key_down(KEY_ENTER)) io().poll_wait();
  }
}
