// Looks at the X screen for pictures of the game, and reads screenshots of
// it, without starting Python or ImageMagick for each look: the checks of
// the real game look thousands of times a test.
//
// On the live screen (only the boxes the pictures cover are read):
//   screen_check match PICTURE X Y [MIN]   exit 0 when PICTURE is shown with its
//                                          top-left corner at (X, Y): at least MIN
//                                          (0.97) of its opaque pixels equal;
//                                          prints same/total = ratio
//   screen_check screen PIC X Y [PIC X Y ...]
//                                          exit 0 when every PIC is shown at its
//                                          place; !PIC must not be; PIC|PIC is
//                                          shown when either is; PIC@0.9 needs 90 %
//   screen_check misses PIC X Y [PIC X Y ...]
//                                          as screen, and prints the number (from
//                                          1) of each PIC not as wanted, one a line
//   screen_check save SHOT [PNG]           the whole screen into SHOT (a binary
//                                          PPM), and into PNG too when given
// On a screenshot that save wrote:
//   screen_check rgb SHOT X Y              prints the pixel as RRGGBB
//   screen_check count SHOT X0 Y0 X1 Y1 RRGGBB [TOL [X0 Y0 X1 Y1 ...]]
//                                          prints how many pixels of the box (its
//                                          corners included) are within TOL (0) of
//                                          the colour in each channel; a line a box
//   screen_check diff SHOT_A SHOT_B X0 Y0 X1 Y1
//                                          prints how many pixels of the box differ
//   screen_check blocks SHOT S W H         prints how many S x S blocks of the
//                                          top-left W x H blocks are not one colour
//   screen_check stretched SHOT FX FY FW FH PIC X Y [PIC X Y ...]
//                                          the game's 800x600 picture stretched over
//                                          the screen box (FX, FY) FW x FH: for each
//                                          PIC at (X, Y) of the picture, prints the
//                                          share of its opaque pixels that the
//                                          screen shows at their middles within 48
//                                          in each channel (a smooth enlargement
//                                          blends a pixel with its neighbours)
// And:
//   screen_check pixels PICTURE            prints each pixel as X Y RRGGBB
//
// Pixels that are transparent (alpha below 128, or the magenta 255,0,255 the
// game's pictures mark it with) are not counted. PIXELS_SCALE=S reads the
// screen as a window that shows its picture S times enlarged (one pixel of
// each S x S block), PIXELS_ORIGIN=X,Y from (X, Y) on: so do the looks at the
// live screen and rgb, count and diff (blocks and stretched read the screen
// as it is). The pictures are read through ImageMagick once and kept in
// PIXELS_CACHE. Every box of one look is read while the server is held, and
// so is the whole screen of a screenshot: one moment of the screen.
// Exit status 2: the display, a screenshot or a picture could not be read or
// written, or a pixel asked for is off the screenshot.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

[[noreturn]] void give_up(const std::string &why) {
  fprintf(stderr, "screen_check: %s\n", why.c_str());
  exit(2);
}

// A whole number given on the command line, in BASE.
long number(const char *text, int base = 10) {
  char *end = nullptr;
  errno = 0;
  long value = strtol(text, &end, base);
  if (errno || end == text || *end) give_up(std::string("not a number: ") + text);
  return value;
}
int integer(const char *text) { return static_cast<int>(number(text)); }

