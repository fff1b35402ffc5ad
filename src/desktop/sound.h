// The game's sound on or off: M on every screen but the name entry, --mute
// and --sound at start, remembered in the settings file. The game's samples
// play through here, so that muting silences those already playing too
// (they go on at volume 0) and sound brings them back where they are.
#pragma once

#include <allegro.h>

#include <functional>

void mute_sound(bool muted);
bool sound_muted();

// Called with the new choice whenever the player changes it (M).
void on_mute_change(std::function<void(bool muted)> hook);
// The player's M: sound off, or on again.
void switch_sound();

// The library's play_sample and stop_sample, heard only while the sound is on.
void play_sound(const SAMPLE *spl, int vol, int pan, int freq, int loop);
void stop_sound(const SAMPLE *spl);
