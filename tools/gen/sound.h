// The intro's samples, written as 16-bit mono PCM WAV at 22050 Hz.
#pragma once

#include <string>

namespace gen {

// A short brass phrase (major arpeggio and held chord), recorded an octave
// low and at half tempo for playback at twice the speed; silent at both ends,
// so it loops without a click.
void write_fanfare(const std::string &path);
// A few seconds of rain with a thunder roll that swells and fades.
void write_storm(const std::string &path);

}  // namespace gen