// The standard output of a program started without a shell.
bool output_of(const std::vector<std::string> &args, std::string &out) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::vector<char *> argv;
  for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (started != 0) {
    close(pipe_ends[0]);
    return false;
  }
  char chunk[65536];
  ssize_t n;
  while ((n = read(pipe_ends[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes a file through FILL(FILE *) into PATH.part.PID, then renames it to
// PATH: a reader never sees half a file.
template <typename Fill>
void write_whole(const std::string &path, Fill fill) {
  std::string part = path + ".part." + std::to_string(getpid());
  FILE *f = fopen(part.c_str(), "wb");
  if (!f) give_up("cannot write " + path + ": " + strerror(errno));
  bool ok = fill(f);
  ok = fclose(f) == 0 && ok;
  if (!ok || rename(part.c_str(), path.c_str()) != 0) {
    unlink(part.c_str());
    give_up("cannot write " + path);
  }
}

// A picture file as RGBA: from the cache when an earlier call kept it there
// (little-endian width and height, then the pixels), otherwise through
// ImageMagick (its first frame), then kept.
Picture load_picture(const std::string &path) {
  Picture p;
  std::string key;
  if (const char *cache = getenv("PIXELS_CACHE"); cache && *cache) {
    std::string flat = path;
    std::replace(flat.begin(), flat.end(), '/', '_');
    key = std::string(cache) + "/" + flat;
    if (FILE *f = fopen(key.c_str(), "rb")) {
      uint32_t size[2];
      bool ok = fread(size, 4, 2, f) == 2;
      if (ok) {
        p.width = static_cast<int>(size[0]);
        p.height = static_cast<int>(size[1]);
        p.rgba.resize(4u * size[0] * size[1]);
        ok = fread(p.rgba.data(), 1, p.rgba.size(), f) == p.rgba.size();
      }
      fclose(f);
      if (ok) return p;
    }
  }
  std::string size_text, raw;
  if (!output_of({"identify", "-format", "%w %h\n", path + "[0]"}, size_text) ||
      sscanf(size_text.c_str(), "%d %d", &p.width, &p.height) != 2)
    give_up("cannot read the size of " + path);
  if (!output_of({"convert", path + "[0]", "-depth", "8", "rgba:-"}, raw) ||
      raw.size() != 4u * p.width * p.height)
    give_up("cannot read the pixels of " + path);
  p.rgba.assign(raw.begin(), raw.end());
  if (!key.empty()) {
    std::string part = key + ".part." + std::to_string(getpid());
    if (FILE *f = fopen(part.c_str(), "wb")) {
      uint32_t size[2] = {static_cast<uint32_t>(p.width), static_cast<uint32_t>(p.height)};
      bool ok = fwrite(size, 4, 2, f) == 2 && fwrite(p.rgba.data(), 1, p.rgba.size(), f) == p.rgba.size();
      ok = fclose(f) == 0 && ok;
      if (ok) rename(part.c_str(), key.c_str());
      else unlink(part.c_str());
    }
  }
  return p;
}

bool transparent(const uint8_t *rgba) {
  return rgba[3] < 128 || (rgba[0] == 255 && rgba[1] == 0 && rgba[2] == 255);
}

// How the screen is read as the game's picture: one pixel of each scale x
// scale block, from the screen's point (x, y) on.
struct Placement {
  int scale = 1, x = 0, y = 0;
};
Placement placement_from_environment() {
  Placement p;
  const char *scale = getenv("PIXELS_SCALE");
  p.scale = std::max(1, scale && *scale ? atoi(scale) : 1);
  if (const char *origin = getenv("PIXELS_ORIGIN"); origin && *origin) sscanf(origin, "%d,%d", &p.x, &p.y);
  return p;
}

// The screen as the pictures' pixels, read in boxes from the server.
class LiveScreen {
 public:
  explicit LiveScreen(Placement placement) : scale_(placement.scale) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) give_up("cannot open the display");
    root_ = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, root_, &attributes);
    origin_x_ = std::clamp(placement.x, 0, attributes.width - 1);
    origin_y_ = std::clamp(placement.y, 0, attributes.height - 1);
    width_ = (attributes.width - origin_x_) / scale_;
    height_ = (attributes.height - origin_y_) / scale_;
    Visual *visual = attributes.visual;
    // A DirectColor visual puts each channel through the colour map.
    direct_colour_ = visual->c_class == DirectColor;
    if (direct_colour_) read_colour_map(visual, attributes.colormap);
  }
  ~LiveScreen() { XCloseDisplay(display_); }

  // The box of the picture pixels [x, x+w) x [y, y+h), clipped to the screen;
  // false when nothing of it is on the screen.
  struct Box {
    int x, y, w, h;
    XImage *image = nullptr;
  };
  bool clip(Box &b) const {
    int x1 = std::min(b.x + b.w, width_), y1 = std::min(b.y + b.h, height_);
    b.x = std::max(b.x, 0);
    b.y = std::max(b.y, 0);
    b.w = x1 - b.x;
    b.h = y1 - b.y;
    return b.w > 0 && b.h > 0;
  }
  // Reads every box while the server is held: one moment of the screen.
  void read(std::vector<Box> &boxes) {
    XGrabServer(display_);
    for (auto &b : boxes) {
      if (!clip(b)) continue;
      b.image = XGetImage(display_, root_, origin_x_ + b.x * scale_, origin_y_ + b.y * scale_,
                          static_cast<unsigned>((b.w - 1) * scale_ + 1),
                          static_cast<unsigned>((b.h - 1) * scale_ + 1), AllPlanes, ZPixmap);
    }
    XUngrabServer(display_);
    XSync(display_, False);
    for (auto &b : boxes)
      if (b.w > 0 && b.h > 0 && !b.image) give_up("cannot read the screen");
  }
  // The colour of picture pixel (x, y) of a box read, as 0xRRGGBB.
  uint32_t colour(const Box &b, int x, int y) const {
    unsigned long p = XGetPixel(b.image, (x - b.x) * scale_, (y - b.y) * scale_);
    uint32_t r = channel(p, b.image->red_mask), g = channel(p, b.image->green_mask),
             bl = channel(p, b.image->blue_mask);
    if (direct_colour_) r = map_[0][r], g = map_[1][g], bl = map_[2][bl];
    return r << 16 | g << 8 | bl;
  }
  // All of the screen as R, G, B bytes (a LiveScreen placed at (0, 0) with
  // scale 1), read while the server is held: one moment of the screen. It
  // is read in bands of 64 KiB, whose memory is used again from band to
  // band (half the page faults of one image).
  std::vector<uint8_t> whole() {
    if (scale_ != 1 || origin_x_ || origin_y_) give_up("a screenshot is of the whole screen");
    std::vector<uint8_t> rgb(3u * static_cast<size_t>(width_) * static_cast<size_t>(height_));
    int band_rows = std::max(1, 65536 / (4 * width_));
    bool read_all = true;
    XGrabServer(display_);
    for (int y = 0; y < height_; y += band_rows) {
      int rows = std::min(band_rows, height_ - y);
      XImage *band = XGetImage(display_, root_, 0, y, static_cast<unsigned>(width_), static_cast<unsigned>(rows),
                               AllPlanes, ZPixmap);
      if (!band) {
        read_all = false;
        break;
      }
      for (int r = 0; r < rows; r++) row(band, r, &rgb[3u * static_cast<size_t>(width_) * static_cast<size_t>(y + r)]);
      XDestroyImage(band);
    }
    XUngrabServer(display_);
    XSync(display_, False);
    if (!read_all) give_up("cannot read the screen");
    return rgb;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // Row y of an image as wide as the screen, as R, G, B bytes.
  void row(XImage *image, int y, uint8_t *out) const {
    // Pixels of 32 bits whose channels are a byte each (a screen of depth
    // 24 has them): their bytes taken as they are.
    unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    bool bytes = image->bits_per_pixel == 32 && !direct_colour_ && image->byte_order == LSBFirst;
    int shifts[3] = {};
    for (int c = 0; c < 3 && bytes; c++) {
      shifts[c] = masks[c] ? __builtin_ctzl(masks[c]) : 0;
      bytes = masks[c] >> shifts[c] == 255 && shifts[c] % 8 == 0;
    }
    if (bytes) {
      const auto *in = reinterpret_cast<const uint8_t *>(image->data) + static_cast<ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = 0; x < width_; x++, in += 4, out += 3) {
        out[0] = in[shifts[0] / 8];
        out[1] = in[shifts[1] / 8];
        out[2] = in[shifts[2] / 8];
      }
      return;
    }
    Box box{0, 0, width_, height_, image};
    for (int x = 0; x < width_; x++, out += 3) {
      uint32_t c = colour(box, x, y);
      out[0] = static_cast<uint8_t>(c >> 16);
      out[1] = static_cast<uint8_t>(c >> 8);
      out[2] = static_cast<uint8_t>(c);
    }
  }
  static uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
    return static_cast<uint32_t>(top == 255 ? value : value * 255 / top);
  }
  void read_colour_map(Visual *visual, Colormap map) {
    std::vector<XColor> colours(256);
    for (unsigned long i = 0; i < 256; i++) {
      colours[i].pixel = (i << __builtin_ctzl(visual->red_mask)) | (i << __builtin_ctzl(visual->green_mask)) |
                         (i << __builtin_ctzl(visual->blue_mask));
    }
    XQueryColors(display_, map, colours.data(), 256);
    for (int i = 0; i < 256; i++) {
      map_[0][i] = colours[i].red >> 8;
      map_[1][i] = colours[i].green >> 8;
      map_[2][i] = colours[i].blue >> 8;
    }
  }

  Display *display_ = nullptr;
  Window root_ = 0;
  int scale_ = 1, origin_x_ = 0, origin_y_ = 0, width_ = 0, height_ = 0;
  bool direct_colour_ = false;
  uint8_t map_[3][256] = {};
};

