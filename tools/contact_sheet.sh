#!/bin/bash
# Makes the contact sheet: every screen as the game draws it, then every
# generated picture on its own:
#   tools/contact_sheet.sh <build dir> <out.png>
# The build needs the tests turned on (-DHOPLAR_TESTS=ON). A fresh game folder
# is generated in a temporary folder; the screens are drawn from it by their
# real frame loops (tests/tools/screen_shots.cpp), the datafile's items
# written out by role (tests/tools/dump_items.cpp), and ImageMagick lays
# everything out.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
gen=$build/tools/hoplar_gen
shots=$build/tests/hoplar_screen_shots
dump=$build/tests/hoplar_dump_items
grep -q '^HOPLAR_TESTS:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null ||
  { echo "$build is not a build with the tests: configure it with -DHOPLAR_TESTS=ON" >&2; exit 2; }
cmake --build "$build" --target hoplar_gen hoplar_screen_shots hoplar_dump_items >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" "$work/game"
mkdir "$work/screens" "$work/items" "$work/png"
HOPLAR_GAME_DIR=$work/game "$shots" "$work/screens" >"$work/screens.txt"
"$dump" "$work/game/images/test1.dat" "$work/items" >"$work/items.txt"

# The labels in the game's own main font, which needs no font set-up.
label_font="$work/game/images/Garrison Sans BOLD.ttf"
n=0
add() {  # file label [scale]
  n=$((n + 1))
  local dst
  dst=$(printf '%s/png/%03d.png' "$work" "$n")
  # The mask colour, where the game draws nothing, shows as the sheet's grey.
  if [ -n "${3:-}" ]; then
    convert "$1" -transparent '#ff00ff' -filter point -resize "$3" -background '#7f7f7f' -flatten "$dst"
  else
    convert "$1" -transparent '#ff00ff' -background '#7f7f7f' -flatten "$dst"
  fi
  printf '%s\n' "$2" >"$dst.label"
}
# montage_of FIRST LAST OUT TILE GEOMETRY: the pictures FIRST..LAST added so far.
montage_of() {
  local args=() k p
  for k in $(seq "$1" "$2"); do
    p=$(printf '%s/png/%03d.png' "$work" "$k")
    args+=(-label "$(cat "$p.label")" "$p")
  done
  montage "${args[@]}" -tile "$4" -geometry "$5" -background '#3a3a3a' -fill white -font "$label_font" \
    -pointsize 13 "$3"
}

while read -r f; do add "$f" "screen: $(basename "$f" .bmp)"; done <"$work/screens.txt"
screens=$n

img=$work/game/images
for f in menuok exitb instructions credits restart highscore; do add "$img/$f.gif" "$f.gif" 200%; done
for f in blank red red-b; do add "$img/$f.gif" "$f.gif" 600%; done
for d in 0 1 2 3 4 5 6 7 8 9; do add "$img/n$d.gif" "n$d.gif" 400%; done
add "$img/red1.gif" "red1.gif" 400%
for f in cy star blink blink1; do add "$img/$f.gif" "$f.gif" 500%; done
for f in fly1 fly2 fly3; do add "$img/$f.gif" "$f.gif" 400%; done
add "$img/ippad.gif" "ippad.gif"
add "$img/instrn1.gif" "instrn1.gif"
for f in i i1 i2 i3; do add "$img/$f.gif" "$f.gif"; done
k=0
while read -r f; do
  add "$f" "test1.dat item $k: $(basename "$f" .bmp)"
  k=$((k + 1))
done <"$work/items.txt"
for f in asmallcross aplus afireplace aarrow apyramid adiamond afullcross e \
         smallsquare mediumsquare largesquare smallround biground; do
  add "$img/$f.bmp" "$f.bmp" 800%
done

montage_of 1 "$screens" "$work/screens.png" 5x '320x240+6+6'
montage_of $((screens + 1)) "$n" "$work/pictures.png" 8x '200x150>+6+6'
convert "$work/screens.png" "$work/pictures.png" -background '#3a3a3a' -gravity center -append +repage \
  -depth 8 "$out"
