// The 13 board layouts, as 15 x 15 character grids.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct Layout {
  const char *file;               // under images/
  std::vector<std::string> rows;  // 15 rows of 15: ' ' off-board, '.' hole, 'o' peg
};

// Boards 0..12 in catalogue order.
std::vector<Layout> all_layouts();
// Writes each as a 15 x 15 BMP (red hole, black peg, white off-board)
// with Allegro's save_bitmap.
void write_layouts(const std::string &images_dir);

}  // namespace gen