// A screenshot file: a binary PPM (image viewers read it too).
void write_shot(int width, int height, const std::vector<uint8_t> &rgb, const std::string &path) {
  write_whole(path, [&](FILE *f) {
    return fprintf(f, "P6\n%d %d\n255\n", width, height) > 0 && fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  });
}

// The screenshot as a PNG for people to look at, packed lightly: level 1,
// each row by the one above it, which an enlarged picture repeats (within a
// twentieth of the bytes of libpng's filter chosen row by row, in half its
// time).
void write_png(int width, int height, const std::vector<uint8_t> &rgb, const std::string &path) {
  write_whole(path, [&](FILE *f) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
      png_destroy_write_struct(&png, nullptr);
      return false;
    }
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) png_write_row(png, &rgb[3u * static_cast<size_t>(width) * static_cast<size_t>(y)]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
  });
}

// A screenshot that save wrote, mapped into memory: a look at a few pixels
// reads only the pages they are on.
class Shot {
 public:
  explicit Shot(const std::string &path) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) give_up("cannot read " + path + ": " + strerror(errno));
    struct stat status;
    bool ok = fstat(fd, &status) == 0 && status.st_size > 0;
    if (ok) {
      size_ = static_cast<size_t>(status.st_size);
      void *mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
      ok = mapped != MAP_FAILED;
      if (ok) map_ = static_cast<const uint8_t *>(mapped);
    }
    close(fd);
    // The header: "P6\nW H\n255\n" (the pixels may start with bytes that
    // scanf would take for white space).
    char header[32] = {};
    if (ok) memcpy(header, map_, std::min(size_, sizeof header - 1));
    int header_size = 0;
    ok = ok && sscanf(header, "P6\n%d %d\n255%n", &width_, &height_, &header_size) == 2 && header_size > 0 &&
         header[header_size++] == '\n' && width_ > 0 && height_ > 0 &&
         size_ == static_cast<size_t>(header_size) + 3u * static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (!ok) give_up(path + " is not a screenshot");
    rgb_ = map_ + header_size;
  }
  ~Shot() {
    if (map_) munmap(const_cast<uint8_t *>(map_), size_);
  }
  Shot(const Shot &) = delete;
  Shot &operator=(const Shot &) = delete;
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel (x, y) as R, G, B.
  const uint8_t *at(int x, int y) const {
    return rgb_ + 3 * (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x));
  }

 private:
  const uint8_t *map_ = nullptr, *rgb_ = nullptr;
  size_t size_ = 0;
  int width_ = 0, height_ = 0;
};

