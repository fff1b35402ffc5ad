#!/bin/bash
# Makes a contact sheet of every generated picture:
#   tools/contact_sheet.sh <hoplar_gen binary> <out.png>
# Generates a fresh game folder with previews in a temporary folder, then
# lays out the sprites, intro frames, datafile items and layouts with
# ImageMagick.
set -euo pipefail
gen=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" "$work/game" --preview "$work/preview"
mkdir "$work/png"
n=0
add() {  # file label [scale]
  n=$((n + 1))
  local dst
  dst=$(printf '%s/png/%03d.png' "$work" "$n")
  if [ -n "${3:-}" ]; then
    convert "$1" -filter point -resize "$3" -background '#7f7f7f' -flatten "$dst"
  else
    convert "$1" -background '#7f7f7f' -flatten "$dst"
  fi
  printf '%s\n' "$2" >"$dst.label"
}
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
for k in 0 1 2 3 4 5 6 7; do add "$work/preview/item$k.bmp" "test1.dat item $k"; done
for f in asmallcross aplus afireplace aarrow apyramid adiamond afullcross e \
         smallsquare mediumsquare largesquare smallround biground; do
  add "$img/$f.bmp" "$f.bmp" 800%
done
args=()
for p in "$work"/png/*.png; do args+=(-label "$(cat "$p.label")" "$p"); done
montage "${args[@]}" -tile 8x -geometry '200x150>+6+6' -background '#3a3a3a' -fill white \
  -pointsize 13 "$out"
