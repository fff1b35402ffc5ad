// Showing a frame: the sprite copy at scale 1 and its nearest-neighbour
// enlargement at 2 and 3, the smooth enlargement that fills a full-screen
// window, and the smooth shrinking into a small one, sent only where
// something changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "display/present.h"
#include "assets/resources.h"
#include "display/scale.h"
#include "tests/support/game_env.h"
#include "tests/support/scaled_screen.h"

namespace {

constexpr int MAGENTA = 0xff00ff;

// A window of the scaled size in place of `screen` for one test.
class Present : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    testenv::start_allegro();
    s = GetParam();
    scaled = std::make_unique<ScaledScreen>(s);
    window = scaled->window();
    frame = create_bitmap(FRAME_W, FRAME_H);
    paint(frame, 0);
  }
  void TearDown() override {
    scaled.reset();
    destroy_bitmap(frame);
  }

  // Every pixel different from its neighbours, and from one seed to another.
  static void paint(BITMAP *bmp, int seed) {
    for (int y = 0; y < bmp->h; ++y)
      for (int x = 0; x < bmp->w; ++x) putpixel(bmp, x, y, makecol((x + seed) & 0xff, (y + 7 * seed) & 0xff, (x ^ y) & 0x7f));
  }

  // Window pixels that differ from what the frame pixel they stand for
  // should show: `frame`'s own colour, or `kept` where the frame has the mask.
  int wrong_blocks(BITMAP *kept_from = nullptr) const {
    int wrong = 0;
    for (int y = 0; y < window->h; ++y)
      for (int x = 0; x < window->w; ++x) {
        int want = testenv::rgb_at(frame, x / s, y / s);
        if (want == MAGENTA && kept_from) want = testenv::rgb_at(kept_from, x, y);
        wrong += testenv::rgb_at(window, x, y) != want;
      }
    return wrong;
  }

  static long area(const std::vector<FrameRect> &rects) {
    long a = 0;
    for (const FrameRect &r : rects) a += static_cast<long>(r.w) * r.h;
    return a;
  }

  int s = 1;
  std::unique_ptr<ScaledScreen> scaled;
  BITMAP *window = nullptr, *frame = nullptr;
};

TEST_P(Present, TheWindowShowsTheFrameScaledAndKeepsItsPixelsUnderTheMask) {
  // A window that held something else: where the first frame is magenta,
  // the window keeps its own colour, a whole block of it.
  clear_to_color(window, makecol(1, 2, 3));
  BITMAP *before = create_bitmap(window->w, window->h);
  blit(window, before, 0, 0, 0, 0, window->w, window->h);
  rectfill(frame, 100, 100, 140, 120, makecol(255, 0, 255));
  putpixel(frame, 799, 599, makecol(255, 0, 255));
  present(testenv::display(), frame);
  EXPECT_EQ(wrong_blocks(before), 0);
  EXPECT_EQ(testenv::rgb_at(window, 100 * s, 100 * s), 0x010203);
  EXPECT_EQ(testenv::rgb_at(window, window->w - 1, window->h - 1), 0x010203);

  // The next frame: new pixels everywhere, and the mask over other places,
  // which keep the previous frame's pixels.
  blit(window, before, 0, 0, 0, 0, window->w, window->h);
  paint(frame, 5);
  rectfill(frame, 0, 0, 10, 10, makecol(255, 0, 255));
  rectfill(frame, 300, 200, 301, 590, makecol(255, 0, 255));
  present(testenv::display(), frame);
  EXPECT_EQ(wrong_blocks(before), 0);
  EXPECT_EQ(testenv::rgb_at(window, 300 * s + s - 1, 200 * s), testenv::rgb_at(before, 300 * s, 200 * s));
  destroy_bitmap(before);
}