// A screenshot read as the game's picture: PLACEMENT's origin clamped to the
// screen, one pixel of each scale x scale block from there on.
class ShotView {
 public:
  ShotView(const Shot &shot, Placement placement) : shot_(shot), scale_(placement.scale) {
    origin_x_ = std::clamp(placement.x, 0, shot.width() - 1);
    origin_y_ = std::clamp(placement.y, 0, shot.height() - 1);
    width_ = (shot.width() - origin_x_) / scale_;
    height_ = (shot.height() - origin_y_) / scale_;
  }
  // Picture pixel (x, y) as R, G, B.
  const uint8_t *at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
      give_up("the pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the screenshot (" +
              std::to_string(width_) + "x" + std::to_string(height_) + ")");
    return shot_.at(origin_x_ + x * scale_, origin_y_ + y * scale_);
  }

 private:
  const Shot &shot_;
  int scale_, origin_x_ = 0, origin_y_ = 0, width_ = 0, height_ = 0;
};

bool same_colour(const uint8_t *a, const uint8_t *b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
bool within(const uint8_t *a, const uint8_t *b, int tolerance) {
  for (int c = 0; c < 3; c++)
    if (abs(a[c] - b[c]) > tolerance) return false;
  return true;
}

// One picture wanted (or not) at a place.
struct Look {
  std::vector<std::pair<std::string, double>> alternatives;  // picture, share needed
  int x, y;
  bool wanted = true;
};

struct Counts {
  long same = 0, total = 0;
};

Counts compare(const LiveScreen &screen, const LiveScreen::Box &box, const Picture &p, int x0, int y0) {
  Counts c;
  if (box.w <= 0 || box.h <= 0) return c;
  for (int y = box.y; y < box.y + box.h; y++) {
    const uint8_t *row = &p.rgba[4u * static_cast<size_t>((y - y0) * p.width)];
    for (int x = box.x; x < box.x + box.w; x++) {
      const uint8_t *q = row + 4 * (x - x0);
      if (transparent(q)) continue;
      c.total++;
      if (screen.colour(box, x, y) == (uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2])) c.same++;
    }
  }
  return c;
}

