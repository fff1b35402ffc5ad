// Showing a frame: the sprite copy at scale 1 and its nearest-neighbour
// enlargement at 2 and 3, sent only where something changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/present.h"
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
  present(frame);
  EXPECT_EQ(wrong_blocks(before), 0);
  EXPECT_EQ(testenv::rgb_at(window, 100 * s, 100 * s), 0x010203);
  EXPECT_EQ(testenv::rgb_at(window, window->w - 1, window->h - 1), 0x010203);

  // The next frame: new pixels everywhere, and the mask over other places,
  // which keep the previous frame's pixels.
  blit(window, before, 0, 0, 0, 0, window->w, window->h);
  paint(frame, 5);
  rectfill(frame, 0, 0, 10, 10, makecol(255, 0, 255));
  rectfill(frame, 300, 200, 301, 590, makecol(255, 0, 255));
  present(frame);
  EXPECT_EQ(wrong_blocks(before), 0);
  EXPECT_EQ(testenv::rgb_at(window, 300 * s + s - 1, 200 * s), testenv::rgb_at(before, 300 * s, 200 * s));
  destroy_bitmap(before);
}

TEST_P(Present, OnlyWhatChangedIsSent) {
  present(frame);
  EXPECT_EQ(area(last_sent()), long{FRAME_W} * FRAME_H) << "the first frame is sent whole";

  // The same frame again sends nothing; a frame whose only difference is
  // the mask colour (which draws nothing) neither.
  present(frame);
  EXPECT_TRUE(last_sent().empty());
  putpixel(frame, 400, 300, makecol(255, 0, 255));
  present(frame);
  EXPECT_TRUE(last_sent().empty());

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
  present(frame);
  const std::vector<FrameRect> rects = last_sent();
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
  present(frame);
  clear_to_color(window, makecol(9, 9, 9));
  forget_shown_frame();
  present(frame);
  EXPECT_EQ(area(last_sent()), long{FRAME_W} * FRAME_H);
  EXPECT_EQ(wrong_blocks(), 0);
  // Another screen (a new window) is known to be new without being told.
  BITMAP *other = create_bitmap(window->w, window->h);
  clear_to_color(other, makecol(0, 0, 0));
  screen = other;
  present(frame);
  EXPECT_EQ(area(last_sent()), long{FRAME_W} * FRAME_H);
  screen = window;
  destroy_bitmap(other);
}

TEST_P(Present, FramesOfAnotherDepthAreShownToo) {
  BITMAP *frame16 = create_bitmap_ex(16, FRAME_W, FRAME_H);
  clear_to_color(frame16, makecol_depth(16, 255, 255, 255));
  rectfill(frame16, 10, 10, 20, 20, makecol_depth(16, 255, 0, 255));
  clear_to_color(window, makecol(40, 40, 40));
  present(frame16);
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
    set_window_scale(1);
    forget_shown_frame();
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
    set_window_area(w, h);
    frame = create_bitmap(FRAME_W, FRAME_H);
    for (int y = 0; y < FRAME_H; ++y)
      for (int x = 0; x < FRAME_W; ++x) putpixel(frame, x, y, makecol(x & 0xff, y & 0xff, (x / 8) & 0xff));
  }
  BITMAP *saved = screen, *window = nullptr, *frame = nullptr;
};

TEST_F(PresentInWindow, ThePictureCentredAtItsWholeScaleTheMarginDark) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1920, 1080}, Case{3840, 2160}, Case{1700, 1300}}) {
    open(c.w, c.h);
    present(frame);
    const View v = window_view();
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
    present(frame);
    EXPECT_LE(area(last_sent()), 2 * 32 * 24);
    EXPECT_EQ(testenv::rgb_at(window, v.x + 405 * v.scale, v.y + 310 * v.scale), 0xffffff);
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
  present(frame);
  EXPECT_EQ(testenv::rgb_at(window, 10, 10), 0xff0000);
  EXPECT_EQ(testenv::rgb_at(window, 630, 470), 0x0000ff);
  int greys = 0;
  for (int x = 200; x < 400; ++x) {
    const int c = testenv::rgb_at(window, x, 300) & 0xff;
    greys += c > 20 && c < 235;
  }
  EXPECT_GT(greys, 50) << "blended, not picked pixel by pixel";
}

INSTANTIATE_TEST_SUITE_P(Scales, Present, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int> &i) { return "x" + std::to_string(i.param); });

}  // namespace
