#!/usr/bin/env bash
# The game's version is written once, in VERSION; every place a player or a
# packager reads it must show that number: the game's --version, the newest
# entry of NEWS, of the AppStream data's releases and of debian/changelog (the
# packaging is the game's own, so the package's version is the game's, with no
# Debian revision). The manual page takes it from the build (checked on the
# installed page by the install tests).
# Usage: version_agrees.sh HOPLAR_BINARY
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
binary=$1
failures=0
bad() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mapfile -t lines <"$src/VERSION"
version=${lines[0]:-}
[ "${#lines[@]}" -eq 1 ] || bad "VERSION holds ${#lines[@]} lines, expected one"
[[ $version =~ ^[0-9]+(\.[0-9]+)+$ ]] || bad "VERSION is not a version number: '$version'"

# Each place: its name, and the version it shows.
shown_by_game=$("$binary" --version)
news=$(sed -nE 's/^Version ([^ ]+).*/\1/p' "$src/NEWS" | head -n1)
appstream=$(sed -nE 's/.*<release version="([^"]+)".*/\1/p' "$src/data/hoplar.metainfo.xml" | head -n1)
debian=$(sed -nE '1s/^hoplar \(([^)]+)\).*/\1/p' "$src/debian/changelog")
places=(
  "hoplar --version|$shown_by_game|Hoplar $version"
  "NEWS, newest entry|$news|$version"
  "AppStream data, newest release|$appstream|$version"
  "debian/changelog, newest entry|$debian|$version"
)
for place in "${places[@]}"; do
  IFS='|' read -r name shown expected <<<"$place"
  [ "$shown" = "$expected" ] || bad "$name shows '$shown', expected '$expected'"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS: version $version everywhere"
