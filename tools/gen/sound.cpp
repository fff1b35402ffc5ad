// The intro's two samples: a brass fanfare and a thunderstorm.
#include "tools/gen/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tools/gen/gfx.h"

namespace gen {
namespace {

constexpr int RATE = 22050;
constexpr double TAU = 6.283185307179586;

void put16(std::FILE *f, uint16_t v) {
  std::fputc(v & 255, f);
  std::fputc(v >> 8, f);
}
void put32(std::FILE *f, uint32_t v) {
  put16(f, v & 0xFFFF);
  put16(f, v >> 16);
}

// Scales the peak to `peak` of full scale and writes 16-bit mono PCM.
void write_wav(const std::string &path, std::vector<double> s, double peak) {
  double m = 1e-9;
  for (double v : s) m = std::max(m, std::fabs(v));
  for (double &v : s) v *= peak / m;
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  uint32_t data = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, RATE);
  put32(f, RATE * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, data);
  for (double v : s) put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

// Deterministic white noise in [-1, 1).
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed) {}
  double operator()() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state & 0xFFFFFF) / 8388608.0 - 1.0;
  }
};

// One brass note added into `out`: harmonics that brighten with loudness,
// a soft attack, delayed vibrato and an exponential tail.
void brass_note(std::vector<double> &out, double start, double dur, double freq, double gain, Noise &breath) {
  const double attack = 0.07, release = 0.45;
  size_t i0 = static_cast<size_t>(start * RATE);
  size_t n = static_cast<size_t>((dur + release * 2.5) * RATE);
  double phase = 0;
  for (size_t k = 0; k < n && i0 + k < out.size(); ++k) {
    double t = static_cast<double>(k) / RATE;
    double env;
    if (t < attack) env = std::sin(t / attack * TAU / 4);
    else if (t < dur) env = 1.0 - 0.18 * std::min(1.0, (t - attack) / 0.4);
    else env = 0.82 * std::exp(-(t - dur) / release * 2.2);
    double vib = 1.0 + 0.0045 * std::sin(TAU * 2.6 * t) * std::min(1.0, t / 0.5);
    phase += TAU * freq * vib / RATE;
    double v = 0;
    for (int h = 1; h <= 10; ++h) {
      double bright = std::pow(env, 0.6 + 0.32 * h);  // louder = brighter
      double amp = bright / (0.6 + 0.55 * h);
      if (h * freq * 2 > RATE * 0.45) break;  // keep below Nyquist at double speed
      v += amp * std::sin(h * phase + 0.3 * h);
    }
    double puff = t < attack * 1.5 ? breath() * 0.05 * (1 - t / (attack * 1.5)) : 0;
    out[i0 + k] += gain * (v * env + puff);
  }
}

}  // namespace

void write_fanfare(const std::string &path) {
  // Recorded an octave low and at half tempo: the intro plays it at twice the speed.
  const double beat = 0.26;  // eighth note, as recorded
  const double G3 = 196.00, C4 = 261.63, E4 = 329.63, G4 = 392.00, C5 = 523.25;
  struct N {
    double at, len, f, g;
  };
  const N notes[] = {
      {0 * beat, 0.9 * beat, G3, 0.8},  {1 * beat, 0.9 * beat, C4, 0.85}, {2 * beat, 0.9 * beat, E4, 0.9},
      {3 * beat, 1.8 * beat, G4, 1.0},  {5 * beat, 0.9 * beat, E4, 0.85}, {6 * beat, 5.5 * beat, G4, 1.0},
      {6 * beat, 5.5 * beat, E4, 0.55}, {6 * beat, 5.5 * beat, C4, 0.55}, {6 * beat, 5.5 * beat, C5, 0.35},
  };
  const double total = 15 * beat;  // the held chord fades out well before the loop point
  std::vector<double> s(static_cast<size_t>(total * RATE), 0.0);
  Noise breath(77u);
  for (const N &n : notes) brass_note(s, n.at + 0.02, n.len, n.f, n.g, breath);
  // a gentle room: two short echoes
  std::vector<double> wet = s;
  for (size_t k = 0; k < s.size(); ++k) {
    size_t d1 = static_cast<size_t>(0.045 * RATE), d2 = static_cast<size_t>(0.083 * RATE);
    if (k >= d1) wet[k] += 0.22 * s[k - d1];
    if (k >= d2) wet[k] += 0.12 * s[k - d2];
  }
  // silence at both ends so the loop joins without a click
  const size_t fade = RATE / 20;
  for (size_t k = 0; k < fade; ++k) {
    double g = 0.5 - 0.5 * std::cos(3.14159265 * k / fade);
    wet[wet.size() - 1 - k] *= g;
  }
  wet[0] = 0;
  write_wav(path, wet, 0.85);
}

