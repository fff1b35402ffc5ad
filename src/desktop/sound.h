// The game's sound on or off: M on every screen but the name entry, --mute
// and --sound at start, remembered in the settings file. The game's samples
// play through the switch, so that muting silences those already playing
// too (they go on at volume 0) and sound brings them back where they are.
#pragma once

#include <allegro.h>

#include <functional>
#include <vector>

class SoundSwitch {
 public:
  void mute(bool muted);
  bool muted() const { return muted_; }

  // Called with the new choice whenever the player changes it (M).
  void on_change(std::function<void(bool muted)> hook);
  // The player's M: sound off, or on again.
  void flip();

  // The library's play_sample and stop_sample, heard only while the sound is on.
  void play(const SAMPLE *spl, int vol, int pan, int freq, int loop);
  void stop(const SAMPLE *spl);

 private:
  // A sample started and not stopped, as it was asked to play.
  struct Playing {
    const SAMPLE *spl;
    int vol, pan, freq, loop;
  };
  void forget(const SAMPLE *spl);

  bool muted_ = false;
  std::function<void(bool)> hook_;
  std::vector<Playing> playing_;
};
