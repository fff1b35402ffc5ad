// GIF loader: decodes the first image record with giflib's record-level reader,
// then paints it onto its logical screen in the current colour depth.
#include "kits/algif.h"

#include <gif_lib.h>

#include <cstdint>
#include <vector>

namespace {

// Larger logical screens are refused rather than allocated.
constexpr int kMaxSide = 8192;

struct GifCloser {
  GifFileType *gif;
  ~GifCloser() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
};

// The first image of a file, decoded to colour indexes in display order.
struct FirstImage {
  int left = 0, top = 0, width = 0, height = 0;
  int transparent = NO_TRANSPARENT_COLOR;
  std::vector<GifPixelType> pixels;
};

// Skips the sub-blocks of an extension, reading the transparent index from a
// graphics control block. Returns false on a read error.
bool read_extension(GifFileType *gif, FirstImage &img) {
  int code = 0;
  GifByteType *block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block) {
    GraphicsControlBlock gcb;
    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) img.transparent = gcb.TransparentColor;
  }
  while (block)
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  return true;
}

// Reads the raster of the image whose descriptor was just read. Interlaced
// rows arrive in four passes and are put back in their places here.
bool read_raster(GifFileType *gif, FirstImage &img) {
  const GifImageDesc &d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0 || d.Width > kMaxSide || d.Height > kMaxSide) return false;
  img.left = d.Left;
  img.top = d.Top;
  img.width = d.Width;
  img.height = d.Height;
  img.pixels.assign(static_cast<size_t>(d.Width) * d.Height, 0);
  auto read_row = [&](int row) {
    return DGifGetLine(gif, &img.pixels[static_cast<size_t>(row) * d.Width], d.Width) != GIF_ERROR;
  };
  if (d.Interlace) {
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int row = start[pass]; row < d.Height; row += step[pass])
        if (!read_row(row)) return false;
  } else {
    for (int row = 0; row < d.Height; ++row)
      if (!read_row(row)) return false;
  }
  return true;
}

// Walks the records up to the first image. Returns false when there is none
// or the file breaks off before it is complete.
bool read_first_image(GifFileType *gif, FirstImage &img) {
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    switch (type) {
      case EXTENSION_RECORD_TYPE:
        if (!read_extension(gif, img)) return false;
        break;
      case IMAGE_DESC_RECORD_TYPE:
        return DGifGetImageDesc(gif) != GIF_ERROR && read_raster(gif, img);
      default:  // the trailer before any image
        return false;
    }
  }
}

}  // namespace

BITMAP *load_gif(const char *filename, RGB *pal) {
  if (!filename) return nullptr;
  int err = 0;
  GifCloser file{DGifOpenFileName(filename, &err)};
  GifFileType *gif = file.gif;
  if (!gif) return nullptr;

  FirstImage img;
  if (!read_first_image(gif, img)) return nullptr;

  // The local colour table wins over the global one; the image's colour
  // table stays valid until the file is closed.
  const ColorMapObject *map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;

  int width = gif->SWidth, height = gif->SHeight;
  if (width <= 0 || height <= 0) {  // a zero screen takes the image's extent
    width = img.left + img.width;
    height = img.top + img.height;
  }
  if (width > kMaxSide || height > kMaxSide) return nullptr;

  BITMAP *bmp = create_bitmap(width, height);
  if (!bmp) return nullptr;

  int colour[256];
  for (int i = 0; i < 256; ++i) {
    if (map && i < map->ColorCount)
      colour[i] = makecol(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    else
      colour[i] = makecol(0, 0, 0);
  }
  const bool has_transparent = img.transparent >= 0 && img.transparent < 256;
  const int mask = bitmap_mask_color(bmp);
  if (has_transparent) colour[img.transparent] = mask;

  int background = makecol(0, 0, 0);
  if (has_transparent)
    background = mask;
  else if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount)
    background = makecol(gif->SColorMap->Colors[gif->SBackGroundColor].Red,
                         gif->SColorMap->Colors[gif->SBackGroundColor].Green,
                         gif->SColorMap->Colors[gif->SBackGroundColor].Blue);
  clear_to_color(bmp, background);

  // At 32 bits the rows of the new memory bitmap are written directly (the
  // start-up loads millions of pixels); other depths go through putpixel.
  const bool direct32 = bitmap_color_depth(bmp) == 32;
  for (int row = 0; row < img.height; ++row) {
    const int y = img.top + row;
    if (y >= height) break;
    const GifPixelType *src = &img.pixels[static_cast<size_t>(row) * img.width];
    const int cols = img.left + img.width > width ? width - img.left : img.width;
    if (direct32) {
      uint32_t *dst = reinterpret_cast<uint32_t *>(bmp->line[y]) + img.left;
      for (int col = 0; col < cols; ++col) dst[col] = static_cast<uint32_t>(colour[src[col]]);
      continue;
    }
    for (int col = 0; col < cols; ++col) putpixel(bmp, img.left + col, y, colour[src[col]]);
  }

  if (pal) {
    for (int i = 0; i < PAL_SIZE; ++i) {
      if (map && i < map->ColorCount) {
        pal[i].r = map->Colors[i].Red >> 2;
        pal[i].g = map->Colors[i].Green >> 2;
        pal[i].b = map->Colors[i].Blue >> 2;
      } else {
        pal[i].r = pal[i].g = pal[i].b = 0;
      }
      pal[i].filler = 0;
    }
  }
  return bmp;
}
