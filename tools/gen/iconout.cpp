/*
 * Writes generator images as 8-bit RGBA, either as a PNG through libpng or as a flat file of
 * 32-bit words holding one picture after another. Both paths go through rgba_bytes, which clamps
 * each channel, rounds it to a byte and zeroes the colour of any pixel whose alpha byte is 0.
 * save_png follows libpng's setjmp error handling, and save_icon_words checks the stream only
 * once, after the last write.
 */
#include "tools/gen/iconout.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace gen {

namespace {

// Clamps before rounding, so 1.2 gives 255 and -0.1 gives 0.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

// The picture as rows of straight-alpha RGBA bytes; a pixel with no coverage
// is fully transparent black, so nothing hidden varies between runs.
std::vector<uint8_t> rgba_bytes(const Img &img) {
  std::vector<uint8_t> out(static_cast<size_t>(img.w) * img.h * 4);
  for (size_t p = 0; p < img.px.size(); ++p) {
    const Col &c = img.px[p];
    const uint8_t a = byte(c.a);
    // Alpha below half a step rounds to byte 0, and the colour is then zeroed with it.
    out[p * 4 + 0] = a ? byte(c.r) : 0;
    out[p * 4 + 1] = a ? byte(c.g) : 0;
    out[p * 4 + 2] = a ? byte(c.b) : 0;
    out[p * 4 + 3] = a;
  }
  return out;
}

void put_word(std::ofstream &out, uint32_t w) {
  const char b[4] = {static_cast<char>(w & 0xff), static_cast<char>((w >> 8) & 0xff),
                     static_cast<char>((w >> 16) & 0xff), static_cast<char>(w >> 24)};
  out.write(b, 4);
}

}  // namespace

void save_png(const std::string &path, const Img &img) {
  // Everything with a destructor exists before libpng may jump back on an error.
  std::vector<uint8_t> bytes = rgba_bytes(img);
  std::vector<png_bytep> rows(img.h);
  for (int y = 0; y < img.h; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * img.w * 4;
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp also returns here when libpng fails later; the structs are freed and the file closed
  // before throwing.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error("cannot encode " + path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, img.w, img.h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Maximum zlib compression.
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data is written out at fclose, so its failure is reported as a write error too.
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

void save_icon_words(const std::string &path, const std::vector<Img> &pictures) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const Img &img : pictures) {
    put_word(out, static_cast<uint32_t>(img.w));
    put_word(out, static_cast<uint32_t>(img.h));
    const std::vector<uint8_t> b = rgba_bytes(img);
    for (size_t p = 0; p < b.size(); p += 4)
      put_word(out, static_cast<uint32_t>(b[p + 3]) << 24 | static_cast<uint32_t>(b[p]) << 16 |
                        static_cast<uint32_t>(b[p + 1]) << 8 | b[p + 2]);
  }
  // One check after all the writes also catches an open failure, because a failed stream ignores
  // every write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace gen
