#!/usr/bin/env bash
# The desktop glue (src/desktop/) is the only game code that includes Xlib or
# the library's X11 internals; the build's include roots keep every other
# direction of the layers, but system headers are reachable from anywhere.
set -u
src=$(cd "$(dirname "$0")/../../src" && pwd)
found=$(grep -rnE '^\s*#\s*include\s*[<"](X11/|xalleg\.h)' "$src" --include='*.cpp' --include='*.h' |
  grep -v "^$src/desktop/")
if [ -n "$found" ]; then
  echo "FAIL: X11 headers included outside src/desktop/:" >&2
  echo "$found" >&2
  exit 1
fi
echo "PASS: only src/desktop/ includes X11 headers"
