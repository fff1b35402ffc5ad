// Looks at the live X screen for pictures of the game, as pixels.py does on a
// screenshot, without the screenshot: only the boxes the pictures cover are
// read from the server, so a look costs a few milliseconds instead of a dump
// of the whole screen and a Python start.
//
//   screen_check match PICTURE X Y [MIN]   exit 0 when PICTURE is shown with its
//                                          top-left corner at (X, Y): at least MIN
//                                          (0.97) of its opaque pixels equal;
//                                          prints same/total = ratio
//   screen_check screen PIC X Y [PIC X Y ...]
//                                          exit 0 when every PIC is shown at its
//                                          place; !PIC must not be; PIC|PIC is
//                                          shown when either is; PIC@0.9 needs 90 %
//
// Pixels that are transparent (alpha below 128, or the magenta 255,0,255 the
// game's pictures mark it with) are not counted. PIXELS_SCALE=S reads the
// screen as a window that shows its picture S times enlarged (one pixel of
// each S x S block), PIXELS_ORIGIN=X,Y from (X, Y) on; the pictures are read
// through ImageMagick once and kept in PIXELS_CACHE, in pixels.py's form.
// Every box of one call is read while the server is held, so they come from
// one moment of the screen. Exit status 2: the display or a picture could
// not be read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A picture file as RGBA: from the cache when pixels.py or an earlier call
// kept it there (little-endian width and height, then the pixels), otherwise
// through ImageMagick (its first frame), then kept.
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

// The screen as the pictures' pixels: scale and origin as pixels.py reads them.
class LiveScreen {
 public:
  LiveScreen() {
    const char *scale = getenv("PIXELS_SCALE");
    scale_ = std::max(1, scale && *scale ? atoi(scale) : 1);
    if (const char *origin = getenv("PIXELS_ORIGIN"); origin && *origin) sscanf(origin, "%d,%d", &origin_x_, &origin_y_);
    display_ = XOpenDisplay(nullptr);
    if (!display_) give_up("cannot open the display");
    root_ = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, root_, &attributes);
    origin_x_ = std::clamp(origin_x_, 0, attributes.width - 1);
    origin_y_ = std::clamp(origin_y_, 0, attributes.height - 1);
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

 private:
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
      if (q[3] < 128 || (q[0] == 255 && q[1] == 0 && q[2] == 255)) continue;
      c.total++;
      if (screen.colour(box, x, y) == (uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2])) c.same++;
    }
  }
  return c;
}

int usage() {
  fprintf(stderr,
          "usage: screen_check match PICTURE X Y [MIN]\n"
          "       screen_check screen PIC X Y [PIC X Y ...]   (!PIC, PIC|PIC, PIC@MIN)\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::vector<Look> looks;
  if (command == "match" && (argc == 5 || argc == 6)) {
    looks.push_back({{{argv[2], argc == 6 ? atof(argv[5]) : 0.97}}, atoi(argv[3]), atoi(argv[4])});
  } else if (command == "screen" && argc >= 5 && (argc - 2) % 3 == 0) {
    for (int i = 2; i < argc; i += 3) {
      Look look;
      std::string what = argv[i];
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
      look.x = atoi(argv[i + 1]);
      look.y = atoi(argv[i + 2]);
      looks.push_back(look);
    }
  } else {
    return usage();
  }

  std::map<std::string, Picture> pictures;
  std::vector<LiveScreen::Box> boxes;
  for (const auto &look : looks)
    for (const auto &alt : look.alternatives) {
      auto it = pictures.find(alt.first);
      if (it == pictures.end()) it = pictures.emplace(alt.first, load_picture(alt.first)).first;
      boxes.push_back({look.x, look.y, it->second.width, it->second.height});
    }
  LiveScreen screen;
  screen.read(boxes);

  size_t next_box = 0;
  bool all_as_wanted = true;
  for (const auto &look : looks) {
    bool shown = false;
    for (const auto &alt : look.alternatives) {
      const LiveScreen::Box &box = boxes[next_box++];
      Counts c = compare(screen, box, pictures[alt.first], look.x, look.y);
      double ratio = c.total ? static_cast<double>(c.same) / static_cast<double>(c.total) : 0.0;
      if (command == "match") printf("%ld/%ld = %.3f\n", c.same, c.total, ratio);
      if (ratio >= alt.second) shown = true;
    }
    if (shown != look.wanted) all_as_wanted = false;
  }
  for (auto &b : boxes)
    if (b.image) XDestroyImage(b.image);
  return all_as_wanted ? 0 : 1;
}
