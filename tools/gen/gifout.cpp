/*
 * Converts a float image into an indexed GIF file through giflib. quantise composites every pixel
 * over the matte, marks pixels under half alpha as transparent when asked, and builds either an
 * exact palette or, once the colour limit is passed, a median-cut palette topped up with badly
 * served colours and then a dithered nearest-colour remap. save_gif puts the transparent entry
 * after that palette, pads the table to a power of two, and writes the screen descriptor, the
 * optional graphics control extension and the rows in that order, throwing std::runtime_error if
 * any step fails.
 */
#include "tools/gen/gifout.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace gen {
namespace {

struct Indexed {
  int w = 0, h = 0;
  std::vector<int> idx;               // -1 = transparent
  std::vector<GifColorType> palette;  // opaque colours only
};

// Rounds a 0..1 channel to a byte, clamping values outside that range.
inline int to8(float v) { return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255); }

// Nearest palette entry by squared RGB distance, cached per exact colour.
struct Nearest {
  // Only a reference: the palette must outlive this object and keep its size while it is in use.
  const std::vector<GifColorType> &pal;
  std::unordered_map<uint32_t, int> cache;
  explicit Nearest(const std::vector<GifColorType> &p) : pal(p) {}
  int operator()(int r, int g, int b) {
    // Packs the bytes into a 24-bit key, so a repeated colour reuses the earlier search.
    uint32_t key = (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    int best = 0, bestd = 1 << 30;
    for (size_t k = 0; k < pal.size(); ++k) {
      int dr = r - pal[k].Red, dg = g - pal[k].Green, db = b - pal[k].Blue;
      // Green carries the most weight and red the least, so ties lean towards a closer green.
      int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
      if (d < bestd) {
        bestd = d;
        best = static_cast<int>(k);
      }
    }
    cache.emplace(key, best);
    return best;
  }
};

Indexed quantise(const Img &img, const GifOptions &opt) {
  Indexed out;
  out.w = img.w;
  out.h = img.h;
  const size_t n = img.px.size();
  std::vector<float> r(n), g(n), b(n);
  std::vector<bool> opaque(n);
  for (size_t k = 0; k < n; ++k) {
    const Col &p = img.px[k];
    // Without transparency every pixel counts as opaque; with it, alpha 0.5 is the cut-off.
    opaque[k] = !opt.transparent || p.a >= 0.5f;
    // Compositing onto a fully opaque matte gives opaque colours, with partly covered pixels moved
    // towards the matte in proportion to their missing alpha.
    Col c = over(p, with_alpha(opt.matte, 1.0f));
    r[k] = c.r * 255.0f;
    g[k] = c.g * 255.0f;
    b[k] = c.b * 255.0f;
  }
  // One index is held back for the transparent entry that save_gif appends after the palette.
  const int max_colours = opt.transparent ? 255 : 256;

  // Exact palette when the picture has few colours.
  std::unordered_map<uint32_t, int> exact;
  std::vector<uint32_t> keys(n);
  bool fits = true;
  for (size_t k = 0; k < n && fits; ++k) {
    if (!opaque[k]) continue;
    // r is already on 0..255, so dividing by 255 lets to8 round and clamp it to a byte.
    uint32_t key = (to8(r[k] / 255) << 16) | (to8(g[k] / 255) << 8) | to8(b[k] / 255);
    keys[k] = key;
    if (!exact.count(key)) {
      // Meeting one colour beyond the limit ends the scan and selects the median-cut path.
      if (static_cast<int>(exact.size()) >= max_colours) fits = false;
      else exact.emplace(key, static_cast<int>(exact.size()));
    }
  }
  out.idx.assign(n, -1);
  if (fits) {
    // At least one entry, so an image with no opaque pixels still gets a colour table.
    out.palette.resize(std::max<size_t>(1, exact.size()));
    for (auto &e : exact) {
      out.palette[e.second] = {static_cast<GifByteType>(e.first >> 16), static_cast<GifByteType>((e.first >> 8) & 255),
                               static_cast<GifByteType>(e.first & 255)};
    }
    for (size_t k = 0; k < n; ++k)
      if (opaque[k]) out.idx[k] = exact[keys[k]];
  } else {
    // Median cut over the opaque pixels (giflib), then our own dithered remap.
    std::vector<GifByteType> R, G, B;
    for (size_t k = 0; k < n; ++k)
      if (opaque[k]) {
        R.push_back(static_cast<GifByteType>(to8(r[k] / 255)));
        G.push_back(static_cast<GifByteType>(to8(g[k] / 255)));
        B.push_back(static_cast<GifByteType>(to8(b[k] / 255)));
      }
    // Median cut for the bulk of the colours; the last few entries go to the
    // colours it serves worst (small bright details such as highlights).
    const int extremes = max_colours >= 64 ? 16 : 0;
    // With 255 or 256 colours allowed, median cut gets 239 or 240 entries and 16 are kept for the
    // extremes.
    int size = max_colours - extremes;
    std::vector<GifByteType> tmp(R.size());
    std::vector<GifColorType> map(256);
    if (GifQuantizeBuffer(static_cast<unsigned>(R.size()), 1, &size, R.data(), G.data(), B.data(), tmp.data(),
                          map.data()) != GIF_OK)
      throw std::runtime_error("GifQuantizeBuffer failed");
    // giflib reports in size how many entries it filled; only those are kept.
    map.resize(std::min(size, max_colours - extremes));
    {
      std::vector<size_t> sample;
      // Only every fifth opaque pixel is tested, which keeps the greedy search below cheap.
      for (size_t k = 0; k < R.size(); k += 5) sample.push_back(k);
      auto dist = [&](size_t k, const GifColorType &c) {
        int dr = R[k] - c.Red, dg = G[k] - c.Green, db = B[k] - c.Blue;
        return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
      };
      std::vector<int> best(sample.size(), 1 << 30);
      for (size_t i = 0; i < sample.size(); ++i)
        for (const GifColorType &c : map) best[i] = std::min(best[i], dist(sample[i], c));
      // Each round adds the sampled colour farthest from its nearest entry and then updates every
      // sample's best distance.
      for (int e = 0; e < extremes && !sample.empty(); ++e) {
        size_t worst = 0;
        for (size_t i = 1; i < sample.size(); ++i)
          if (best[i] > best[worst]) worst = i;
        // Stops once even the worst weighted distance is under 48.
        if (best[worst] < 48) break;  // everything is served well enough
        size_t k = sample[worst];
        GifColorType c = {R[k], G[k], B[k]};
        map.push_back(c);
        for (size_t i = 0; i < sample.size(); ++i) best[i] = std::min(best[i], dist(sample[i], c));
      }
    }
    out.palette = map;
    Nearest nearest(out.palette);
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        size_t k = static_cast<size_t>(y) * img.w + x;
        if (!opaque[k]) continue;
        // clamp what the error diffusion carried in, so no error piles up
        r[k] = std::clamp(r[k], 0.0f, 255.0f);
        g[k] = std::clamp(g[k], 0.0f, 255.0f);
        b[k] = std::clamp(b[k], 0.0f, 255.0f);
        int qi = nearest(static_cast<int>(std::lround(r[k])), static_cast<int>(std::lround(g[k])),
                         static_cast<int>(std::lround(b[k])));
        out.idx[k] = qi;
        if (!opt.dither) continue;
        // The error is measured against the diffused value, not the original, so it carries
        // forward across the row.
        float er = r[k] - out.palette[qi].Red, eg = g[k] - out.palette[qi].Green, eb = b[k] - out.palette[qi].Blue;
        auto spread = [&](int dx, int dy, float w) {
          int xx = x + dx, yy = y + dy;
          // Only right and lower neighbours are reached, so yy cannot go negative; error never
          // leaves the image or lands on transparent pixels.
          if (xx < 0 || xx >= img.w || yy >= img.h) return;
          size_t kk = static_cast<size_t>(yy) * img.w + xx;
          if (!opaque[kk]) return;
          r[kk] += er * w;
          g[kk] += eg * w;
          b[kk] += eb * w;
        };
        // Floyd-Steinberg weights, 7 + 3 + 5 + 1 = 16 sixteenths, so all of the error is passed
        // on.
        spread(1, 0, 7 / 16.0f);
        spread(-1, 1, 3 / 16.0f);
        spread(0, 1, 5 / 16.0f);
        spread(1, 1, 1 / 16.0f);
      }
  }
  // Exact magenta is the game's mask colour: keep opaque pixels off it.
  for (auto &c : out.palette)
    if (c.Red == 255 && c.Green == 0 && c.Blue == 255) c.Red = 254;
  return out;
}

}  // namespace