TEST_P(Present, OnlyWhatChangedIsSent) {
  present(testenv::display(), frame);
  EXPECT_EQ(area(last_sent(testenv::display())), long{FRAME_W} * FRAME_H) << "the first frame is sent whole";

  // The same frame again sends nothing; a frame whose only difference is
  // the mask colour (which draws nothing) neither.
  present(testenv::display(), frame);
  EXPECT_TRUE(last_sent(testenv::display()).empty());
  putpixel(frame, 400, 300, makecol(255, 0, 255));
  present(testenv::display(), frame);
  EXPECT_TRUE(last_sent(testenv::display()).empty());

  // Scribble on the window behind the copy's back: whatever is not sent
  // keeps the scribble, so it shows exactly what was sent.
  const int marker = makecol(9, 99, 199);
  clear_to_color(window, marker);
  // A cursor moved: a small patch at its old place and one at its new place,
  // another change far away in the same rows, and the last pixel.
  rectfill(frame, 200, 300, 219, 329, makecol(250, 250, 250));
  rectfill(frame, 230, 310, 249, 339, makecol(251, 251, 251));
  putpixel(frame, 700, 320, makecol(0, 0, 1));
  putpixel(frame, 799, 599, makecol(0, 0, 2));
  present(testenv::display(), frame);
  const std::vector<FrameRect> rects = last_sent(testenv::display());
  ASSERT_FALSE(rects.empty());
  EXPECT_LE(area(rects), 4 * 32 * 48 + 2 * 32 * 8) << "small rectangles, not whole rows";
  auto sent_has = [&](int x, int y) {
    for (const FrameRect &r : rects)
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
  };
  for (auto p : {std::pair<int, int>{200, 300}, {249, 339}, {219, 329}, {700, 320}, {799, 599}})
    EXPECT_TRUE(sent_has(p.first, p.second)) << p.first << "," << p.second;
  EXPECT_FALSE(sent_has(500, 320)) << "the cursor and the far pixel are sent apart";
  int wrong = 0, scribble_lost = 0;
  for (int y = 0; y < window->h; ++y)
    for (int x = 0; x < window->w; ++x) {
      const int got = testenv::rgb_at(window, x, y);
      if (sent_has(x / s, y / s))
        wrong += got != testenv::rgb_at(frame, x / s, y / s) && testenv::rgb_at(frame, x / s, y / s) != MAGENTA;
      else
        scribble_lost += got != 0x0963c7;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(scribble_lost, 0);
}

TEST_P(Present, ForgettingTheWindowSendsTheWholeFrame) {
  present(testenv::display(), frame);
  clear_to_color(window, makecol(9, 9, 9));
  forget_shown_frame(testenv::display());
  present(testenv::display(), frame);
  EXPECT_EQ(area(last_sent(testenv::display())), long{FRAME_W} * FRAME_H);
  EXPECT_EQ(wrong_blocks(), 0);
  // Another screen (a new window) is known to be new without being told.
  BITMAP *other = create_bitmap(window->w, window->h);
  clear_to_color(other, makecol(0, 0, 0));
  screen = other;
  present(testenv::display(), frame);
  EXPECT_EQ(area(last_sent(testenv::display())), long{FRAME_W} * FRAME_H);
  screen = window;
  destroy_bitmap(other);
}

TEST_P(Present, FramesOfAnotherDepthAreShownToo) {
  BITMAP *frame16 = create_bitmap_ex(16, FRAME_W, FRAME_H);
  clear_to_color(frame16, makecol_depth(16, 255, 255, 255));
  rectfill(frame16, 10, 10, 20, 20, makecol_depth(16, 255, 0, 255));
  clear_to_color(window, makecol(40, 40, 40));
  present(testenv::display(), frame16);
  EXPECT_EQ(testenv::rgb_at(window, 0, 0), 0xffffff);
  EXPECT_EQ(testenv::rgb_at(window, 15 * s, 15 * s), 0x282828) << "its mask colour is see-through too";
  destroy_bitmap(frame16);
}

// A window larger than the picture (maximised, full screen) or smaller (a
// small screen): the picture at its view's place, the rest the margin's tone.
class PresentInWindow : public ::testing::Test {
 protected:
  void SetUp() override { testenv::start_allegro(); }
  void TearDown() override { close(); }
  void close() {
    screen = saved;
    set_enlarge_rule(testenv::display().view, Enlarge::Fill);
    set_window_scale(testenv::display().view, 1);
    forget_shown_frame(testenv::display());
    if (window) destroy_bitmap(window);
    if (frame) destroy_bitmap(frame);
    window = frame = nullptr;
  }
  static long area(const std::vector<FrameRect> &rects) {
    long a = 0;
    for (const FrameRect &r : rects) a += static_cast<long>(r.w) * r.h;
    return a;
  }
  void open(int w, int h) {
    window = create_bitmap(w, h);
    clear_to_color(window, makecol(200, 100, 50));  // what the window showed before
    screen = window;
    set_window_area(testenv::display().view, w, h);
    frame = create_bitmap(FRAME_W, FRAME_H);
    for (int y = 0; y < FRAME_H; ++y)
      for (int x = 0; x < FRAME_W; ++x) putpixel(frame, x, y, makecol(x & 0xff, y & 0xff, (x / 8) & 0xff));
  }
  BITMAP *saved = screen, *window = nullptr, *frame = nullptr;
};

TEST_F(PresentInWindow, WholeStepsOnlyShowThePictureCentredAtItsWholeScaleTheMarginDark) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1920, 1080}, Case{3840, 2160}, Case{1700, 1300}}) {
    set_enlarge_rule(testenv::display().view, Enlarge::WholeSteps);
    open(c.w, c.h);
    present(testenv::display(), frame);
    const View v = window_view(testenv::display().view);
    ASSERT_GE(v.scale, 1);
    int wrong = 0, margin = 0;
    const int tone = testenv::rgb_at(window, 0, 0);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if (view_holds(v, x, y))
          wrong += testenv::rgb_at(window, x, y) != testenv::rgb_at(frame, (x - v.x) / v.scale, (y - v.y) / v.scale);
        else
          margin += testenv::rgb_at(window, x, y) != tone;
      }
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    EXPECT_EQ(margin, 0) << c.w << "x" << c.h << ": the margin is one tone";
    EXPECT_LT((tone >> 16) + ((tone >> 8) & 0xff) + (tone & 0xff), 3 * 32) << "a dark tone";
    // A cursor-sized change is sent small, at the view's place.
    rectfill(frame, 400, 300, 410, 320, makecol(255, 255, 255));
    present(testenv::display(), frame);
    EXPECT_LE(area(last_sent(testenv::display())), 2 * 32 * 24);
    EXPECT_EQ(testenv::rgb_at(window, v.x + 405 * v.scale, v.y + 310 * v.scale), 0xffffff);
    close();
  }
}

