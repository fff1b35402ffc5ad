#!/usr/bin/env bash
# The AppStream data a software centre reads: it validates (pedantic, the
# network left out) and lists screenshots of the game,
# the menu first, each published from its 800x600 copy in docs/
# (https://hoplar.net/screenshots/NAME.png is docs/screenshot-NAME.png).
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
data=$src/data/hoplar.metainfo.xml
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

out=$(appstreamcli validate --pedantic --no-net "$data" 2>&1) || bad "appstreamcli: $out"

mapfile -t images < <(sed -nE 's|.*<image[^>]*>(https://[^<]+)</image>.*|\1|p' "$data")
[ "${#images[@]}" -ge 2 ] || bad "${#images[@]} screenshots listed, expected the menu and a game in play"
[[ ${images[0]:-} == */menu.png ]] || bad "the first screenshot is not the menu: ${images[0]:-none}"
grep -q '<screenshot type="default">' "$data" || bad "no default screenshot"
for url in "${images[@]}"; do
  name=${url##*/}
  copy=$src/docs/screenshot-$name
  [ -f "$copy" ] || { bad "$url has no copy $copy"; continue; }
  # A PNG's width and height, from its header.
  read -r w h < <(od -An -tu1 -j16 -N8 "$copy" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$w x $h" = "800 x 600" ] || bad "$copy is $w x $h, expected 800 x 600"
  grep -q "width=\"$w\" height=\"$h\">$url<" "$data" || bad "$url does not give its size as $w x $h"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the AppStream data validates and shows ${#images[@]} screenshots"
