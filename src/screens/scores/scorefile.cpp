#include "screens/scores/scorefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/random.h>
#include <csignal>
#include <ctime>
#include <cctype>
#include <cstdint>
#include <algorithm>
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
// otherwise it is SCORE_LIST_LENGTH ordinary character.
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

bool read_score_line(FILE *in, ScoreEntry &e) {
  e = ScoreEntry{};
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

std::string score_line(const ScoreEntry &e) {
  char line[sizeof e.player + 32];
  std::snprintf(line, sizeof line, "%.*s\t%d\t%d\n", static_cast<int>(sizeof e.player - 1), e.player, e.pegs, e.time);
  return line;
}

void write_score_line(FILE *out, const ScoreEntry &e) { std::fputs(score_line(e).c_str(), out); }

int read_score_lines(const std::string &text, ScoreEntry *lines, int max) {
  if (text.empty() || max <= 0) return 0;
  FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (!in) return 0;
  int n = 0;
  while (n < max && read_score_line(in, lines[n])) ++n;
  fclose(in);
  return n;
}

namespace {

// The file under a list reader: reads from `fd` and reports the end of the
// file once SCORE_SCAN_MAX bytes have gone by, remembering that it did.
struct ScanCookie {
  int fd;
  size_t left;
  bool over;
};

ssize_t scan_read(void *cookie, char *buf, size_t size) {
  ScanCookie &c = *static_cast<ScanCookie *>(cookie);
  if (c.left == 0) {
    c.over = true;
    return 0;
  }
  if (size > c.left) size = c.left;
  for (;;) {
    const ssize_t n = read(c.fd, buf, size);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) c.left -= static_cast<size_t>(n);
    return n;
  }
}

int scan_close(void *cookie) { return close(static_cast<ScanCookie *>(cookie)->fd); }

}  // namespace

ListRead read_list(const char *path, ScoreEntry *lines, int max, int &count) {
  count = 0;
  bool missing;
  long long size = 0;
  const int fd = open_regular(path, missing, size);
  if (fd < 0) return missing ? ListRead::Missing : ListRead::Unreadable;
  ScanCookie cookie{fd, SCORE_SCAN_MAX, false};
  FILE *in = fopencookie(&cookie, "r", cookie_io_functions_t{scan_read, nullptr, nullptr, scan_close});
  if (!in) {
    close(fd);
    return ListRead::Unreadable;
  }
  while (count < max && read_score_line(in, lines[count])) ++count;
  const bool failed = ferror(in) != 0;
  fclose(in);
  return failed || cookie.over ? ListRead::Unreadable : ListRead::Read;
}

namespace {

std::string base_of(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join_path(const std::string &folder, const std::string &name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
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

// The game's own files beside a list are named NAME-PID-TAG: the pid of the
// process that made them and 16 hex digits of chance. A player's own
// "hoplar0.txt.new-backup" never has that form.
const char TEMP_INFIX[] = ".new-";
const char RESULT_INFIX[] = ".result-";
const char TAKEN_INFIX[] = ".in-";
constexpr size_t TAG_DIGITS = 16;

std::string random_tag() {
  uint64_t v = 0;
  if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    v = (static_cast<uint64_t>(t.tv_sec) << 32) ^ static_cast<uint64_t>(t.tv_nsec) ^
        (static_cast<uint64_t>(getpid()) << 16) ^ reinterpret_cast<uintptr_t>(&v);
  }
  char buf[TAG_DIGITS + 1];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string own_suffix() { return std::to_string(getpid()) + "-" + random_tag(); }

// When `name` is `prefix` PID "-" TAG `rest`, its pid; else 0.
pid_t own_name_pid(const std::string &name, const std::string &prefix, std::string *rest = nullptr) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t i = prefix.size();
  long long pid = 0;
  const size_t digits_from = i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits_from < 10) pid = pid * 10 + (name[i++] - '0');
  if (i == digits_from || pid <= 0 || pid > INT_MAX || i >= name.size() || name[i] != '-') return 0;
  ++i;
  if (name.size() < i + TAG_DIGITS) return 0;
  for (size_t k = i; k < i + TAG_DIGITS; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(name[k])) || std::isupper(static_cast<unsigned char>(name[k])))
      return 0;
  if (rest)
    *rest = name.substr(i + TAG_DIGITS);
  else if (name.size() != i + TAG_DIGITS)
    return 0;
  return static_cast<pid_t>(pid);
}

bool process_alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// A writer that made a temporary file is either still running or the file
// is a day old: either tells it is no longer in use.
constexpr time_t ABANDONED_AFTER_S = 24 * 60 * 60;

// Removes the game's own temporaries of this list that no writer uses any
// more: made by a process that is gone, or abandoned long ago.
void remove_stale_temporaries(const std::string &target) {
  const std::string folder = folder_of(target);
  const std::string prefix = base_of(target) + TEMP_INFIX;
  DIR *d = opendir(folder.c_str());
  if (!d) return;
  const time_t now = time(nullptr);
  while (const dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    const pid_t pid = own_name_pid(name, prefix);
    if (pid == 0) continue;
    struct stat st;
    if (fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if ((pid != getpid() && !process_alive(pid)) || now - st.st_mtime > ABANDONED_AFTER_S)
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
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes renames in a folder durable; a failure here loses nothing.
void sync_folder(const std::string &folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

WriteFault fault_of(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteFault::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
      return WriteFault::Folder;
    default:
      return WriteFault::Failed;
  }
}

// The folder allows no new file, but the list itself may be written: the
// new text over the old, then cut to its length.
WriteFault rewrite_in_place(const std::string &target, const std::string &text) {
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES || errno == EPERM || errno == EROFS ? WriteFault::ReadOnly : fault_of(errno);
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && write_all(fd, text) &&
            ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0;
  const int err = errno;
  if (close(fd) != 0) ok = false;
  return ok ? WriteFault::None : fault_of(err);
}

std::string taken_name(const std::string &file, const std::string &tmp) { return file + TAKEN_INFIX + base_of(tmp); }

// Marks results as taken into the list about to replace the old one, or
// puts them back when it did not.
bool take_results(const std::vector<std::string> &files, const std::string &tmp) {
  for (size_t i = 0; i < files.size(); ++i)
    if (std::rename(files[i].c_str(), taken_name(files[i], tmp).c_str()) != 0 && errno != ENOENT) {
      while (i-- > 0) std::rename(taken_name(files[i], tmp).c_str(), files[i].c_str());
      return false;
    }
  return true;
}

void put_back_results(const std::vector<std::string> &files, const std::string &tmp) {
  for (const std::string &f : files) std::rename(taken_name(f, tmp).c_str(), f.c_str());
}

}  // namespace

WriteFault replace_list(const char *path, const std::string &text, const std::vector<std::string> &taken) {
  if (!*path) return WriteFault::Folder;  // no folder to keep lists in
  const std::string target = list_target(path);
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return WriteFault::NotAFile;
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return errno == EROFS ? WriteFault::Folder : WriteFault::ReadOnly;

  remove_stale_temporaries(target);
  int fd = -1;
  std::string tmp;
  for (int tries = 0; fd < 0 && tries < 8; ++tries) {
    tmp = target + TEMP_INFIX + own_suffix();
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int err = errno;
    const bool refused = err == EACCES || err == EPERM || err == EROFS;
    // In place, results kept aside could not be removed with the write:
    // they wait for a folder that takes files again.
    if (exists && refused && taken.empty()) return rewrite_in_place(target, text);
    return fault_of(err);
  }
  fchmod(fd, exists ? (old.st_mode & 07777) : (0666 & ~current_umask()));
  bool ok = write_all(fd, text) && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  const std::string result_folder = folder_of(path);
  bool took = false;
  if (ok && !taken.empty()) {
    took = take_results(taken, tmp);
    if (!took) {
      ok = false;
      err = errno;
    } else {
      sync_folder(result_folder);
    }
  }
  if (ok && score_rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    if (took) put_back_results(taken, tmp);  // before the temporary goes
    unlink(tmp.c_str());
    return fault_of(err);
  }
  sync_folder(folder_of(target));
  for (const std::string &f : taken) unlink(taken_name(f, tmp).c_str());
  return WriteFault::None;
}

bool keep_result(const char *path, const ScoreEntry &e, std::string &file) {
  file.clear();
  if (!*path) {
    errno = ENOENT;
    return false;
  }
  const std::string folder = folder_of(path);
  const std::string line = score_line(e);
  for (int tries = 0; tries < 8; ++tries) {
    // Written under a name no reader takes, then renamed: a window merging
    // results meanwhile sees it whole or not at all.
    file = join_path(folder, "." + base_of(path) + RESULT_INFIX + own_suffix());
    const std::string part = file + ".part";
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      file.clear();
      return false;
    }
    bool ok = write_all(fd, line) && fsync(fd) == 0;
    int err = errno;
    if (close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (ok && std::rename(part.c_str(), file.c_str()) != 0) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      unlink(part.c_str());
      file.clear();
      errno = err;
      return false;
    }
    sync_folder(folder);
    return true;
  }
  file.clear();
  errno = EEXIST;
  return false;
}

namespace {

bool read_result(const std::string &file, ScoreEntry &e) {
  ScoreEntry one[1];
  int n = 0;
  return read_list(file.c_str(), one, 1, n) == ListRead::Read && n == 1 && (e = one[0]).time != 0;
}

time_t mtime_of(const std::string &file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 ? st.st_mtime : 0;
}

}  // namespace

std::vector<PendingResult> pending_results(const char *path, const std::string &own) {
  if (!*path) return {};
  const std::string folder = folder_of(path);
  const std::string target_folder = folder_of(list_target(path));
  const std::string prefix = "." + base_of(path) + RESULT_INFIX;
  std::vector<std::pair<time_t, PendingResult>> found;
  auto consider = [&](const std::string &file) {
    PendingResult p{file, ScoreEntry{}};
    if (read_result(file, p.result)) found.push_back({mtime_of(file), p});
  };
  if (DIR *d = opendir(folder.c_str())) {
    while (const dirent *e = readdir(d)) {
      const std::string name = e->d_name;
      std::string rest;
      if (own_name_pid(name, prefix, &rest) == 0) continue;
      const std::string file = join_path(folder, name);
      if (rest.empty()) {
        if (file != own) consider(file);
        continue;
      }
      if (rest.compare(0, sizeof TAKEN_INFIX - 1, TAKEN_INFIX) != 0) continue;
      // Taken by a write that stopped: if its new list is no longer there
      // under its temporary name, it was put in place with the result in it.
      const std::string tmp = join_path(target_folder, rest.substr(sizeof TAKEN_INFIX - 1));
      const std::string back = file.substr(0, file.size() - rest.size());
      struct stat st;
      if (lstat(tmp.c_str(), &st) == 0) {
        if (std::rename(file.c_str(), back.c_str()) == 0 && back != own) consider(back);
      } else if (errno == ENOENT) {
        unlink(file.c_str());
      }
    }
    closedir(d);
  }
  if (!own.empty()) consider(own);
  std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<PendingResult> out;
  for (auto &f : found) out.push_back(f.second);
  return out;
}

namespace {

std::string lock_record() { return "hoplar " + std::to_string(getpid()) + "\n"; }

// The pid a lock file names, or 0.
pid_t recorded_holder(int fd) {
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  int pid = 0;
  if (std::sscanf(buf, "hoplar %d\n", &pid) != 1 || pid <= 0) return 0;
  return pid;
}

// Opens the folder's lock file, made 0600 if need be; -1 when it cannot be
// had, or when it is not a private file of this user (then it is no lock
// of ours).
int open_lock_file(const std::string &folder) {
  const std::string file = join_path(folder, LOCK_FILE);
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      ((st.st_mode & 077) != 0 && fchmod(fd, 0600) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

ListLock::ListLock(const char *path, int patience_ms) {
  constexpr int POLL_MS = 20;
  for (int waited = 0;; waited += POLL_MS) {
    if (attempt(path) || holder_ == LockHolder::NoLockHere || waited >= patience_ms) return;
    usleep(POLL_MS * 1000);
  }
}

bool ListLock::attempt(const char *path) {
  if (!*path) {
    holder_ = LockHolder::NoLockHere;
    return false;
  }
  const std::string target = list_target(path);
  int fd = open_lock_file(folder_of(target));
  bool record = fd >= 0;
  if (fd < 0) fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    holder_ = LockHolder::NoLockHere;
    return false;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const pid_t pid = record ? recorded_holder(fd) : 0;
    holder_ = pid > 0 && process_alive(pid) ? LockHolder::Game : LockHolder::Other;
    close(fd);
    return false;
  }
  if (record) {
    const std::string r = lock_record();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, r.data(), r.size(), 0) != static_cast<ssize_t>(r.size())) {
      // The lock is ours all the same; a waiter just cannot tell who has it.
    }
  }
  fd_ = fd;
  record_ = record;
  holder_ = LockHolder::None;
  return true;
}

ListLock::~ListLock() {
  if (fd_ < 0) return;
  if (record_ && ftruncate(fd_, 0) != 0) {
    // A stale record names a process that is gone or not writing: harmless.
  }
  close(fd_);  // closing the file lets the lock go
}
