// Walking a game file's structure before the library reads it.
#include "kits/filecheck.h"

#include <algorithm>
#include <cstdint>

#include "kits/files.h"

namespace {

// Four-character codes as the datafile stores them, most significant byte first.
constexpr std::uint32_t fourcc(char a, char b, char c, char d) {
  return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
         (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

// The packfile layer's magic of a file stored as it is ("slh!" would be LZSS-packed).
constexpr std::uint32_t UNPACKED_MAGIC = fourcc('s', 'l', 'h', '.');
constexpr std::uint32_t DATAFILE_MAGIC = fourcc('A', 'L', 'L', '.');
constexpr std::uint32_t PROPERTY = fourcc('p', 'r', 'o', 'p');
constexpr std::uint32_t BITMAP_TYPE = fourcc('B', 'M', 'P', ' ');

// Object types that the library parses with readers of their own; only
// bitmaps are walked here, so a datafile holding any of these is refused.
// Every other type is read as plain bytes of the size its chunk gives.
constexpr std::uint32_t parsed_types[] = {
    fourcc('F', 'I', 'L', 'E'), fourcc('F', 'O', 'N', 'T'), fourcc('S', 'A', 'M', 'P'),
    fourcc('M', 'I', 'D', 'I'), fourcc('R', 'L', 'E', ' '), fourcc('C', 'M', 'P', ' '),
    fourcc('X', 'C', 'M', 'P'),
};

// More objects than any game datafile holds; the library allocates a table
// entry for each before reading them.
constexpr std::int64_t MAX_DATAFILE_OBJECTS = 4096;
// Properties per object (the library grows its list one entry at a time).
constexpr int MAX_PROPERTIES = 64;
// Smallest object: its type and the two sizes of its chunk.
constexpr std::int64_t OBJECT_HEAD_BYTES = 12;

struct DepthBytes {
  int depth;  // as the datafile stores it; negative means with alpha
  int bytes;  // per pixel in the file
};
const DepthBytes datafile_depths[] = {{8, 1}, {15, 2}, {16, 2}, {24, 3}, {32, 3}, {-24, 4}, {-32, 4}};

// Bounds-checked reading of the bytes in hand.
class Bytes {
 public:
  Bytes(const unsigned char *data, std::size_t size) : data_(data), size_(size) {}
  std::size_t left() const { return size_ - pos_; }
  std::size_t pos() const { return pos_; }
  bool skip(std::uint64_t n) {
    if (n > left()) return false;
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  // Big-endian, as the datafile stores numbers.
  bool be32(std::uint32_t &v) { return number(4, false, v); }
  bool be16(std::uint32_t &v) { return number(2, false, v); }
  // Little-endian, as BMP pictures do.
  bool le32(std::uint32_t &v) { return number(4, true, v); }
  bool le16(std::uint32_t &v) { return number(2, true, v); }

 private:
  bool number(int width, bool little, std::uint32_t &v) {
    if (left() < std::size_t(width)) return false;
    v = 0;
    for (int i = 0; i < width; ++i) {
      const std::uint32_t byte = data_[pos_ + (little ? width - 1 - i : i)];
      v = (v << 8) | byte;
    }
    pos_ += width;
    return true;
  }
  const unsigned char *data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::int32_t as_signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Type IDs are four printable characters; anything else (such as the end
// marker -1) is damage.
bool printable_id(std::uint32_t id) {
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = (id >> shift) & 0xff;
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

// A bitmap object's bytes: depth, width, height, then exactly the pixels.
bool bitmap_sound(Bytes in, std::uint32_t chunk) {
  std::uint32_t depth, w, h;
  if (!in.be16(depth) || !in.be16(w) || !in.be16(h)) return false;
  const int signed_depth = static_cast<std::int16_t>(depth);
  const auto d = std::find_if(std::begin(datafile_depths), std::end(datafile_depths),
                              [&](const DepthBytes &e) { return e.depth == signed_depth; });
  if (d == std::end(datafile_depths)) return false;
  if (w < 1 || h < 1 || w > MAX_DATAFILE_PICTURE_SIDE || h > MAX_DATAFILE_PICTURE_SIDE) return false;
  const std::uint64_t header = 6;
  return std::uint64_t(chunk) == header + std::uint64_t(w) * h * d->bytes;
}

bool object_properties_sound(Bytes &in, std::uint32_t &type) {
  for (int props = 0;; ++props) {
    if (!in.be32(type)) return false;
    if (type != PROPERTY) return true;
    if (props == MAX_PROPERTIES) return false;
    std::uint32_t prop_type, prop_size;
    if (!in.be32(prop_type) || !in.be32(prop_size)) return false;
    if (!printable_id(prop_type) || as_signed(prop_size) < 0 || !in.skip(prop_size)) return false;
  }
}

}  // namespace

bool read_regular_file(const char *path, std::size_t max_bytes, std::string &bytes) {
  if (read_bounded(path, max_bytes, bytes) == FileRead::Whole) return true;
  bytes.clear();
  return false;
}

bool datafile_sound(const unsigned char *data, std::size_t size, const DatafileNeeds &needs) {
  Bytes in(data, size);
  std::uint32_t magic, kind, count;
  if (!in.be32(magic) || magic != UNPACKED_MAGIC) return false;
  if (!in.be32(kind) || kind != DATAFILE_MAGIC) return false;
  if (!in.be32(count)) return false;
  const std::int64_t objects = as_signed(count);
  if (objects < needs.items || objects > MAX_DATAFILE_OBJECTS) return false;
  if (objects * OBJECT_HEAD_BYTES > static_cast<std::int64_t>(in.left())) return false;
  for (std::int64_t n = 0; n < objects; ++n) {
    std::uint32_t type, stored, unpacked;
    if (!object_properties_sound(in, type)) return false;
    if (!printable_id(type)) return false;
    if (!in.be32(stored) || !in.be32(unpacked)) return false;
    // A negative size marks a packed chunk; the game never packs its objects.
    if (as_signed(unpacked) < 0 || stored != unpacked || stored > in.left()) return false;
    const bool needed_bitmap = std::find(needs.bitmaps.begin(), needs.bitmaps.end(), n) != needs.bitmaps.end();
    if (type == BITMAP_TYPE) {
      if (!bitmap_sound(Bytes(data + in.pos(), stored), stored)) return false;
    } else if (needed_bitmap ||
               std::find(std::begin(parsed_types), std::end(parsed_types), type) != std::end(parsed_types)) {
      return false;
    }
    in.skip(stored);
  }
  return true;
}

bool datafile_file_sound(const char *path, const DatafileNeeds &needs) {
  std::string bytes;
  if (!read_regular_file(path, MAX_DATAFILE_BYTES, bytes)) return false;
  return datafile_sound(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), needs);
}

namespace {

constexpr std::uint32_t BMP_SIGNATURE = 0x4D42;  // "BM", read little-endian
constexpr std::uint32_t FILE_HEADER_BYTES = 14;
constexpr std::uint32_t WINDOWS_INFO_BYTES = 40;
constexpr std::uint32_t OS2_INFO_BYTES = 12;
constexpr std::uint32_t UNCOMPRESSED = 0;
const int bmp_depths[] = {1, 4, 8, 16, 24, 32};

struct BmpInfo {
  std::int64_t width = 0, height = 0;
  std::uint32_t depth = 0, compression = UNCOMPRESSED, colours_used = 0;
};

bool read_info(Bytes &in, std::uint32_t info_bytes, BmpInfo &info) {
  std::uint32_t w, h, planes, depth;
  if (info_bytes == OS2_INFO_BYTES) {
    if (!in.le16(w) || !in.le16(h) || !in.le16(planes) || !in.le16(depth)) return false;
    info.width = static_cast<std::int16_t>(w);
    info.height = static_cast<std::int16_t>(h);
  } else {
    std::uint32_t image_bytes, xres, yres, important;
    if (!in.le32(w) || !in.le32(h) || !in.le16(planes) || !in.le16(depth) || !in.le32(info.compression) ||
        !in.le32(image_bytes) || !in.le32(xres) || !in.le32(yres) || !in.le32(info.colours_used) ||
        !in.le32(important))
      return false;
    info.width = as_signed(w);
    info.height = as_signed(h);
  }
  info.depth = depth;
  return true;
}

}  // namespace

bool layout_sound(const unsigned char *data, std::size_t size) {
  Bytes in(data, size);
  std::uint32_t signature, file_size, reserved, pixels_at, info_bytes;
  if (!in.le16(signature) || signature != BMP_SIGNATURE) return false;
  if (!in.le32(file_size) || !in.le32(reserved) || !in.le32(pixels_at) || !in.le32(info_bytes)) return false;
  if (info_bytes != WINDOWS_INFO_BYTES && info_bytes != OS2_INFO_BYTES) return false;
  BmpInfo info;
  if (!read_info(in, info_bytes, info)) return false;
  // Top-down pictures (negative height) and compressed ones are refused:
  // the library's readers for them trust the file too far.
  if (info.width < 1 || info.height < 1 || info.width > MAX_LAYOUT_SIDE || info.height > MAX_LAYOUT_SIDE) return false;
  if (std::find(std::begin(bmp_depths), std::end(bmp_depths), int(info.depth)) == std::end(bmp_depths)) return false;
  if (info.compression != UNCOMPRESSED) return false;
  // The palette lies between the headers and the pixels.
  const std::uint64_t headers = FILE_HEADER_BYTES + info_bytes;
  if (pixels_at < headers || pixels_at > size) return false;
  if (info.depth <= 8 && info.colours_used > (1u << info.depth)) return false;
  const std::uint64_t row_bytes = (std::uint64_t(info.width) * info.depth + 31) / 32 * 4;
  return row_bytes * std::uint64_t(info.height) <= size - pixels_at;
}

bool layout_file_sound(const char *path) {
  std::string bytes;
  if (!read_regular_file(path, MAX_LAYOUT_BYTES, bytes)) return false;
  return layout_sound(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}