void write_storm(const std::string &path) {
  const double total = 5.5;
  const size_t n = static_cast<size_t>(total * RATE);
  std::vector<double> s(n, 0.0);
  Noise white(1234u), crackle(99u);
  // Rain: band-passed noise (about 800 Hz to 6 kHz) at a slowly breathing level, plus drops.
  double lp_hi = 0, lp_lo = 0;
  for (size_t k = 0; k < n; ++k) {
    double t = static_cast<double>(k) / RATE;
    double w = white();
    lp_hi += 0.82 * (w - lp_hi);        // cut above ~6 kHz
    lp_lo += 0.21 * (lp_hi - lp_lo);    // what lies below ~800 Hz
    double band = lp_hi - lp_lo;
    double level = 0.42 * (0.85 + 0.15 * std::sin(TAU * 0.37 * t) * std::sin(TAU * 0.11 * t + 1));
    s[k] += level * band;
  }
  for (int d = 0; d < 320; ++d) {  // single drops on leaves and roofs
    size_t at = static_cast<size_t>(hash01(d, 5u) * (n - 400));
    double amp = 0.03 + 0.07 * hash01(d, 6u);
    double f = 1800 + 2600 * hash01(d, 7u);
    for (int k = 0; k < 300; ++k) s[at + k] += amp * std::exp(-k / 40.0) * std::sin(TAU * f * k / RATE);
  }
  // Thunder: a bright crack, then a low rumble (about 25 to 150 Hz) that
  // swells and rolls away.
  std::vector<double> thunder(n, 0.0);
  double r1 = 0, r2 = 0, dc = 0, c1 = 0;
  for (size_t k = 0; k < n; ++k) {
    double t = static_cast<double>(k) / RATE;
    double w = white();
    r1 += 0.045 * (w - r1);  // two poles near 150 Hz
    r2 += 0.045 * (r1 - r2);
    dc += 0.007 * (r2 - dc);  // remove what lies below ~25 Hz
    double rumble = r2 - dc;
    c1 += 0.45 * (crackle() - c1);  // the crack: noise up to ~2 kHz
    double swell = std::exp(-std::pow((t - 1.5) / 0.8, 2)) + 0.7 * std::exp(-std::pow((t - 2.6) / 0.55, 2)) +
                   0.4 * std::exp(-std::pow((t - 3.5) / 0.7, 2));
    double roll = 1.0 + 0.4 * std::sin(TAU * 2.3 * t + 2.0 * std::sin(TAU * 0.6 * t));
    double crack = t > 0.6 ? std::exp(-(t - 0.6) / 0.12) * std::min(1.0, (t - 0.6) / 0.004) : 0;
    thunder[k] = 14.0 * rumble * swell * roll + 0.6 * crack * c1 + 8.0 * rumble * crack;
  }
  for (size_t k = 0; k < n; ++k) s[k] += thunder[k];
  // fade both ends
  const size_t fade_in = RATE / 4, fade_out = RATE;
  for (size_t k = 0; k < fade_in; ++k) s[k] *= 0.5 - 0.5 * std::cos(3.14159265 * k / fade_in);
  for (size_t k = 0; k < fade_out; ++k) s[n - 1 - k] *= 0.5 - 0.5 * std::cos(3.14159265 * k / fade_out);
  write_wav(path, s, 0.88);
}

}  // namespace gen
