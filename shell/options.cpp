/*
 * Reads the command line into Options: help, version and a window scale. Unknown arguments are
 * ignored, and a later --scale replaces an earlier one.
 */
#include "shell/options.h"

#include <cstring>

namespace {

// "1".."4" and nothing else.
int scale_value(const char *text) {
  if (!text || std::strlen(text) != 1 || text[0] < '1' || text[0] > '0' + MAX_SCALE) return 0;
  return text[0] - '0';
}

}  // namespace

Options parse_options(int argc, const char *const *argv, bool *bad_scale) {
  Options o;
  if (bad_scale) *bad_scale = false;
  for (int i = 1; i < argc; ++i) {
    const char *a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      o.version = true;
    } else if (std::strcmp(a, "--scale") == 0 || std::strncmp(a, "--scale=", 8) == 0) {
      // a[7] is '=' only in the "--scale=" form. A bare "--scale" uses up the next argument, or
      // gets nullptr at the end, which scale_value turns into 0 and reports through bad_scale.
      const char *value = a[7] == '=' ? a + 8 : (i + 1 < argc ? argv[++i] : nullptr);
      const int s = scale_value(value);
      if (s == 0 && bad_scale) *bad_scale = true;
      o.scale = s;
    }
  }
  return o;
}
