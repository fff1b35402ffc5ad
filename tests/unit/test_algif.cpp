// The GIF loader against small pictures written here with giflib's encoder.
#include "kits/algif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_env.h"

namespace {

struct Rgb {
  int r, g, b;
  int packed() const { return (r << 16) | (g << 8) | b; }
};

// One GIF to write: a logical screen with an optional global colour table and
// one or more images, each with an optional local table and transparent index.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<Rgb> local;         // empty: none
  int transparent = -1;           // -1: no graphics control block
  std::vector<int> pixels;        // width * height indexes, in display order
};
struct GifSpec {
  int width = 0, height = 0, background = 0;
  bool gif89 = true;
  bool comment = false;          // a comment extension before the first image
  std::vector<Rgb> global;       // empty: none
  std::vector<Frame> frames;
};

ColorMapObject *make_map(const std::vector<Rgb> &colours) {
  if (colours.empty()) return nullptr;
  std::vector<GifColorType> c;
  for (const Rgb &x : colours)
    c.push_back({static_cast<GifByteType>(x.r), static_cast<GifByteType>(x.g), static_cast<GifByteType>(x.b)});
  return GifMakeMapObject(static_cast<int>(c.size()), c.data());  // size must be a power of two
}

void write_gif(const std::string &path, const GifSpec &shape) {
  int err = 0;
  GifFileType *gif = EGifOpenFileName(path.c_str(), false, &err);
  ASSERT_NE(gif, nullptr);
  EGifSetGifVersion(gif, shape.gif89);
  ColorMapObject *global = make_map(shape.global);
  ASSERT_EQ(EGifPutScreenDesc(gif, shape.width, shape.height, 8, shape.background, global), GIF_OK);
  GifFreeMapObject(global);
  if (shape.comment) {
    ASSERT_EQ(EGifPutComment(gif, "made by the Hoplar tests"), GIF_OK);
  }
  for (const Frame &f : shape.frames) {
    if (f.transparent >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
      gcb.TransparentColor = f.transparent;
      GifByteType ext[4];
      const size_t len = EGifGCBToExtension(&gcb, ext);
      ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext), GIF_OK);
    }
    ColorMapObject *local = make_map(f.local);
    ASSERT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), GIF_OK);
    GifFreeMapObject(local);
    // An interlaced image is stored in four passes: every 8th row from 0, every
    // 8th from 4, every 4th from 2, every 2nd from 1.
    std::vector<int> order;
    if (f.interlace) {
      for (int r = 0; r < f.height; r += 8) order.push_back(r);
      for (int r = 4; r < f.height; r += 8) order.push_back(r);
      for (int r = 2; r < f.height; r += 4) order.push_back(r);
      for (int r = 1; r < f.height; r += 2) order.push_back(r);
    } else {
      for (int r = 0; r < f.height; ++r) order.push_back(r);
    }
    for (int r : order) {
      std::vector<GifPixelType> line(f.width);
      for (int c = 0; c < f.width; ++c) line[c] = static_cast<GifPixelType>(f.pixels[r * f.width + c]);
      ASSERT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
    }
  }
  ASSERT_EQ(EGifCloseFile(gif, &err), GIF_OK);
}

std::string read_all(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::vector<Rgb> kFour = {{10, 20, 30}, {200, 100, 50}, {0, 128, 0}, {255, 255, 255}};

class GifLoader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testenv::start_allegro(); }
  void TearDown() override {
    for (BITMAP *b : loaded) destroy_bitmap(b);
  }
  std::string file(const std::string &name) const { return dir + "/" + name; }
  BITMAP *load(const std::string &path, RGB *pal = nullptr) {
    BITMAP *b = load_gif(path.c_str(), pal);
    if (b) loaded.push_back(b);
    return b;
  }
  std::vector<int> rows_of(BITMAP *bmp) {
    std::vector<int> all;
    for (int yy = 0; yy < bmp->h; ++yy)
      for (int xx = 0; xx < bmp->w; ++xx) all.push_back(testenv::rgb_at(bmp, xx, yy));
    return all;
  }

  const testenv::TempFolder tmp_{"algif"};
  const std::string dir = tmp_.path();
  std::vector<BITMAP *> loaded;
};

// Expected picture: the screen in `outside`, the frame's pixels at its place.
std::vector<int> expected_picture(const GifSpec &shape, const std::vector<Rgb> &colours, int outside) {
  const Frame &f = shape.frames[0];
  std::vector<int> want(shape.width * shape.height, outside);
  for (int r = 0; r < f.height; ++r)
    for (int c = 0; c < f.width; ++c) {
      const int i = f.pixels[r * f.width + c];
      want[(f.top + r) * shape.width + f.left + c] = i == f.transparent ? 0xff00ff : colours[i].packed();
    }
  return want;
}

TEST_F(GifLoader, PlacesTheFirstImageOnItsScreenWithTransparencyAsMagenta) {
  // A 3x2 image at (2, 1) on a 6x4 screen; the background index is 2 (green).
  Frame first;
  first.left = 2, first.top = 1, first.width = 3, first.height = 2;
  first.pixels = {0, 1, 3, 3, 1, 0};
  Frame second = first;  // a later frame of an animation must not show
  second.left = second.top = 0;
  second.pixels = {3, 3, 3, 3, 3, 3};

  struct Case {
    const char *name;
    int transparent;
    bool comment;
    int outside;
  } cases[] = {
      {"opaque", -1, false, 0x008000},           // outside the image: the background colour
      {"transparent", 1, true, 0xff00ff},        // outside the image: the mask colour
      {"transparent index 0", 0, false, 0xff00ff},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GifSpec shape;
    shape.width = 6, shape.height = 4, shape.background = 2, shape.global = kFour, shape.comment = c.comment;
    first.transparent = c.transparent;
    shape.frames = {first, second};
    const std::string path = file(std::string(c.name) + ".gif");
    write_gif(path, shape);
    BITMAP *bmp = load(path);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bitmap_color_depth(bmp), 32);
    ASSERT_EQ(bmp->w, 6);
    ASSERT_EQ(bmp->h, 4);
    EXPECT_EQ(rows_of(bmp), expected_picture(shape, kFour, c.outside));
  }
}

