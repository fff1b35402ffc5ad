// Which parts of a new frame differ from the picture the window shows, as rectangles.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

// A rectangle of the game's picture, in its pixels.
struct FrameRect {
  int x, y, w, h;
  bool operator==(const FrameRect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Row y of a 32-bit bitmap.
inline uint32_t *row32(BITMAP *bmp, int y) { return reinterpret_cast<uint32_t *>(bmp->line[y]); }

// The frame is compared a tile at a time.
constexpr int TILE_W = 32;  // frame pixels across a tile
constexpr int TILE_H = 8;   // frame rows down a tile

// Takes `frame` into `shown` (32-bit memory bitmaps of one size) as the
// sprite drawing would: the mask colour leaves the old pixel. Returns a flag
// per tile, row by row, set where anything changed, or everywhere when
// `whole`.
void take_frame(BITMAP *frame, BITMAP *shown, bool whole, std::vector<unsigned char> &dirty);
// The same where the frame may differ from `shown` only within `areas`
// (clipped to the picture): only their tiles are compared and taken.
void take_frame_in(BITMAP *frame, BITMAP *shown, const std::vector<FrameRect> &areas,
                   std::vector<unsigned char> &dirty);

// The flagged tiles of a w x h picture as rectangles: runs of tiles along a
// tile row, each joined with the one just above it when they span the same
// columns.
void collect_rects(const std::vector<unsigned char> &dirty, int w, int h, std::vector<FrameRect> &rects);