// A frame sent whole into a window that showed four colours, split where
// the picture's middle will be: under the mask colour each part of the
// picture keeps the colour the window showed there, at a centred whole
// scale and filled smoothly alike.
TEST_F(PresentInWindow, UnderTheMaskAWholeFrameKeepsWhatTheWindowShowedThere) {
  struct Case {
    int w, h;
    Enlarge rule;
  };
  for (const Case c : {Case{1700, 1300, Enlarge::WholeSteps}, Case{1920, 1080, Enlarge::Fill}}) {
    set_enlarge_rule(testenv::display().view, c.rule);
    open(c.w, c.h);
    const View v = window_view(testenv::display().view);
    const int split_x = frame_to_view_x(v, 400), split_y = frame_to_view_y(v, 300);
    // Red for the side, green for the half: 0xRRGGBB.
    auto quarter = [](bool right, bool low) { return (right ? 240 : 10) << 16 | (low ? 200 : 30) << 8 | 90; };
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int rgb = quarter(x >= split_x, y >= split_y);
        putpixel(window, x, y, makecol(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
      }
    struct Patch {
      int x0, y0;
      bool right, low;
    };
    const Patch patches[] = {{380, 280, false, false}, {405, 280, true, false}, {380, 305, false, true},
                             {405, 305, true, true}, {0, 0, false, false}, {785, 585, true, true}};
    for (const Patch &p : patches) rectfill(frame, p.x0, p.y0, p.x0 + 14, p.y0 + 14, makecol(255, 0, 255));
    present(testenv::display(), frame);
    for (const Patch &p : patches) {
      int wrong = 0;
      // Within the patch, away from its edge where the smooth enlargement
      // blends it with the frame's own pixels.
      for (int fy = p.y0 + 2; fy <= p.y0 + 12; ++fy)
        for (int fx = p.x0 + 2; fx <= p.x0 + 12; ++fx)
          wrong += testenv::rgb_at(window, frame_to_view_x(v, fx), frame_to_view_y(v, fy)) !=
                   quarter(p.right, p.low);
      EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << ", patch at " << p.x0 << "," << p.y0;
    }
    close();
  }
}

TEST_F(PresentInWindow, ASmallWindowShowsTheWholePictureShrunkSmoothly) {
  open(640, 480);
  clear_to_color(frame, makecol(0, 0, 0));
  // Stripes one pixel wide: shrunk, they blend into greys.
  for (int x = 0; x < FRAME_W; x += 2) vline(frame, x, 0, FRAME_H - 1, makecol(255, 255, 255));
  rectfill(frame, 0, 0, 99, 99, makecol(255, 0, 0));              // a corner
  rectfill(frame, 700, 500, 799, 599, makecol(0, 0, 255));        // the far corner
  present(testenv::display(), frame);
  EXPECT_EQ(testenv::rgb_at(window, 10, 10), 0xff0000);
  EXPECT_EQ(testenv::rgb_at(window, 630, 470), 0x0000ff);
  int greys = 0;
  for (int x = 200; x < 400; ++x) {
    const int c = testenv::rgb_at(window, x, 300) & 0xff;
    greys += c > 20 && c < 235;
  }
  EXPECT_GT(greys, 50) << "blended, not picked pixel by pixel";
}

// A full-screen or maximised window filled by the smooth enlargement, with
// the game's own artwork: painted wood, pegs and lettering.
class PresentFilled : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_game(); }
  void TearDown() override {
    screen = saved;
    set_window_scale(testenv::display().view, 1);
    forget_shown_frame(testenv::display());
    for (BITMAP *b : {window, frame})
      if (b) destroy_bitmap(b);
  }
  // A window of w x h filled, showing the menu with pegs set on it.
  void show_artwork(int w, int h) {
    window = create_bitmap(w, h);
    clear_to_color(window, makecol(200, 100, 50));
    screen = window;
    set_window_area(testenv::display().view, w, h);
    frame = create_bitmap(FRAME_W, FRAME_H);
    blit(item(ITEM_MENU_BG), frame, 0, 0, 0, 0, FRAME_W, FRAME_H);
    for (int i = 0; i < 6; ++i) draw_sprite(frame, assets().sprites.peg, 470 + 47 * (i % 3), 380 + 45 * (i / 3));
    present(testenv::display(), frame);
  }
  static int channel(int rgb, int k) { return (rgb >> (8 * k)) & 0xff; }
  // The picture's likeness to what an ideal enlargement would show: each
  // window pixel the average of 8 x 8 points spread over it, each point the
  // colour of the picture pixel it falls on. Peak signal to noise, in dB.
  double likeness_db(BITMAP *shown_in) const {
    const View v = window_view(testenv::display().view);
    double squared = 0;
    long samples = 0;
    constexpr int N = 8;
    for (int wy = v.y; wy < v.y + v.h; wy += 3)
      for (int wx = v.x; wx < v.x + v.w; wx += 3) {
        int sum[3] = {0, 0, 0};
        for (int sy = 0; sy < N; ++sy)
          for (int sx = 0; sx < N; ++sx) {
            const int fx = static_cast<int>(((wx - v.x) + (sx + 0.5) / N) * FRAME_W / v.w);
            const int fy = static_cast<int>(((wy - v.y) + (sy + 0.5) / N) * FRAME_H / v.h);
            const int c = testenv::rgb_at(frame, std::min(fx, FRAME_W - 1), std::min(fy, FRAME_H - 1));
            for (int k = 0; k < 3; ++k) sum[k] += channel(c, k);
          }
        const int got = testenv::rgb_at(shown_in, wx, wy);
        for (int k = 0; k < 3; ++k) {
          const double d = channel(got, k) - sum[k] / double(N * N);
          squared += d * d;
        }
        samples += 3;
      }
    return 10 * std::log10(255.0 * 255.0 / std::max(squared / samples, 1e-9));
  }
  BITMAP *saved = screen, *window = nullptr, *frame = nullptr;
};

