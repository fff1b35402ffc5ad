// Sound on or off, for the whole game: the switch the game's samples play through.
#include "desktop/sound.h"

#include <algorithm>
#include <utility>

void SoundSwitch::mute(bool muted) {
  muted_ = muted;
  // Every remembered sample is adjusted: volume 0 while muted, otherwise its own volume, with its
  // pan, frequency and loop kept.
  for (const Playing &p : playing_) adjust_sample(p.spl, muted ? 0 : p.vol, p.pan, p.freq, p.loop);
}

void SoundSwitch::on_change(std::function<void(bool muted)> hook) { hook_ = std::move(hook); }

void SoundSwitch::flip() {
  mute(!muted_);
  // The hook runs only on the player's flip, after the change, so it sees the new choice.
  if (hook_) hook_(muted_);
}

void SoundSwitch::play(const SAMPLE *spl, int vol, int pan, int freq, int loop) {
  // A sample that is played again replaces its old record, so playing_ holds one entry per sample.
  forget(spl);
  playing_.push_back(Playing{spl, vol, pan, freq, loop});
  play_sample(spl, muted_ ? 0 : vol, pan, freq, loop);
}

void SoundSwitch::stop(const SAMPLE *spl) {
  stop_sample(spl);
  forget(spl);
}

void SoundSwitch::forget(const SAMPLE *spl) {
  playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [&](const Playing &p) { return p.spl == spl; }),
                 playing_.end());
}
