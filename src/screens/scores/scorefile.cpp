#include "screens/scores/scorefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "kits/files.h"

int (*score_rename)(const char *from, const char *to) = std::rename;
int list_lock_patience_ms = LIST_LOCK_PATIENCE_MS;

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

std::string score_line(const score &e) {
  char line[sizeof e.player + 32];
  std::snprintf(line, sizeof line, "%.*s\t%d\t%d\n", static_cast<int>(sizeof e.player - 1), e.player, e.pegs, e.time);
  return line;
}

void write_score_line(FILE *out, const score &e) { std::fputs(score_line(e).c_str(), out); }

int read_score_lines(const std::string &text, score *lines, int max) {
  if (text.empty() || max <= 0) return 0;
  FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (!in) return 0;
  int n = 0;
  while (n < max && read_score_line(in, lines[n])) ++n;
  fclose(in);
  return n;
}

namespace {

// Keeps only the whole lines of `text` (up to and including its last LF).
void keep_whole_lines(std::string &text) {
  const size_t last = text.rfind('\n');
  text.resize(last == std::string::npos ? 0 : last + 1);
}

// Cuts `text` before its first line longer than SCORE_LINE_MAX; true if cut.
bool cut_long_line(std::string &text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t length = (end == std::string::npos ? text.size() : end + 1) - start;
    if (length > SCORE_LINE_MAX) {
      text.resize(start);
      return true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

ListRead read_list(const char *path, std::string &text) {
  const FileRead got = read_bounded(path, SCORE_FILE_MAX, text);
  if (got == FileRead::Missing) return ListRead::Missing;
  bool whole = got == FileRead::Whole;
  if (!whole) keep_whole_lines(text);
  if (cut_long_line(text)) whole = false;
  return whole ? ListRead::Whole : ListRead::Part;
}

namespace {

std::string base_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a list's path stands for: symbolic links followed, each relative
// link from its own folder. The target need not exist.
std::string list_target(const char *path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::vector<char> link(PATH_MAX + 1);
    const ssize_t n = readlink(p.c_str(), link.data(), PATH_MAX);
    if (n <= 0) break;
    const std::string to(link.data(), static_cast<size_t>(n));
    p = to[0] == '/' ? to : folder_of(p) + "/" + to;
  }
  return p;
}

const char TEMP_INFIX[] = ".new-";
const char TEMP_PATTERN[] = "XXXXXX";

// Removes the list's temporary files left by a crash (only taken under the
// list's lock, so none of them is another window's write in progress).
void remove_stale_temporaries(const std::string &target) {
  const std::string folder = folder_of(target);
  const std::string prefix = base_of(target) + TEMP_INFIX;
  const size_t length = prefix.size() + sizeof TEMP_PATTERN - 1;
  DIR *d = opendir(folder.c_str());
  if (!d) return;
  while (const dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0)
      unlinkat(dirfd(d), name.c_str(), 0);
  }
  closedir(d);
}

mode_t current_umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool write_all(int fd, const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing.
void sync_folder(const std::string &folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The folder allows no new file, but the list itself may be written: the
// new text over the old, then cut to its length.
bool rewrite_in_place(const std::string &target, const std::string &text) {
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && write_all(fd, text) &&
            ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  return ok;
}

}  // namespace

bool replace_list(const char *path, const std::string &text) {
  const std::string target = list_target(path);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;

  remove_stale_temporaries(target);
  std::string tmp = target + TEMP_INFIX + TEMP_PATTERN;
  const int fd = mkstemp(&tmp[0]);
  if (fd < 0) {
    const bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
    return exists && refused && rewrite_in_place(target, text);
  }
  fchmod(fd, exists ? (old.st_mode & 07777) : (0666 & ~current_umask()));
  bool ok = write_all(fd, text) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && score_rename(tmp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(tmp.c_str());
    return false;
  }
  sync_folder(folder_of(target));
  return true;
}

ListLock::ListLock(const char *path, int patience_ms) {
  const int fd = open(folder_of(list_target(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  constexpr int POLL_MS = 20;
  for (int waited = 0;; waited += POLL_MS) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= patience_ms) break;
    usleep(POLL_MS * 1000);
  }
  close(fd);
}

ListLock::~ListLock() {
  if (fd_ >= 0) close(fd_);  // closing the folder lets the lock go
}