// PIC X Y triples, as screen takes them: !PIC, PIC|PIC, PIC@MIN.
std::vector<Look> parse_looks(int count, char **args) {
  std::vector<Look> looks;
  for (int i = 0; i + 2 < count; i += 3) {
    Look look;
    std::string what = args[i];
    if (!what.empty() && what[0] == '!') look.wanted = false, what.erase(0, 1);
    size_t start = 0;
    while (start <= what.size()) {
      size_t bar = what.find('|', start);
      std::string alt = what.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      size_t at = alt.rfind('@');
      double share = 0.97;
      if (at != std::string::npos) share = atof(alt.c_str() + at + 1), alt.erase(at);
      look.alternatives.push_back({alt, share});
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    look.x = integer(args[i + 1]);
    look.y = integer(args[i + 2]);
    looks.push_back(look);
  }
  return looks;
}

// The looks at the live screen: match, screen and misses.
int look_at_screen(const std::string &command, const std::vector<Look> &looks) {
  std::map<std::string, Picture> pictures;
  std::vector<LiveScreen::Box> boxes;
  for (const auto &look : looks)
    for (const auto &alt : look.alternatives) {
      auto it = pictures.find(alt.first);
      if (it == pictures.end()) it = pictures.emplace(alt.first, load_picture(alt.first)).first;
      boxes.push_back({look.x, look.y, it->second.width, it->second.height});
    }
  LiveScreen screen(placement_from_environment());
  screen.read(boxes);

  size_t next_box = 0;
  bool all_as_wanted = true;
  for (size_t n = 0; n < looks.size(); n++) {
    const Look &look = looks[n];
    bool shown = false;
    for (const auto &alt : look.alternatives) {
      const LiveScreen::Box &box = boxes[next_box++];
      Counts c = compare(screen, box, pictures[alt.first], look.x, look.y);
      double ratio = c.total ? static_cast<double>(c.same) / static_cast<double>(c.total) : 0.0;
      if (command == "match") printf("%ld/%ld = %.3f\n", c.same, c.total, ratio);
      if (ratio >= alt.second) shown = true;
    }
    if (shown != look.wanted) {
      all_as_wanted = false;
      if (command == "misses") printf("%zu\n", n + 1);
    }
  }
  for (auto &b : boxes)
    if (b.image) XDestroyImage(b.image);
  return all_as_wanted ? 0 : 1;
}

// count: the pixels within TOLERANCE of COLOUR in each box (corners included).
void count_colour(const ShotView &view, const uint8_t *colour, int tolerance, int boxes, char **corners) {
  for (int b = 0; b < boxes; b++, corners += 4) {
    int x0 = integer(corners[0]), y0 = integer(corners[1]), x1 = integer(corners[2]), y1 = integer(corners[3]);
    long n = 0;
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) n += within(view.at(x, y), colour, tolerance);
    printf("%ld\n", n);
  }
}

// blocks: the scale x scale blocks of the first w x h that hold more than one colour.
long uneven_blocks(const ShotView &screen, int scale, int w, int h) {
  long uneven = 0;
  for (int by = 0; by < h; by++)
    for (int bx = 0; bx < w; bx++) {
      const uint8_t *first = screen.at(bx * scale, by * scale);
      bool one_colour = true;
      for (int k = 0; k < scale && one_colour; k++)
        for (int i = 0; i < scale && one_colour; i++) one_colour = same_colour(screen.at(bx * scale + i, by * scale + k), first);
      uneven += !one_colour;
    }
  return uneven;
}

// stretched: the share of PICTURE at (x0, y0) of the game's picture that the
// screen box (fx, fy) fw x fh shows, each pixel sampled at its middle.
double stretched_likeness(const ShotView &screen, int fx, int fy, int fw, int fh, const Picture &p, int x0, int y0) {
  constexpr int kPictureWidth = 800, kPictureHeight = 600, kTolerance = 48;
  long total = 0, close = 0;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      const uint8_t *q = &p.rgba[4u * static_cast<size_t>(y * p.width + x)];
      if (transparent(q)) continue;
      int sx = fx + (2 * (x0 + x) + 1) * fw / (2 * kPictureWidth);
      int sy = fy + (2 * (y0 + y) + 1) * fh / (2 * kPictureHeight);
      total++;
      close += within(screen.at(sx, sy), q, kTolerance);
    }
  return total ? static_cast<double>(close) / static_cast<double>(total) : 0.0;
}

