// libFuzzer entry for the score-file reader: any bytes as a score file.
// Checks that every entry stays inside its bounds (ASan sees the heap table
// of exactly SCORE_LIST_LENGTH entries) and that what was read survives a
// write and a second read unchanged. The same bytes as a kept result: taken
// only when they are exactly the line the game writes for a result within
// the bounds of a finished game.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "screens/scores/scoreline.h"

namespace {

// Reads at most SCORE_LIST_LENGTH lines, keeping the entries with a time, as
// the game does.
int read_table(FILE *in, ScoreEntry *table) {
  int filled = 0;
  for (int line = 0; line < SCORE_LIST_LENGTH; ++line) {
    if (!read_score_line(in, table[filled])) break;
    if (table[filled].time != 0) ++filled;
  }
  return filled;
}

std::vector<char> write_table(const ScoreEntry *table, int n) {
  char *buf = nullptr;
  size_t len = 0;
  FILE *out = open_memstream(&buf, &len);
  if (!out) abort();
  for (int i = 0; i < n; ++i) write_score_line(out, table[i]);
  fclose(out);
  std::vector<char> bytes(buf, buf + len);
  free(buf);
  return bytes;
}

void check_terminated(const ScoreEntry &e) {
  if (strnlen(e.player, sizeof e.player) >= sizeof e.player) abort();
}

}  // namespace

// A kept result is taken only when it is the game's own line for it.
void check_kept_result(const std::vector<char> &bytes) {
  std::unique_ptr<ScoreEntry> kept(new ScoreEntry);
  if (!parse_result_line(bytes.data(), bytes.size(), *kept)) return;
  check_terminated(*kept);
  if (kept->pegs < 1 || kept->pegs > MOST_PEGS || kept->time < 0 || kept->time >= CLOCK_LIMIT_SECONDS ||
      strlen(kept->player) > static_cast<size_t>(MOST_NAME_CHARACTERS))
    abort();
  for (const char *c = kept->player; *c; ++c)
    if (!((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == ' ')) abort();
  if (score_line(*kept) != std::string(bytes.begin(), bytes.end())) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::vector<char> bytes(data, data + size);
  check_kept_result(bytes);
  FILE *in = fmemopen(bytes.data(), bytes.size(), "r");
  if (!in) return 0;
  std::unique_ptr<ScoreEntry[]> table(new ScoreEntry[SCORE_LIST_LENGTH]);
  const int filled = read_table(in, table.get());
  // The rest of the file, line by line, into one entry.
  std::unique_ptr<ScoreEntry> one(new ScoreEntry);
  while (read_score_line(in, *one)) check_terminated(*one);
  fclose(in);
  for (int i = 0; i < filled; ++i) check_terminated(table[i]);

  std::vector<char> written = write_table(table.get(), filled);
  if (written.empty()) return 0;
  FILE *again = fmemopen(written.data(), written.size(), "r");
  if (!again) abort();
  std::unique_ptr<ScoreEntry[]> reread(new ScoreEntry[SCORE_LIST_LENGTH]);
  const int refilled = read_table(again, reread.get());
  fclose(again);
  if (refilled != filled) abort();
  for (int i = 0; i < filled; ++i)
    if (strcmp(table[i].player, reread[i].player) != 0 || table[i].pegs != reread[i].pegs ||
        table[i].time != reread[i].time)
      abort();
  if (write_table(reread.get(), refilled) != written) abort();
  return 0;
}
