#!/bin/bash
# Seeds for the font fuzzer: the game's two fonts, the smaller whole and both
# cut short at a few lengths (a damaged download or disk looks like that), and
# the tests' tiny font with a glyph of no width.
# Usage: font_seeds.sh GAME_DIR OUT_DIR
set -eu
game=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
main="$game/images/Garrison Sans BOLD.ttf" name="$game/images/ink.TTF"
for f in "$main" "$name"; do
  [ -f "$f" ] || { echo "FAIL: font $f is missing" >&2; exit 1; }
done
cp "$name" "$out/name-whole"
cp "$(dirname "$0")/../support/fonts/hairline.ttf" "$out/hairline"
for n in 12 200 1024 4096 16384 65536; do
  head -c $n "$main" >"$out/main-$n"
  head -c $n "$name" >"$out/name-$n"
done