int usage() {
  fprintf(stderr,
          "usage: screen_check match PICTURE X Y [MIN]\n"
          "       screen_check screen|misses PIC X Y [PIC X Y ...]   (!PIC, PIC|PIC, PIC@MIN)\n"
          "       screen_check save SHOT [PNG]\n"
          "       screen_check rgb SHOT X Y\n"
          "       screen_check count SHOT X0 Y0 X1 Y1 RRGGBB [TOL [X0 Y0 X1 Y1 ...]]\n"
          "       screen_check diff SHOT_A SHOT_B X0 Y0 X1 Y1\n"
          "       screen_check blocks SHOT S W H\n"
          "       screen_check stretched SHOT FX FY FW FH PIC X Y [PIC X Y ...]\n"
          "       screen_check pixels PICTURE\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  int rest = argc - 2;  // the arguments after the command
  char **args = argv + 2;

  if (command == "match" && (rest == 3 || rest == 4)) {
    Look look{{{args[0], rest == 4 ? atof(args[3]) : 0.97}}, integer(args[1]), integer(args[2])};
    return look_at_screen(command, {look});
  }
  if ((command == "screen" || command == "misses") && rest >= 3 && rest % 3 == 0)
    return look_at_screen(command, parse_looks(rest, args));
  if (command == "save" && (rest == 1 || rest == 2)) {
    LiveScreen screen{Placement{}};
    std::vector<uint8_t> rgb = screen.whole();
    write_shot(screen.width(), screen.height(), rgb, args[0]);
    if (rest == 2) write_png(screen.width(), screen.height(), rgb, args[1]);
    return 0;
  }
  if (command == "pixels" && rest == 1) {
    Picture p = load_picture(args[0]);
    for (int y = 0; y < p.height; y++)
      for (int x = 0; x < p.width; x++) {
        const uint8_t *q = &p.rgba[4u * static_cast<size_t>(y * p.width + x)];
        printf("%d %d %02x%02x%02x\n", x, y, q[0], q[1], q[2]);
      }
    return 0;
  }
  if (command == "rgb" && rest == 3) {
    Shot shot(args[0]);
    const uint8_t *c = ShotView(shot, placement_from_environment()).at(integer(args[1]), integer(args[2]));
    printf("%02x%02x%02x\n", c[0], c[1], c[2]);
    return 0;
  }
  if (command == "count" && (rest == 6 || (rest >= 7 && (rest - 7) % 4 == 0))) {
    Shot shot(args[0]);
    long want = number(args[5], 16);
    const uint8_t colour[3] = {static_cast<uint8_t>(want >> 16), static_cast<uint8_t>(want >> 8),
                               static_cast<uint8_t>(want)};
    int tolerance = rest >= 7 ? integer(args[6]) : 0;
    ShotView view(shot, placement_from_environment());
    count_colour(view, colour, tolerance, 1, args + 1);
    count_colour(view, colour, tolerance, (rest - 7) / 4, args + 7);
    return 0;
  }
  if (command == "diff" && rest == 6) {
    Shot a(args[0]), b(args[1]);
    Placement placement = placement_from_environment();
    ShotView view_a(a, placement), view_b(b, placement);
    int x0 = integer(args[2]), y0 = integer(args[3]), x1 = integer(args[4]), y1 = integer(args[5]);
    long n = 0;
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) n += !same_colour(view_a.at(x, y), view_b.at(x, y));
    printf("%ld\n", n);
    return 0;
  }
  if (command == "blocks" && rest == 4) {
    Shot shot(args[0]);
    int scale = integer(args[1]);
    if (scale < 1) give_up("a block is at least one pixel wide");
    printf("%ld\n", uneven_blocks(ShotView(shot, Placement{}), scale, integer(args[2]), integer(args[3])));
    return 0;
  }
  if (command == "stretched" && rest >= 8 && (rest - 5) % 3 == 0) {
    Shot shot(args[0]);
    ShotView view(shot, Placement{});
    int fx = integer(args[1]), fy = integer(args[2]), fw = integer(args[3]), fh = integer(args[4]);
    for (int i = 5; i < rest; i += 3)
      printf("%.3f\n", stretched_likeness(view, fx, fy, fw, fh, load_picture(args[i]), integer(args[i + 1]),
                                          integer(args[i + 2])));
    return 0;
  }
  return usage();
}
