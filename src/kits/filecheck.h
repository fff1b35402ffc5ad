// Checks that a game file is what the library expects before the library
// reads it. Allegro's own readers trust every size and count they find, so a
// damaged datafile or picture can crash them or make them allocate gigabytes;
// these checks walk the file's structure against its real length first.
// Nothing here uses Allegro, so the checks can be fuzzed and run under the
// sanitizers on their own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the game needs of its datafile: at least `items` objects, and the
// objects at these indices must be bitmaps.
struct DatafileNeeds {
  int items;
  std::vector<int> bitmaps;
};

// Largest datafile the game accepts; its own is a few megabytes.
constexpr std::size_t MAX_DATAFILE_BYTES = 64u << 20;
// Largest layout picture file accepted (a 1024 x 1024 picture at 32 bits).
constexpr std::size_t MAX_LAYOUT_BYTES = 5u << 20;
// Widest and tallest picture inside the datafile.
constexpr int MAX_DATAFILE_PICTURE_SIDE = 4096;
// Widest and tallest layout picture; the boards' own are 15 x 15.
constexpr int MAX_LAYOUT_SIDE = 1024;

// Reads a whole regular file of at most max_bytes into `bytes` (read_bounded
// in kits/files.h). False, with `bytes` empty, for a missing or unreadable
// file, a folder, a pipe or device, a read error or a larger file.
bool read_regular_file(const char *path, std::size_t max_bytes, std::string &bytes);

// True when the bytes are an unpacked Allegro datafile whose every object and
// property lies within them, whose bitmaps hold exactly the pixels their
// width, height and depth call for, and which has what `needs` asks for.
// Packed (compressed) and encrypted datafiles are refused: the game's own is
// written unpacked.
bool datafile_sound(const unsigned char *data, std::size_t size, const DatafileNeeds &needs);
// The same for a file; false when it cannot be read (see read_regular_file).
bool datafile_file_sound(const char *path, const DatafileNeeds &needs);

// True when the bytes are an uncompressed Windows or OS/2 BMP picture that
// Allegro's reader can take safely: width and height from 1 to
// MAX_LAYOUT_SIDE, 1, 4, 8, 16, 24 or 32 bits per pixel, a palette no longer
// than the depth allows, and every row of pixels inside the file.
bool layout_sound(const unsigned char *data, std::size_t size);
// The same for a file; false when it cannot be read (see read_regular_file).
bool layout_file_sound(const char *path);
