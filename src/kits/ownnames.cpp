// Making and reading the names of the files the game puts beside a player's files.
#include "kits/ownnames.h"

#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

// Matches the "%016llx" width below: 64 random bits as 16 hex digits, and own_name_pid wants
// exactly that many.
constexpr std::size_t TAG_DIGITS = 16;
// Ten digits reach INT_MAX (2147483647) and keep pid * 10 well inside long long while parsing.
constexpr std::size_t MAX_PID_DIGITS = 10;

std::string random_tag() {
  uint64_t v = 0;
  // Without a full 8 bytes from the kernel, clock, pid and a stack address are mixed instead, so
  // the tag still differs between calls and processes.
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

bool is_tag_digit(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Only lower-case hex passes, as %x writes it: "1a" passes, "1A" does not.
  return std::isxdigit(u) && !std::isupper(u);
}

}  // namespace

std::string own_name_suffix() { return std::to_string(getpid()) + "-" + random_tag(); }

pid_t own_name_pid(const std::string &name, const std::string &prefix, std::string *rest) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t i = prefix.size();
  long long pid = 0;
  const std::size_t digits_from = i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits_from < MAX_PID_DIGITS)
    pid = pid * 10 + (name[i++] - '0');
  // Example: prefix "s.new-" and name "s.new-42-…" give pid 42 here; no digits, 0, over INT_MAX or
  // no '-' after the digits give 0.
  if (i == digits_from || pid <= 0 || pid > INT_MAX || i >= name.size() || name[i] != '-') return 0;
  ++i;
  if (name.size() < i + TAG_DIGITS) return 0;
  for (std::size_t k = i; k < i + TAG_DIGITS; ++k)
    if (!is_tag_digit(name[k])) return 0;
  // Without `rest` the name must end right at the tag.
  if (rest)
    *rest = name.substr(i + TAG_DIGITS);
  else if (name.size() != i + TAG_DIGITS)
    return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing; EPERM means the process exists under another user.
bool process_alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }
