// Reading and writing one line of a high-score list.
#include "screens/scores/scoreline.h"

#include <climits>

namespace {

enum class FieldEnd { Tab, Line };

// A CR closes the line when a LF or the end of the file follows it;
// otherwise it is an ordinary character.
bool cr_closes_line(FILE *in) {
  const int c = getc_unlocked(in);
  if (c == '\n' || c == EOF) return true;
  ungetc(c, in);
  return false;
}

// Reads up to the next tab or the line end, keeping at most cap - 1
// characters in buf (terminated) and dropping the rest. `kept` is the number
// kept, `cut` whether any were dropped. NUL bytes are dropped when drop_nul,
// else kept (so a number holding one does not read as a number).
FieldEnd read_field(FILE *in, char *buf, size_t cap, bool drop_nul, size_t &kept, bool &cut) {
  kept = 0;
  cut = false;
  for (;;) {
    const int c = getc_unlocked(in);
    FieldEnd end;
    if (c == EOF || c == '\n') {
      end = FieldEnd::Line;
    } else if (c == '\t') {
      end = FieldEnd::Tab;
    } else if (c == '\r' && cr_closes_line(in)) {
      end = FieldEnd::Line;
    } else {
      if (c == '\0' && drop_nul) continue;
      if (kept + 1 < cap)
        buf[kept++] = static_cast<char>(c);
      else
        cut = true;
      continue;
    }
    buf[kept] = '\0';
    return end;
  }
}

void skip_line(FILE *in) {
  size_t kept;
  bool cut;
  char sink[1];
  while (read_field(in, sink, sizeof sink, true, kept, cut) == FieldEnd::Tab) {
  }
}

bool is_blank(char c) { return c == ' ' || c == '\r'; }

// A decimal int with optional sign and surrounding blanks, nothing else.
bool parse_int(const char *text, size_t length, int &out) {
  size_t i = 0;
  while (i < length && is_blank(text[i])) ++i;
  while (length > i && is_blank(text[length - 1])) --length;
  bool negative = false;
  if (i < length && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == length) return false;
  long long value = 0;
  for (; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

// Reads one number field into out (left 0 when unreadable).
FieldEnd read_number(FILE *in, int &out) {
  char digits[32];
  size_t kept;
  bool cut;
  const FieldEnd end = read_field(in, digits, sizeof digits, false, kept, cut);
  int value = 0;
  if (!cut && parse_int(digits, kept, value)) out = value;
  return end;
}

}  // namespace

bool read_score_line(FILE *in, ScoreEntry &entry) {
  entry = ScoreEntry{};
  const int first = getc_unlocked(in);
  if (first == EOF) return false;
  ungetc(first, in);

  size_t kept;
  bool cut;
  if (read_field(in, entry.player, sizeof entry.player, true, kept, cut) == FieldEnd::Line) return true;
  if (read_number(in, entry.pegs) == FieldEnd::Line) return true;
  if (read_number(in, entry.time) == FieldEnd::Line) return true;
  skip_line(in);  // anything after a third tab
  return true;
}

namespace {

// Plain decimal digits only, no sign and no leading zero (the writer's %d),
// at most `most`: the number's end in `end`, or nullptr.
const char *plain_number(const char *at, const char *end, int most, int &out) {
  const char *p = at;
  long long value = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    value = value * 10 + (*p - '0');
    if (value > most) return nullptr;
    ++p;
  }
  if (p == at || (*at == '0' && p - at > 1)) return nullptr;
  out = static_cast<int>(value);
  return p;
}

bool name_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; }

}  // namespace

bool parse_result_line(const char *bytes, std::size_t size, ScoreEntry &entry) {
  entry = ScoreEntry{};
  const char *p = bytes, *end = bytes + size;
  ScoreEntry got{};
  int n = 0;
  while (p < end && name_character(*p)) {
    if (n == MOST_NAME_CHARACTERS) return false;
    got.player[n++] = *p++;
  }
  if (p == end || *p++ != '\t') return false;
  if (!(p = plain_number(p, end, MOST_PEGS, got.pegs)) || got.pegs < 1) return false;
  if (p == end || *p++ != '\t') return false;
  if (!(p = plain_number(p, end, CLOCK_LIMIT_SECONDS - 1, got.time))) return false;
  if (p == end || *p++ != '\n' || p != end) return false;
  entry = got;
  return true;
}

std::string score_line(const ScoreEntry &entry) {
  constexpr int MAX_NAME = static_cast<int>(sizeof entry.player - 1);
  char line[sizeof entry.player + 32];
  std::snprintf(line, sizeof line, "%.*s\t%d\t%d\n", MAX_NAME, entry.player, entry.pegs, entry.time);
  return line;
}

void write_score_line(FILE *out, const ScoreEntry &entry) { std::fputs(score_line(entry).c_str(), out); }
