// Sound on or off, for the whole game.
#include "desktop/sound.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A sample started and not stopped, as it was asked to play.
struct Playing {
  const SAMPLE *spl;
  int vol, pan, freq, loop;
};

// What the player chose, who is told of a change (the run's settings) and
// the samples playing: the switch in front of the library's one mixer, which
// every part of the game plays through.
struct SoundChoice {
  bool muted = false;
  std::function<void(bool)> hook;
  std::vector<Playing> playing;
};
SoundChoice choice;

}  // namespace

void mute_sound(bool muted) {
  choice.muted = muted;
  for (const Playing &p : choice.playing) adjust_sample(p.spl, muted ? 0 : p.vol, p.pan, p.freq, p.loop);
}

bool sound_muted() { return choice.muted; }

void on_mute_change(std::function<void(bool muted)> hook) { choice.hook = std::move(hook); }

void switch_sound() {
  mute_sound(!choice.muted);
  if (choice.hook) choice.hook(choice.muted);
}

void play_sound(const SAMPLE *spl, int vol, int pan, int freq, int loop) {
  auto &playing = choice.playing;
  playing.erase(std::remove_if(playing.begin(), playing.end(), [&](const Playing &p) { return p.spl == spl; }),
                playing.end());
  playing.push_back(Playing{spl, vol, pan, freq, loop});
  play_sample(spl, choice.muted ? 0 : vol, pan, freq, loop);
}

void stop_sound(const SAMPLE *spl) {
  stop_sample(spl);
  auto &playing = choice.playing;
  playing.erase(std::remove_if(playing.begin(), playing.end(), [&](const Playing &p) { return p.spl == spl; }),
                playing.end());
}
