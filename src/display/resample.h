// The scaler: rows of 32-bit pixels made larger by whole steps, or resampled by an area filter.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Each of the `w` pixels of `src` written `s` times over into `dst`
// (w * s pixels).
void widen_row(const uint32_t *src, int w, int s, uint32_t *dst);

// The weights of the area filter, out of WEIGHT_ONE: small enough that the
// three colours blend two at a time in one 32-bit word (see blend).
constexpr uint32_t WEIGHT_ONE = 256;

// The area filter along one axis, from `source` picture pixels to `out`
// window pixels. Window pixel o covers the picture's span
// [o * source / out, (o + 1) * source / out); each picture pixel that span
// touches weighs by the length they share.
struct AreaFilter {
  int source = 0, out = 0;
  std::vector<int> first;          // window pixel -> its first picture pixel
  std::vector<int> taps_from;      // window pixel -> its first weight; taps_from[out] ends the last
  std::vector<uint32_t> weights;   // summing to WEIGHT_ONE for each window pixel
  std::vector<int> reach_first, reach_last;  // picture pixel -> the window pixels that read it
  int most_taps = 1;
  // The same when no window pixel reads more than two picture pixels (an
  // enlargement): window pixel o is pair_first[o] weighing pair_weight[o]
  // and, when that is less than WEIGHT_ONE, the next one the rest.
  // A window pixel on the picture's last pixel alone weighs it as the
  // second of a pair, so that the pair never reaches past the row.
  std::vector<int> pair_first;
  std::vector<uint32_t> pair_weight;
  std::vector<uint16_t> lane_weight;  // pair_weight four times, one for each byte of a pixel
  bool pairs = false;  // the pair form holds

  int taps(int o) const { return taps_from[o + 1] - taps_from[o]; }

  // Made for source_size picture pixels to out_size window pixels (both at
  // least 1); nothing is done when it already is.
  void make(int source_size, int out_size);
};

// Weighted sum of `n` colours (any number), each weight out of WEIGHT_ONE
// and the weights summing to it; the unused top byte comes out clear.
uint32_t blend(const uint32_t *const *colours, const uint32_t *w, int n);

// Colour a weighing wa and colour b the rest (WEIGHT_ONE - wa), rounded half
// up. Like every blend, it leaves the unused top byte clear.
inline uint32_t blend2(uint32_t a, uint32_t b, uint32_t wa) {
  if (a == b) return a & 0x00ffffff;
  if (wa == WEIGHT_ONE) return a & 0x00ffffff;
  const uint32_t wb = WEIGHT_ONE - wa;
  const uint32_t rb = (a & 0x00ff00ff) * wa + (b & 0x00ff00ff) * wb + 0x00800080;
  const uint32_t g = (a & 0x0000ff00) * wa + (b & 0x0000ff00) * wb + 0x00008000;
  return ((rb >> 8) & 0x00ff00ff) | ((g >> 8) & 0x0000ff00);
}

// Two rows of n pixels blended, a weighing wa, into `out`: as blend2 pixel
// by pixel.
void blend_rows(const uint32_t *a, const uint32_t *b, uint32_t wa, uint32_t *out, int n);

// A picture row `src` resampled along by `across` into window columns
// c0 .. c1 (c1 - c0 + 1 pixels written to `out`).
void resample_along(const AreaFilter &across, const uint32_t *src, int c0, int c1, uint32_t *out);

// The picture resampled both ways, one axis after the other: a window row
// is made from the picture rows the filter down reads, each resampled along
// first and kept while the window rows after it read it too.
class Resampler {
 public:
  AreaFilter across, down;  // along a row and down a column

  // Made for a picture of src_w x src_h to out_w x out_h window pixels;
  // the picture rows it keeps resampled along stay whole for `together`
  // window rows in a row.
  void make(int src_w, int src_h, int out_w, int out_h, int together = 1);

  // Starts on window columns c0 .. c1 of a picture whose row y is rows[y]
  // (src_w pixels each): no row resampled along is kept from before.
  void start(const uint32_t *const *rows, int c0, int c1);

  // Window row o, columns c0 .. c1 as started, into `out`.
  void window_row(int o, uint32_t *out);
  // Window rows r0 .. r1, columns c0 .. c1 as started, each into its own
  // row: open(o) gives window row o's just before it is written and close()
  // follows it, and every row stays where it is until the last is written.
  // A picture row resampled along is written straight into the first window
  // row that reads it alone and copied from there into the others; a row
  // only blends read is resampled along where the resampler keeps it.
  void write_rows(int r0, int r1, const std::function<uint32_t *(int)> &open, const std::function<void()> &close);

 private:
  const uint32_t *along_row(int y);
  // Picture row y resampled along: from the window row it was written to,
  // else where the resampler keeps it.
  const uint32_t *row_along(int y) { return written_[y] ? written_[y] : along_row(y); }

  const uint32_t *const *rows_ = nullptr;
  int c0_ = 0, c1_ = -1;
  // Picture rows resampled along, row y in slot y % size.
  std::vector<std::vector<uint32_t>> along_rows_;
  std::vector<int> along_row_held_;
  // Picture row -> the window row it was written to resampled along, while
  // write_rows runs; null everywhere between.
  std::vector<const uint32_t *> written_;
  std::vector<const uint32_t *> rows_read_;  // the picture rows a window row reads
};
