// libFuzzer entry for the reader of the tables of winnable positions: any
// bytes as a table, read for the board and opening its own header names
// (so that a header that holds together reaches the positions), once as
// they are and once with the length and checksum the header should have
// (so that changed positions get past the checksum). The reader must never
// read outside the bytes, and a table it takes must hold exactly the
// positions the bytes list, and the same positions written must be taken.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "screens/play/solver_geometry.h"
#include "screens/play/winnable_table.h"

namespace {

constexpr std::size_t SHAPE_AT = 12, OPENING_AT = SHAPE_AT + SolverGeometry::SHAPE_BYTES;
constexpr std::size_t LENGTH_AT = OPENING_AT + 16, CHECKSUM_AT = LENGTH_AT + 4, HEADER = CHECKSUM_AT + 4;

std::uint64_t number_at(const std::string &bytes, std::size_t at, int length) {
  std::uint64_t v = 0;
  for (int i = 0; i < length; ++i) v |= std::uint64_t(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}

void put_number_at(std::string &bytes, std::size_t at, std::uint64_t v, int length) {
  for (int i = 0; i < length; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Reads `bytes` for the board of the shape in its header, with the pegs of
// its opening on it, and checks what a table taken holds.
void read_and_check(const std::string &bytes) {
  Grid grid(GRID_SIDE * GRID_SIDE, OFF_BOARD);
  const std::uint64_t opening_bits = number_at(bytes, OPENING_AT, 8);
  for (int i = 0, cell = 0; i < GRID_SIDE * GRID_SIDE; ++i)
    if (static_cast<std::uint8_t>(bytes[SHAPE_AT + i / 8]) >> (i % 8) & 1) {
      grid[i] = cell < 64 && (opening_bits >> cell & 1) ? PEG : HOLE;
      ++cell;
    }
  const SolverGeometry board(grid);
  CellSet opening = 0;
  if (!board.read(grid, opening)) return;  // a shape of no cell
  WinnableTable table;
  const bool taken = table.read(bytes, board, static_cast<std::uint64_t>(opening)).empty();
  if (!taken) {
    if (table.count() != 0 || table.holds(0) || table.holds(1)) abort();
    return;
  }
  // The positions the bytes list, each one held, and none between them.
  std::vector<std::uint64_t> positions;
  const std::uint8_t *at = reinterpret_cast<const std::uint8_t *>(bytes.data()) + HEADER;
  const std::uint8_t *end = reinterpret_cast<const std::uint8_t *>(bytes.data()) + bytes.size();
  std::uint64_t position = 0, gap = 0;
  while (at < end) {
    if (!get_gap(at, end, gap)) abort();
    positions.push_back(position += gap);
  }
  if (positions.size() != table.count() || table.count() != number_at(bytes, OPENING_AT + 8, 8)) abort();
  std::uint64_t before = 0;
  for (std::uint64_t p : positions) {
    if (!table.holds(p)) abort();
    if (p - before > 1 && table.holds(p - 1)) abort();
    before = p;
  }
  if (before + 1 != 0 && table.holds(before + 1)) abort();
  // Written again (a gap the bytes spelt with more bytes than it needs is
  // written short), the table is taken again with the same positions.
  const std::string again = WinnableTable::write(board, static_cast<std::uint64_t>(opening), positions);
  WinnableTable reread;
  if (again.size() > bytes.size() || !reread.read(again, board, static_cast<std::uint64_t>(opening)).empty() ||
      reread.count() != positions.size())
    abort();
  for (std::uint64_t p : positions)
    if (!reread.holds(p)) abort();
}

std::uint32_t checksum(const std::string &bytes, std::size_t from) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = from; i < bytes.size(); ++i) h = (h ^ static_cast<std::uint8_t>(bytes[i])) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  if (size < HEADER) {
    // Too short for a header: refused whatever the board.
    Grid grid(GRID_SIDE * GRID_SIDE, OFF_BOARD);
    grid[0] = PEG;
    const SolverGeometry board(grid);
    WinnableTable table;
    if (table.read(bytes, board, 1).empty() || table.count() != 0) abort();
    return 0;
  }
  read_and_check(bytes);
  put_number_at(bytes, LENGTH_AT, size - HEADER, 4);
  put_number_at(bytes, CHECKSUM_AT, checksum(bytes, HEADER), 4);
  read_and_check(bytes);
  return 0;
}
