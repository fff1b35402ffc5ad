#include "scores/scorefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

int (*score_rename)(const char *from, const char *to) = std::rename;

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
bool parse_int(const char *s, size_t n, int &out) {
  size_t i = 0;
  while (i < n && is_blank(s[i])) ++i;
  while (n > i && is_blank(s[n - 1])) --n;
  bool negative = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == n) return false;
  long long v = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Reads one number field into out (left 0 when unreadable).
FieldEnd read_number(FILE *in, int &out) {
  char buf[32];
  size_t kept;
  bool cut;
  const FieldEnd end = read_field(in, buf, sizeof buf, false, kept, cut);
  int v = 0;
  if (!cut && parse_int(buf, kept, v)) out = v;
  return end;
}

}  // namespace

bool read_score_line(FILE *in, score &e) {
  e = score{};
  const int first = getc_unlocked(in);
  if (first == EOF) return false;
  ungetc(first, in);

  size_t kept;
  bool cut;
  if (read_field(in, e.player, sizeof e.player, true, kept, cut) == FieldEnd::Line) return true;
  if (read_number(in, e.pegs) == FieldEnd::Line) return true;
  if (read_number(in, e.time) == FieldEnd::Line) return true;
  skip_line(in);  // anything after a third tab
  return true;
}

void write_score_line(FILE *out, const score &e) { fprintf(out, "%s\t%d\t%d\n", e.player, e.pegs, e.time); }

FILE *open_replacement(const char *path, std::string &tmp) {
  std::vector<char> name(path, path + std::strlen(path));
  static const char suffix[] = ".new-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminator
  const int fd = mkstemp(name.data());
  if (fd < 0) return nullptr;
  tmp = name.data();
  // Same permissions as the file it replaces; a new list is readable by all.
  struct stat old;
  fchmod(fd, stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644);
  FILE *out = fdopen(fd, "w");
  if (!out) {
    close(fd);
    unlink(tmp.c_str());
  }
  return out;
}

namespace {

// Makes the rename itself durable; a failure here loses nothing.
void sync_folder_of(const char *path) {
  std::string folder(path);
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool commit_replacement(FILE *out, const std::string &tmp, const char *path) {
  bool ok = fflush(out) == 0 && !ferror(out) && fsync(fileno(out)) == 0;
  if (fclose(out) != 0) ok = false;
  if (ok && score_rename(tmp.c_str(), path) != 0) ok = false;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  sync_folder_of(path);
  return true;
}
