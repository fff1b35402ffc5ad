// The scaler's rows: whole-step widening, the area filter's weights, and resampling with them.
#include "display/resample.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// More picture pixels under one window pixel than this (a window shrunk to
// a few pixels) are weighed by their running sums.
constexpr int MANY_TAPS = 64;

// Weighted sum of n colours, colour(k) the k-th: red and blue in one word,
// green in another.
template <class Colour>
uint32_t blend_of(int n, const uint32_t *w, Colour colour) {
  uint32_t rb = 0x00800080, g = 0x00008000;  // rounding half up
  for (int k = 0; k < n; ++k) {
    const uint32_t c = colour(k);
    rb += (c & 0x00ff00ff) * w[k];
    g += (c & 0x0000ff00) * w[k];
  }
  return ((rb >> 8) & 0x00ff00ff) | ((g >> 8) & 0x0000ff00);
}

template <int S>
void widen_by(const uint32_t *src, int w, uint32_t *dst) {
  for (int i = 0; i < w; ++i)
    for (int k = 0; k < S; ++k) dst[i * S + k] = src[i];
}

}  // namespace

void widen_row(const uint32_t *src, int w, int s, uint32_t *dst) {
  switch (s) {
    case 2: widen_by<2>(src, w, dst); break;
    case 3: widen_by<3>(src, w, dst); break;
    case 4: widen_by<4>(src, w, dst); break;
    default:
      for (int i = 0; i < w; ++i)
        for (int k = 0; k < s; ++k) dst[i * s + k] = src[i];
  }
}

void AreaFilter::make(int source_size, int out_size) {
  if (source == source_size && out == out_size) return;
  source = source_size, out = out_size;
  first.assign(out, 0);
  taps_from.assign(out + 1, 0);
  weights.clear();
  reach_first.assign(source, out);
  reach_last.assign(source, -1);
  most_taps = 1;
  // Lengths along the picture in units where a picture pixel is `out`
  // long and a window pixel `source` long.
  std::vector<long> span;
  for (int o = 0; o < out; ++o) {
    const long from = static_cast<long>(o) * source, to = from + source;
    const int i0 = static_cast<int>(from / out), i1 = static_cast<int>((to - 1) / out);
    span.clear();
    // Over many picture pixels each one's weight rounds to little or
    // nothing, and the rounding would add up: the weights are then the
    // steps between the running sums rounded, which add up exactly.
    const bool many = i1 - i0 + 1 > MANY_TAPS;
    long covered = 0, weighed = 0;
    for (int i = i0; i <= i1; ++i) {
      const long shared = std::min(to, (i + 1L) * out) - std::max(from, static_cast<long>(i) * out);
      if (!many) {
        span.push_back((shared * WEIGHT_ONE + source / 2) / source);
        continue;
      }
      covered += shared;
      const long upto = (covered * WEIGHT_ONE + source / 2) / source;
      span.push_back(upto - weighed);
      weighed = upto;
    }
    // Picture pixels barely touched at either end weigh nothing: left out.
    size_t lo = 0, hi = span.size() - 1;
    while (lo < hi && span[lo] == 0) ++lo;
    while (hi > lo && span[hi] == 0) --hi;
    size_t heaviest = lo;
    long given = 0;
    for (size_t k = lo; k <= hi; ++k) {
      given += span[k];
      if (span[k] > span[heaviest]) heaviest = k;
    }
    span[heaviest] += static_cast<long>(WEIGHT_ONE) - given;  // rounding: they sum to one exactly
    for (size_t k = lo; k <= hi; ++k) weights.push_back(static_cast<uint32_t>(span[k]));
    first[o] = i0 + static_cast<int>(lo);
    taps_from[o + 1] = static_cast<int>(weights.size());
    const int n = taps(o);
    most_taps = std::max(most_taps, n);
    for (int i = first[o]; i < first[o] + n; ++i) {
      reach_first[i] = std::min(reach_first[i], o);
      reach_last[i] = std::max(reach_last[i], o);
    }
  }
  pair_first.assign(out, 0);
  pair_weight.assign(out, WEIGHT_ONE);
  lane_weight.assign(4 * static_cast<size_t>(out), WEIGHT_ONE);
  pairs = most_taps <= 2 && source >= 2;
  if (pairs)
    for (int o = 0; o < out; ++o) {
      pair_first[o] = first[o], pair_weight[o] = weights[taps_from[o]];
      if (first[o] == source - 1) pair_first[o] = source - 2, pair_weight[o] = 0;
      std::fill_n(&lane_weight[4 * static_cast<size_t>(o)], 4, static_cast<uint16_t>(pair_weight[o]));
    }
  // A picture pixel no window pixel weighs (a window shrunk to a few
  // pixels) still has the one over it redrawn when it changes.
  for (int i = 0; i < source; ++i)
    if (reach_first[i] > reach_last[i])
      reach_first[i] = reach_last[i] = std::min(out - 1, static_cast<int>(static_cast<long>(i) * out / source));
}

uint32_t blend(const uint32_t *const *colours, const uint32_t *w, int n) {
  return blend_of(n, w, [&](int k) { return *colours[k]; });
}

void blend_rows(const uint32_t *a, const uint32_t *b, uint32_t wa, uint32_t *out, int n) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each colour a 16-bit lane: at most
  // 255 * WEIGHT_ONE + 128, which fits.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i weight_a = _mm_set1_epi16(static_cast<short>(wa));
  const __m128i weight_b = _mm_set1_epi16(static_cast<short>(WEIGHT_ONE - wa));
  const __m128i colours = _mm_set1_epi32(0x00ffffff);
  for (; x + 4 <= n; x += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
    auto mix = [&](__m128i ca, __m128i cb) {
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(ca, weight_a), _mm_mullo_epi16(cb, weight_b)), half), 8);
    };
    const __m128i low = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_and_si128(_mm_packus_epi16(low, high), colours));
  }