TEST_F(GifLoader, InterlacedRowsComeBackInOrder) {
  // One colour per row, so any row out of place shows; 11 rows end inside every pass.
  std::vector<Rgb> colours;
  for (int i = 0; i < 16; ++i) colours.push_back({i * 16, 255 - i * 16, i * 7});
  for (int height : {1, 5, 11, 16}) {
    SCOPED_TRACE(height);
    GifSpec shape;
    shape.width = 3, shape.height = height, shape.global = colours;
    Frame f;
    f.width = 3, f.height = height, f.interlace = true;
    for (int r = 0; r < height; ++r) f.pixels.insert(f.pixels.end(), {r, r, r});
    shape.frames = {f};
    const std::string path = file("interlaced" + std::to_string(height) + ".gif");
    write_gif(path, shape);
    BITMAP *bmp = load(path);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(rows_of(bmp), expected_picture(shape, colours, 0));
  }
}

TEST_F(GifLoader, LocalColourTableOverridesTheGlobalOneAndFillsThePalette) {
  GifSpec shape;
  shape.width = 2, shape.height = 2;
  shape.global = {{255, 0, 0}, {255, 0, 0}};
  Frame f;
  f.width = 2, f.height = 2, f.local = kFour, f.pixels = {0, 1, 2, 3};
  shape.frames = {f};
  const std::string path = file("local.gif");
  write_gif(path, shape);
  RGB pal[PAL_SIZE];
  BITMAP *bmp = load(path, pal);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(rows_of(bmp), expected_picture(shape, kFour, 0));
  EXPECT_EQ(pal[1].r, 200 >> 2);
  EXPECT_EQ(pal[1].g, 100 >> 2);
  EXPECT_EQ(pal[1].b, 50 >> 2);
}

TEST_F(GifLoader, ReadsGif87aFiles) {
  GifSpec shape;
  shape.gif89 = false;
  shape.width = 4, shape.height = 1, shape.global = kFour;
  Frame f;
  f.width = 4, f.height = 1, f.pixels = {3, 2, 1, 0};
  shape.frames = {f};
  const std::string path = file("old.gif");
  write_gif(path, shape);
  ASSERT_EQ(read_all(path).substr(0, 6), "GIF87a");
  BITMAP *bmp = load(path);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(rows_of(bmp), expected_picture(shape, kFour, 0));
}

TEST_F(GifLoader, PictureTakesTheCurrentColourDepth) {
  GifSpec shape;
  shape.width = 2, shape.height = 1, shape.global = kFour;
  Frame f;
  f.width = 2, f.height = 1, f.transparent = 0, f.pixels = {0, 3};
  shape.frames = {f};
  const std::string path = file("depth.gif");
  write_gif(path, shape);
  for (int depth : {16, 24}) {
    SCOPED_TRACE(depth);
    set_color_depth(depth);
    BITMAP *bmp = load(path);
    set_color_depth(32);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bitmap_color_depth(bmp), depth);
    EXPECT_EQ(getpixel(bmp, 0, 0), bitmap_mask_color(bmp));
    EXPECT_EQ(getpixel(bmp, 1, 0), makecol_depth(depth, 255, 255, 255));
  }
}

TEST_F(GifLoader, UnreadableFilesGiveNull) {
  // A noisy 64x64 picture, so that half the file ends inside the image data.
  GifSpec shape;
  shape.width = 64, shape.height = 64, shape.global = kFour;
  Frame f;
  f.width = 64, f.height = 64;
  unsigned seed = 12345;
  for (int i = 0; i < 64 * 64; ++i) f.pixels.push_back((seed = seed * 1103515245u + 12345u) >> 30);
  shape.frames = {f};
  const std::string good = file("good.gif");
  write_gif(good, shape);
  ASSERT_NE(load(good), nullptr);
  const std::string bytes = read_all(good);

  GifSpec no_image;
  no_image.width = 4, no_image.height = 4, no_image.global = kFour;

  GifSpec huge;  // a screen too large to allocate for, around a one-pixel image
  huge.width = 9000, huge.height = 9000, huge.global = kFour;
  Frame dot;
  dot.width = dot.height = 1, dot.pixels = {1};
  huge.frames = {dot};

  const std::string half = file("half.gif"), giant = file("giant.gif"), tail = file("tail.gif"), text = file("text.gif"),
                    empty = file("empty.gif"), header = file("header.gif"), bare = file("bare.gif");
  write_all(half, bytes.substr(0, bytes.size() / 2));
  write_all(tail, bytes.substr(0, bytes.size() - 3));  // cut inside the last data block
  write_all(text, "GIF? no, a text file in disguise\n");
  write_all(empty, "");
  write_all(header, bytes.substr(0, 13));  // screen descriptor and nothing more
  write_gif(bare, no_image);               // a complete file without any image
  write_gif(giant, huge);
  for (const std::string &path : {half, tail, text, empty, header, bare, giant, dir + "/missing.gif", dir}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(load(path), nullptr);
  }
  EXPECT_EQ(load_gif(nullptr, nullptr), nullptr);
}

}  // namespace