TEST_F(PresentFilled, TheArtworkFillsTheScreenSmoothlyLikeAnIdealEnlargement) {
  for (const std::pair<int, int> &size : {std::pair<int, int>{1920, 1080}, {1366, 768}, {3840, 2160}}) {
    show_artwork(size.first, size.second);
    const View v = window_view(testenv::display().view);
    const std::string where = std::to_string(size.first) + "x" + std::to_string(size.second);
    ASSERT_EQ(v.scale, 0) << where;
    ASSERT_EQ(v.h, size.second) << where;
    const double smooth = likeness_db(window);
    // The same picture in blocks of uneven size (the library's nearest-pixel
    // stretch) is a worse likeness: the smooth one is not merely close.
    BITMAP *blocky = create_bitmap(size.first, size.second);
    stretch_blit(frame, blocky, 0, 0, FRAME_W, FRAME_H, v.x, v.y, v.w, v.h);
    const double nearest = likeness_db(blocky);
    destroy_bitmap(blocky);
    EXPECT_GT(smooth, 30.0) << where;
    EXPECT_GT(smooth, nearest + 3.0) << where << ": nearest " << nearest;
    // No ringing and no colour fringes: every window pixel lies, colour by
    // colour, within the picture pixels it is made from.
    int overshoot = 0;
    for (int wy = v.y; wy < v.y + v.h; wy += 2)
      for (int wx = v.x; wx < v.x + v.w; wx += 2) {
        const int fx0 = (wx - v.x) * FRAME_W / v.w, fx1 = std::min(FRAME_W - 1, ((wx - v.x + 1) * FRAME_W - 1) / v.w);
        const int fy0 = (wy - v.y) * FRAME_H / v.h, fy1 = std::min(FRAME_H - 1, ((wy - v.y + 1) * FRAME_H - 1) / v.h);
        const int got = testenv::rgb_at(window, wx, wy);
        for (int k = 0; k < 3; ++k) {
          int lo = 255, hi = 0;
          for (int fy = fy0; fy <= fy1; ++fy)
            for (int fx = fx0; fx <= fx1; ++fx) {
              const int c = channel(testenv::rgb_at(frame, fx, fy), k);
              lo = std::min(lo, c), hi = std::max(hi, c);
            }
          overshoot += channel(got, k) < lo || channel(got, k) > hi;
        }
      }
    EXPECT_EQ(overshoot, 0) << where;
    // The margin left and right is the dark tone, the picture reaches the
    // screen's top and bottom.
    EXPECT_EQ(testenv::rgb_at(window, v.x - 1, v.y), testenv::rgb_at(window, 0, size.second - 1)) << where;
    EXPECT_EQ(testenv::rgb_at(window, v.x, 0), testenv::rgb_at(frame, 0, 0)) << where;
    EXPECT_EQ(testenv::rgb_at(window, v.x + v.w - 1, size.second - 1), testenv::rgb_at(frame, FRAME_W - 1, FRAME_H - 1))
        << where;
    TearDown();
    window = frame = nullptr;
  }
}