#endif
  for (; x < n; ++x) out[x] = blend2(a[x], b[x], wa);
}

void resample_along(const AreaFilter &across, const uint32_t *src, int c0, int c1, uint32_t *out) {
  if (across.pairs) {
    const int *first = across.pair_first.data();
    const uint32_t *weight = across.pair_weight.data();
    int c = c0;
#if defined(__SSE2__)
    // Four window pixels at a time, each colour a 16-bit lane, as blend2.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i one = _mm_set1_epi16(static_cast<short>(WEIGHT_ONE)), colours = _mm_set1_epi32(0x00ffffff);
    const uint16_t *lanes = across.lane_weight.data();
    for (; c + 4 <= c1 + 1; c += 4, out += 4) {
      // Each window pixel's pair in one load, then the first of each pair
      // gathered into a, the second into b.
      auto pair = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + first[c + k])); };
      const __m128 pairs01 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(0), pair(1)));
      const __m128 pairs23 = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(2), pair(3)));
      const __m128i a = _mm_castps_si128(_mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0)));
      const __m128i b = _mm_castps_si128(_mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1)));
      const __m128i wa_low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + 4 * c));
      const __m128i wa_high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + 4 * c + 8));
      auto mix = [&](__m128i ca, __m128i cb, __m128i wa) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(ca, wa), _mm_mullo_epi16(cb, _mm_sub_epi16(one, wa))), half),
            8);
      };
      const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wa_low);
      const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wa_high);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_and_si128(_mm_packus_epi16(low, high), colours));
    }
#endif
    for (; c <= c1; ++c) {
      const uint32_t *p = src + first[c];
      *out++ = blend2(p[0], p[1], weight[c]);
    }
    return;
  }
  for (int o = c0; o <= c1; ++o) {
    const uint32_t *w = &across.weights[across.taps_from[o]];
    const uint32_t *p = src + across.first[o];
    const int n = across.taps(o);
    if (n == 1) {
      *out++ = *p;
    } else if (n == 2) {
      *out++ = blend2(p[0], p[1], w[0]);
    } else {
      *out++ = blend_of(n, w, [&](int k) { return p[k]; });
    }
  }
}

void Resampler::make(int src_w, int src_h, int out_w, int out_h, int together) {
  across.make(src_w, out_w);
  down.make(src_h, out_h);
  // Enough rows that none is resampled over while `together` window rows
  // read theirs: those span at most together * src_h / out_h picture rows
  // and two for where each one starts, and the last reads most_taps.
  const size_t ring = static_cast<size_t>(std::max(together, 1)) * src_h / out_h + down.most_taps + 3;
  if (written_.size() != static_cast<size_t>(src_h)) written_.assign(static_cast<size_t>(src_h), nullptr);
  if (along_rows_.size() != ring || along_rows_[0].size() != static_cast<size_t>(out_w)) {
    along_rows_.assign(ring, std::vector<uint32_t>(static_cast<size_t>(out_w)));
    along_row_held_.assign(ring, -1);
  }
}

void Resampler::start(const uint32_t *const *rows, int c0, int c1) {
  rows_ = rows, c0_ = c0, c1_ = c1;
  std::fill(along_row_held_.begin(), along_row_held_.end(), -1);
}

const uint32_t *Resampler::along_row(int y) {
  const size_t slot = static_cast<size_t>(y) % along_rows_.size();
  if (along_row_held_[slot] != y) {
    resample_along(across, rows_[y], c0_, c1_, along_rows_[slot].data());
    along_row_held_[slot] = y;
  }
  return along_rows_[slot].data();
}

void Resampler::window_row(int o, uint32_t *out) {
  write_rows(o, o, [out](int) { return out; }, [] {});
}

void Resampler::write_rows(int r0, int r1, const std::function<uint32_t *(int)> &open,
                           const std::function<void()> &close) {
  if (r0 > r1) return;
  const int cols = c1_ - c0_ + 1;
  auto lone = [&](int o) { return down.taps(o) == 1; };
  for (int o = r0; o <= r1; ++o) {
    const int n = down.taps(o), y = down.first[o];
    const uint32_t *w = &down.weights[down.taps_from[o]];
    if (n == 1) {
      uint32_t *out = open(o);
      if (written_[y]) {
        std::memcpy(out, written_[y], cols * sizeof(uint32_t));
      } else {
        resample_along(across, rows_[y], c0_, c1_, out);
        written_[y] = out;
      }
      close();
    } else if (n == 2) {
      // The next picture row goes straight into the window row after this
      // one when that reads it alone: written first, then read here.
      const bool ahead = !written_[y + 1] && o < r1 && lone(o + 1) && down.first[o + 1] == y + 1;
      if (ahead) {
        uint32_t *next = open(o + 1);
        resample_along(across, rows_[y + 1], c0_, c1_, next);
        written_[y + 1] = next;
        close();
      }
      const uint32_t *a = row_along(y), *b = row_along(y + 1);
      blend_rows(a, b, w[0], open(o), cols);
      close();
      if (ahead) ++o;  // written above
    } else {
      rows_read_.resize(n);
      for (int k = 0; k < n; ++k) rows_read_[k] = along_row(y + k);
      uint32_t *out = open(o);
      for (int x = 0; x < cols; ++x) out[x] = blend_of(n, w, [&](int k) { return rows_read_[k][x]; });
      close();
    }
  }
  const int last = std::min(down.first[r1] + down.taps(r1), down.source);
  std::fill(written_.begin() + down.first[r0], written_.begin() + last, nullptr);
}