void save_gif(const std::string &path, const Img &img, const GifOptions &opt) {
  Indexed q = quantise(img, opt);
  // The transparent entry sits right after the opaque colours, which quantise limits to 255 when
  // transparency is on.
  const int transparent_index = static_cast<int>(q.palette.size());
  int used = transparent_index + (opt.transparent ? 1 : 0);
  int bits = 1;
  while ((1 << bits) < used) ++bits;
  std::vector<GifColorType> colours(1 << bits);
  for (size_t k = 0; k < q.palette.size(); ++k) colours[k] = q.palette[k];
  // Padding entries stay black.
  if (opt.transparent) colours[transparent_index] = {255, 0, 255};

  int err = 0;
  GifFileType *gif = EGifOpenFileName(path.c_str(), false, &err);
  if (!gif) throw std::runtime_error("cannot write " + path + ": " + GifErrorString(err));
  ColorMapObject *map = GifMakeMapObject(1 << bits, colours.data());
  // GIF89a is required for the graphics control extension written below.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, img.w, img.h, bits, 0, map) == GIF_OK;
  if (ok && opt.transparent) {
    // Flag 0x01 marks the last byte as the transparent index; the two delay bytes stay zero.
    unsigned char gce[4] = {0x01, 0, 0, static_cast<unsigned char>(transparent_index)};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
  }
  // Chaining on ok skips later steps after a failure, while the file is still closed below.
  ok = ok && EGifPutImageDesc(gif, 0, 0, img.w, img.h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(img.w);
  for (int y = 0; ok && y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      int v = q.idx[static_cast<size_t>(y) * img.w + x];
      // Pixels quantise left at -1 take the transparent index.
      line[x] = static_cast<GifPixelType>(v < 0 ? transparent_index : v);
    }
    ok = EGifPutLine(gif, line.data(), img.w) == GIF_OK;
  }
  GifFreeMapObject(map);
  // The file is closed even after an earlier failure, and a failed close also counts as an error.
  if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
  if (!ok) throw std::runtime_error("error writing " + path);
}

}  // namespace gen