// A small change is resampled with the filter's reach around it and sent
// alone, and the window ends up exactly as if the whole frame had been sent.
TEST_F(PresentFilled, AChangeIsSentSmallAndLeavesTheWindowAsAWholeFrameWould) {
  for (const std::pair<int, int> &size :
       {std::pair<int, int>{1920, 1080}, {1366, 768}, {1599, 1199}, {640, 480}, {2560, 1440}}) {
    show_artwork(size.first, size.second);
    const std::string where = std::to_string(size.first) + "x" + std::to_string(size.second);
    // A cursor-like patch, a line on a tile's edge and the last pixel.
    rectfill(frame, 401, 297, 417, 321, makecol(250, 240, 10));
    vline(frame, 32, 100, 180, makecol(0, 0, 255));
    putpixel(frame, 799, 599, makecol(0, 255, 0));
    present(testenv::display(), frame);
    long area = 0;
    for (const FrameRect &r : last_sent(testenv::display())) area += static_cast<long>(r.w) * r.h;
    EXPECT_LE(area, 3L * 32 * 32 + 2 * 32 * 88 + 32 * 8) << where;
    BITMAP *whole = create_bitmap(size.first, size.second);
    clear_to_color(whole, makecol(0, 0, 0));
    screen = whole;  // a new screen: the frame is sent whole
    present(testenv::display(), frame);
    EXPECT_EQ(testenv::diff_pixels(window, whole, 0, 0, size.first - 1, size.second - 1), 0) << where;
    screen = window;
    destroy_bitmap(whole);
    TearDown();
    window = frame = nullptr;
  }
}

// The rows are written straight into a 32-bit screen's own lines; where
// the screen clips them they are made in a band and blitted instead. Both
// show the same pixels, and nothing is written outside the clipping.
TEST_F(PresentFilled, RowsMadeInABandShowWhatTheScreensOwnLinesShow) {
  for (const std::pair<int, int> &size : {std::pair<int, int>{1920, 1080}, {1366, 768}, {640, 480}}) {
    show_artwork(size.first, size.second);
    const std::string where = std::to_string(size.first) + "x" + std::to_string(size.second);
    const View v = window_view(testenv::display().view);
    BITMAP *clipped = create_bitmap(size.first, size.second);
    clear_to_color(clipped, makecol(1, 2, 3));
    set_clip_rect(clipped, v.x + 1, v.y + 1, v.x + v.w - 2, v.y + v.h - 2);
    screen = clipped;  // a new screen: the frame is sent whole
    present(testenv::display(), frame);
    EXPECT_EQ(testenv::diff_pixels(window, clipped, v.x + 1, v.y + 1, v.x + v.w - 2, v.y + v.h - 2), 0) << where;
    EXPECT_EQ(testenv::rgb_at(clipped, v.x, v.y), 0x010203) << where;
    EXPECT_EQ(testenv::rgb_at(clipped, v.x + v.w - 1, v.y + v.h - 1), 0x010203) << where;
    screen = window;
    destroy_bitmap(clipped);
    TearDown();
    window = frame = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, Present, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &i) { return "x" + std::to_string(i.param); });

}  // namespace
