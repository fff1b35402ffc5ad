// The scaler on rows of pixels, without a window: whole steps, the area
// filter's weights, and rows resampled with them against sums worked out
// here one colour at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "display/resample.h"

namespace {

using Row = std::vector<uint32_t>;

TEST(WidenRow, EachPixelRepeatedScaleTimes) {
  const Row src = {0x112233, 0xff000000, 0x0000ff};
  for (int s : {1, 2, 3, 4, 5}) {
    Row dst(src.size() * s + 1, 0xdeadbeef);  // one past the end stays untouched
    widen_row(src.data(), static_cast<int>(src.size()), s, dst.data());
    for (size_t i = 0; i < src.size() * s; ++i) EXPECT_EQ(dst[i], src[i / s]) << "scale " << s << " pixel " << i;
    EXPECT_EQ(dst.back(), 0xdeadbeefu) << "scale " << s;
  }
}

struct Weights {
  int source, out;
  std::vector<int> first;
  std::vector<std::vector<uint32_t>> taps;  // each window pixel's weights
};

// Worked by hand from the spans each window pixel covers.
const Weights HAND_WORKED[] = {
    // 2 -> 3: the middle window pixel straddles the edge, half and half.
    {2, 3, {0, 0, 1}, {{256}, {128, 128}, {256}}},
    // 3 -> 2: two thirds and one third, 170.67 and 85.33 rounded.
    {3, 2, {0, 1}, {{171, 85}, {85, 171}}},
    // 4 -> 1: a quarter each.
    {4, 1, {0}, {{64, 64, 64, 64}}},
    // 3 -> 1: 85.33 each rounds to 85; the missing one goes to the first.
    {3, 1, {0}, {{86, 85, 85}}},
    // The same size: one pixel each.
    {3, 3, {0, 1, 2}, {{256}, {256}, {256}}},
};

TEST(AreaFilter, WeightsWorkedByHand) {
  for (const Weights &want : HAND_WORKED) {
    AreaFilter f;
    f.make(want.source, want.out);
    SCOPED_TRACE(testing::Message() << want.source << " -> " << want.out);
    ASSERT_EQ(f.first, want.first);
    for (int o = 0; o < want.out; ++o) {
      const std::vector<uint32_t> got(f.weights.begin() + f.taps_from[o], f.weights.begin() + f.taps_from[o + 1]);
      EXPECT_EQ(got, want.taps[o]) << "window pixel " << o;
    }
  }
}

// Sizes enlarged, shrunk a little and a lot (to 13 pixels, 62 picture
// pixels to a window pixel at most), and the game's own ones.
const int SIZES[][2] = {{2, 3}, {5, 2}, {7, 19}, {19, 7}, {800, 1440}, {800, 13}, {600, 1080}, {600, 500}, {800, 801}};

TEST(AreaFilter, EveryWindowPixelWeighsOneAndEveryPicturePixelReachesOne) {
  for (const auto &size : SIZES) {
    const int source = size[0], out = size[1];
    SCOPED_TRACE(testing::Message() << source << " -> " << out);
    AreaFilter f;
    f.make(source, out);
    for (int o = 0; o < out; ++o) {
      ASSERT_GE(f.taps(o), 1);
      ASSERT_GE(f.first[o], 0);
      ASSERT_LE(f.first[o] + f.taps(o), source);
      uint32_t sum = 0;
      for (int k = f.taps_from[o]; k < f.taps_from[o + 1]; ++k) sum += f.weights[k];
      EXPECT_EQ(sum, WEIGHT_ONE) << "window pixel " << o;
      // Each picture pixel it reads knows it does.
      for (int i = f.first[o]; i < f.first[o] + f.taps(o); ++i) {
        EXPECT_LE(f.reach_first[i], o);
        EXPECT_GE(f.reach_last[i], o);
      }
    }
    for (int i = 0; i < source; ++i) {
      EXPECT_LE(0, f.reach_first[i]) << "picture pixel " << i;
      EXPECT_LE(f.reach_first[i], f.reach_last[i]) << "picture pixel " << i;
      EXPECT_LT(f.reach_last[i], out) << "picture pixel " << i;
    }
    // An enlargement reads at most two picture pixels a window pixel, and
    // its pairs never reach past the row.
    if (out >= source) {
      EXPECT_TRUE(f.pairs);
      for (int o = 0; o < out; ++o) EXPECT_LT(f.pair_first[o] + 1, source) << "window pixel " << o;
    }
  }
}

TEST(AreaFilter, MadeAgainForAnotherSize) {
  AreaFilter f;
  f.make(4, 1);
  f.make(2, 3);
  EXPECT_EQ(f.out, 3);
  EXPECT_EQ(f.first, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(f.weights, (std::vector<uint32_t>{256, 128, 128, 256}));
  EXPECT_EQ(f.most_taps, 2);
}

// One colour of c.
uint32_t channel(uint32_t c, int shift) { return (c >> shift) & 0xff; }

// Window pixel o of `src` resampled by f, worked out one colour at a time:
// the weighted sum, rounded half up.
uint32_t expected_pixel(const AreaFilter &f, const Row &src, int o) {
  uint32_t c = 0;
  for (int shift : {0, 8, 16}) {
    uint32_t sum = 128;
    for (int k = 0; k < f.taps(o); ++k) sum += f.weights[f.taps_from[o] + k] * channel(src[f.first[o] + k], shift);
    c |= (sum >> 8) << shift;
  }
  return c;
}

TEST(ResampleAlong, TwoPixelsToThreeWorkedByHand) {
  AreaFilter f;
  f.make(2, 3);
  // The top byte of the picture's pixels is no colour and comes out clear.
  const Row src = {0x00102130, 0xff305070};
  Row out(3);
  resample_along(f, src.data(), 0, 2, out.data());
  // The middle one half and half: red (0x10 + 0x30) / 2 = 0x20, green
  // (0x21 + 0x50) / 2 = 0x38.8, rounded half up to 0x39, blue
  // (0x30 + 0x70) / 2 = 0x50.
  EXPECT_EQ(out, (Row{0x102130, 0x203950, 0x305070}));
}

TEST(ResampleAlong, LongRowsAsTheSumsOfEachColour) {
  std::mt19937 random(7);
  for (const auto &size : SIZES) {
    const int source = size[0], out = size[1];
    SCOPED_TRACE(testing::Message() << source << " -> " << out);
    AreaFilter f;
    f.make(source, out);
    Row src(source);
    for (uint32_t &c : src) c = static_cast<uint32_t>(random());
    // The whole row, and a few columns inside it starting at an odd place.
    const int spans[][2] = {{0, out - 1}, {out / 3, out - 1 - out / 4}};
    for (const auto &span : spans) {
      const int c0 = span[0], c1 = span[1];
      Row got(c1 - c0 + 2, 0xdeadbeef);
      resample_along(f, src.data(), c0, c1, got.data());
      for (int o = c0; o <= c1; ++o) ASSERT_EQ(got[o - c0], expected_pixel(f, src, o)) << "window pixel " << o;
      EXPECT_EQ(got.back(), 0xdeadbeefu) << "written past column " << c1;
    }
  }
}

TEST(BlendRows, AsTheSumsOfEachColour) {
  std::mt19937 random(11);
  for (int n : {1, 4, 7, 33}) {
    Row a(n), b(n), out(n);
    for (int i = 0; i < n; ++i) a[i] = static_cast<uint32_t>(random()), b[i] = static_cast<uint32_t>(random());
    for (uint32_t wa : {0u, 1u, 100u, 128u, 255u, 256u}) {
      blend_rows(a.data(), b.data(), wa, out.data(), n);
      for (int i = 0; i < n; ++i) {
        uint32_t want = 0;
        for (int shift : {0, 8, 16})
          want |= ((wa * channel(a[i], shift) + (WEIGHT_ONE - wa) * channel(b[i], shift) + 128) >> 8) << shift;
        ASSERT_EQ(out[i], want) << n << " pixels, weight " << wa << ", pixel " << i;
      }
    }
  }
}

TEST(Blend, ManyColoursAsTheirSums) {
  const uint32_t colours[] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
  const uint32_t *each[] = {&colours[0], &colours[1], &colours[2], &colours[3]};
  const uint32_t quarters[] = {64, 64, 64, 64};
  // Each colour 255 * 2 / 4 = 127.5, rounded half up.
  EXPECT_EQ(blend(each, quarters, 4), 0x808080u);
  const uint32_t all_first[] = {256, 0, 0, 0};
  EXPECT_EQ(blend(each, all_first, 4), 0xff0000u);
}

// A 2 x 2 picture to 3 x 3, blue only: the middle row and column are each
// the half-and-half blend of their neighbours, the centre of all four.
TEST(Resampler, TwoByTwoToThreeByThreeWorkedByHand) {
  const Row top = {0, 101}, bottom = {200, 40};
  const uint32_t *rows[] = {top.data(), bottom.data()};
  Resampler r;
  r.make(2, 2, 3, 3);
  // Along first: top 0 51 (50.5 rounded up) 101, bottom 200 120 40; then
  // down: 100, 86 (85.5), 71 (70.5).
  const Row want[] = {{0, 51, 101}, {100, 86, 71}, {200, 120, 40}};
  r.start(rows, 0, 2);
  for (int o = 0; o < 3; ++o) {
    Row got(3);
    r.window_row(o, got.data());
    EXPECT_EQ(got, want[o]) << "window row " << o;
  }
  // Only the last two columns of the middle row.
  r.start(rows, 1, 2);
  Row got(2);
  r.window_row(1, got.data());
  EXPECT_EQ(got, (Row{86, 71}));
}

// A window shrunk so far that one window pixel covers more picture pixels
// than a blend was once given: every one of them still counts, along a row
// and down a column, so a picture of one colour keeps it and a row of many
// is the weighted sum of all it covers.
TEST(Resampler, AWindowPixelOverHundredsOfPicturePixelsWeighsThemAll) {
  const int sizes[][4] = {{800, 600, 8, 6}, {800, 600, 3, 2}, {800, 600, 1, 1}, {130, 70, 2, 1}};
  std::mt19937 random(5);
  for (const auto &size : sizes) {
    const int sw = size[0], sh = size[1], ow = size[2], oh = size[3];
    SCOPED_TRACE(testing::Message() << sw << "x" << sh << " -> " << ow << "x" << oh);
    const Row grey(sw, 0x80a0c0);
    std::vector<const uint32_t *> rows(sh, grey.data());
    Resampler r;
    r.make(sw, sh, ow, oh);
    ASSERT_GT(std::max(r.across.most_taps, r.down.most_taps), 64);
    r.start(rows.data(), 0, ow - 1);
    for (int o = 0; o < oh; ++o) {
      Row got(ow);
      r.window_row(o, got.data());
      EXPECT_EQ(got, Row(ow, 0x80a0c0)) << "window row " << o << ": every picture pixel under it counts";
    }
    Row src(sw);
    for (uint32_t &c : src) c = static_cast<uint32_t>(random()) & 0xffffff;
    Row along(ow);
    resample_along(r.across, src.data(), 0, ow - 1, along.data());
    for (int o = 0; o < ow; ++o) EXPECT_EQ(along[o], expected_pixel(r.across, src, o)) << "window pixel " << o;
  }
  // Half black, half white under one window pixel: grey, not either half.
  AreaFilter f;
  f.make(800, 1);
  Row halves(800, 0xffffff);
  std::fill(halves.begin(), halves.begin() + 400, 0u);
  uint32_t grey = 0;
  resample_along(f, halves.data(), 0, 0, &grey);
  EXPECT_EQ(grey, 0x808080u);
}

// Many window rows written at once, each into its own row (the way they go
// straight into the screen's lines), are the rows made one at a time: a
// picture row resampled along into the first window row that reads it alone
// and copied into the next, a blend reading a row written after it. Each
// row is opened, written and closed before the next is opened.
TEST(Resampler, RowsWrittenTogetherAreTheRowsMadeOneAtATime) {
  const int sizes[][4] = {{800, 600, 2880, 2160}, {800, 600, 1366, 768}, {800, 600, 1599, 1199},
                          {800, 600, 640, 480},   {7, 5, 23, 17},         {2, 2, 3, 3}};
  std::mt19937 random(11);
  for (const auto &size : sizes) {
    const int sw = size[0], sh = size[1], ow = size[2], oh = size[3];
    SCOPED_TRACE(testing::Message() << sw << "x" << sh << " -> " << ow << "x" << oh);
    std::vector<Row> picture(sh, Row(sw));
    for (Row &row : picture)
      for (uint32_t &c : row) c = static_cast<uint32_t>(random()) & 0xffffff;
    std::vector<const uint32_t *> rows;
    for (const Row &row : picture) rows.push_back(row.data());
    Resampler r;
    r.make(sw, sh, ow, oh);
    // The whole window, then a part of it starting and ending mid-way.
    const int parts[][4] = {{0, ow - 1, 0, oh - 1}, {ow / 3, ow / 2, oh / 3 + 1, oh / 2}};
    for (const auto &part : parts) {
      const int c0 = part[0], c1 = part[1], r0 = part[2], r1 = part[3];
      std::vector<Row> one_at_a_time(r1 - r0 + 1, Row(c1 - c0 + 1)), together = one_at_a_time;
      r.start(rows.data(), c0, c1);
      for (int o = r0; o <= r1; ++o) r.window_row(o, one_at_a_time[o - r0].data());
      r.start(rows.data(), c0, c1);
      int open = -1, opened = 0;
      r.write_rows(
          r0, r1,
          [&](int o) {
            EXPECT_EQ(open, -1) << "window row " << o << " opened while " << open << " is";
            open = o, ++opened;
            return together[o - r0].data();
          },
          [&] { open = -1; });
      EXPECT_EQ(open, -1);
      EXPECT_EQ(opened, r1 - r0 + 1);
      for (int o = r0; o <= r1; ++o) EXPECT_EQ(together[o - r0], one_at_a_time[o - r0]) << "window row " << o;
    }
  }
}

}  // namespace
