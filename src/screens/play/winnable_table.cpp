// The file of a puzzle's winnable positions: written, checked and indexed when read, and positions looked up.
#include "screens/play/winnable_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr char TABLE_MAGIC[8] = {'H', 'O', 'P', 'L', 'W', 'I', 'N', '1'};
// The header ahead of the gaps: the magic, the cell count (4), the shape, the opening's pegs (8),
// the position count (8), the gaps' length (4) and their checksum (4), in the order write puts
// them.
constexpr std::size_t TABLE_HEADER = 8 + 4 + SolverGeometry::SHAPE_BYTES + 8 + 8 + 4 + 4;
// holds() starts at the nearest indexed key at or below the position and decodes forward, so one
// lookup reads at most 63 gaps.
constexpr int KEYS_PER_BLOCK = 64;  // positions decoded, at most, to find one

// Little-endian, the low byte first: v = 0x0102 with 2 bytes gives 0x02, 0x01.
void put_number(std::vector<std::uint8_t> &out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Reads exactly `bytes` bytes with no bounds check; read compares the file's size with
// TABLE_HEADER before calling it.
std::uint64_t get_number(const std::uint8_t *in, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t(in[i]) << (8 * i);
  return v;
}
// The 32-bit FNV-1a hash, with that standard's offset basis and prime.
std::uint32_t fnv1a(const std::uint8_t *data, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

// Seven bits a byte, the low group first: gap 300 (0x12C) writes 0xAC (0x2C with the high bit
// set), then 0x02.
void put_gap(std::vector<std::uint8_t> &out, std::uint64_t gap) {
  for (; gap >= 0x80; gap >>= 7) out.push_back(static_cast<std::uint8_t>(gap | 0x80));
  out.push_back(static_cast<std::uint8_t>(gap));
}

// Fails when the bytes end before a byte without its high bit, or after ten bytes that all have it
// set.
bool get_gap(const std::uint8_t *&at, const std::uint8_t *end, std::uint64_t &gap) {
  gap = 0;
  for (int shift = 0; at < end && shift < 64; shift += 7) {
    const std::uint8_t b = *at++;
    gap |= std::uint64_t(b & 0x7F) << shift;
    // At shift 63 only one bit of the group still fits in 64 bits, so a tenth byte is accepted
    // only when it is 0 or 1.
    if (!(b & 0x80)) return shift < 63 || (b >> 1) == 0;
  }
  return false;
}

std::string WinnableTable::write(const SolverGeometry &board, std::uint64_t opening_pegs,
                                 const std::vector<std::uint64_t> &positions) {
  std::vector<std::uint8_t> gaps;
  std::uint64_t last = 0;
  // The gaps are encoded first so that their length and checksum can go in the header ahead of
  // them; read rejects a zero gap, so a repeated position gives a file it refuses.
  for (std::uint64_t k : positions) put_gap(gaps, k - last), last = k;
  std::vector<std::uint8_t> out(TABLE_MAGIC, TABLE_MAGIC + sizeof TABLE_MAGIC);
  put_number(out, static_cast<std::uint64_t>(board.cells), 4);
  const std::vector<std::uint8_t> board_shape = board.shape();
  out.insert(out.end(), board_shape.begin(), board_shape.end());
  put_number(out, opening_pegs, 8);
  put_number(out, positions.size(), 8);
  put_number(out, gaps.size(), 4);
  put_number(out, fnv1a(gaps.data(), gaps.size()), 4);
  out.insert(out.end(), gaps.begin(), gaps.end());
  return std::string(out.begin(), out.end());
}

void WinnableTable::clear() {
  file_.clear();
  file_.shrink_to_fit();
  count_ = 0;
  block_key_.clear();
  block_at_.clear();
}

std::string WinnableTable::read(std::string file, const SolverGeometry &board, std::uint64_t opening_pegs) {
  clear();
  // clear() runs first, so every return below except the last leaves the table empty.
  if (!board.usable || board.cells > MOST_CELLS) return "this board takes no table of winnable positions";
  if (file.size() < TABLE_HEADER || std::memcmp(file.data(), TABLE_MAGIC, sizeof TABLE_MAGIC) != 0)
    return "not a table of winnable positions";
  const std::uint8_t *const bytes = reinterpret_cast<const std::uint8_t *>(file.data());
  const std::uint8_t *h = bytes + sizeof TABLE_MAGIC;
  if (get_number(h, 4) != static_cast<std::uint64_t>(board.cells) ||
      std::memcmp(h + 4, board.shape().data(), SolverGeometry::SHAPE_BYTES) != 0)
    return "made for another board";
  h += 4 + SolverGeometry::SHAPE_BYTES;
  if (get_number(h, 8) != opening_pegs) return "made for another opening";
  const std::uint64_t count = get_number(h + 8, 8), length = get_number(h + 16, 4);
  // file.size() is at least TABLE_HEADER here, so the subtraction cannot wrap.
  if (length != file.size() - TABLE_HEADER) return "cut short, or with bytes after its end";
  if (fnv1a(bytes + TABLE_HEADER, length) != get_number(h + 20, 4)) return "damaged (its checksum does not match)";
  const std::uint8_t *at = bytes + TABLE_HEADER, *end = bytes + file.size();
  // With 64 cells, 1 << 64 would be undefined, so 0 turns the bound off and only the wrap test key
  // + gap < key guards. With 33 cells, every key must be below 2^33.
  const std::uint64_t too_big = board.cells == 64 ? 0 : std::uint64_t(1) << board.cells;
  std::uint64_t key = 0, gap = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    // A positive gap keeps the keys strictly rising, and the upper_bound in holds relies on that.
    if (!get_gap(at, end, gap) || gap == 0 || key + gap < key || (too_big && key + gap >= too_big)) {
      block_key_.clear();
      block_at_.clear();
      return "damaged (its positions are out of order or off the board)";
    }
    key += gap;
    // Position i opens block i / 64: position 128 puts block 2's key, and the offset of the gap
    // after it, in the index.
    if (i % KEYS_PER_BLOCK == 0) {
      block_key_.push_back(key);
      block_at_.push_back(static_cast<std::uint32_t>(at - bytes));
    }
  }
  if (at != end) {
    block_key_.clear();
    block_at_.clear();
    return "damaged (bytes after its last position)";
  }
  // The file is kept only after every gap has been checked and the index built.
  file_ = std::move(file);
  file_.shrink_to_fit();
  count_ = count;
  return "";
}

bool WinnableTable::holds(std::uint64_t position) const {
  // The block before the first key greater than the position is the last one starting at or below
  // it: with block keys {5, 900}, position 700 is looked for in block 0.
  const auto after_block = std::upper_bound(block_key_.begin(), block_key_.end(), position);
  if (after_block == block_key_.begin()) return false;
  const std::size_t block = static_cast<std::size_t>(after_block - block_key_.begin()) - 1;
  std::uint64_t at_key = block_key_[block], gap = 0;
  const std::uint8_t *const bytes = reinterpret_cast<const std::uint8_t *>(file_.data());
  const std::uint8_t *at = bytes + block_at_[block], *end = bytes + file_.size();
  // `i` counts the positions decoded so that the walk stops at count_. It also stops as soon as
  // the key reaches or passes the position.
  for (std::size_t i = block * KEYS_PER_BLOCK + 1; at_key < position && i < count_; ++i) {
    if (!get_gap(at, end, gap)) return false;
    at_key += gap;
  }
  return at_key == position;
}

// The capacities are counted, since they are what the table holds allocated.
std::size_t WinnableTable::bytes() const {
  return file_.capacity() + block_key_.capacity() * sizeof(std::uint64_t) +
         block_at_.capacity() * sizeof(std::uint32_t);
}
