/*
 * Draws a finished frame to the screen unless the screen already holds it. The two are compared
 * row by row as 32-bit pixels.
 */
#include "shell/present.h"

#include <cstdint>
#include <cstring>

bool already_shown(BITMAP *frame, BITMAP *shown) {
  // Any other depth or bitmap kind gives false, so present always draws.
  if (!frame || !shown || bitmap_color_depth(frame) != 32 || bitmap_color_depth(shown) != 32 ||
      !is_memory_bitmap(frame) || !is_linear_bitmap(shown) || frame->w > shown->w || frame->h > shown->h)
    return false;
  bool same = true;
  acquire_bitmap(shown);
  // The scan stops at the first row that differs.
  for (int row = 0; row < frame->h && same; ++row) {
    const uintptr_t line = bmp_read_line(shown, row);
    same = std::memcmp(frame->line[row], reinterpret_cast<const void *>(line), frame->w * sizeof(uint32_t)) == 0;
  }
  bmp_unwrite_line(shown);
  release_bitmap(shown);
  return same;
}

void present(BITMAP *frame) {
  if (already_shown(frame, screen)) return;
  draw_sprite(screen, frame, 0, 0);
}
