#!/usr/bin/env bash
# The Debian packages, as a packager and a player meet them:
# - built with `dpkg-buildpackage -us -uc -b` in a clean copy of the sources,
#   without a network and without a compiler warning: hoplar (the game,
#   stripped), hoplar-data (its pictures and sounds, for every architecture)
#   and hoplar-dbgsym (the symbols);
# - lintian --pedantic shows no tag at all (what it would say and is accepted
#   is overridden, with the reason, in debian/*.lintian-overrides);
# - installed with apt-get: the game in /usr/games, its files in
#   /usr/share/games/hoplar with the fonts linked to fonts-lato's and
#   fonts-dancingscript's, the manual page compressed and naming that folder
#   and the version, the menu entry and AppStream data valid;
# - played by a player who is not root: the main menu, a won game and its
#   score saved in the player's own folder;
# - purged: nothing of the game is left on the system (the player's scores are
#   the player's).
# It installs packages, so it needs root; it is skipped otherwise.
source "$(dirname "$0")/lib.sh" "$@"

REPO=$(cd "$HERE/../.." && pwd)
VERSION=$(cat "$REPO/VERSION")
if [ "$(id -u)" -ne 0 ]; then
  log "SKIP: installing packages needs root"
  exit 77
fi
for p in hoplar hoplar-data hoplar-dbgsym; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok" &&
    fail "$p is installed on this machine; the test would remove it"
done

PACKAGES=(hoplar hoplar-data)
purge() {
  local p installed=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv "not-installed" && installed+=("$p")
  done
  [ ${#installed[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed[@]}"
}
# Whatever happens, the machine is left without the packages.
trap 'purge >/dev/null 2>&1; cleanup' EXIT
chmod 755 "$WORK" # apt reads the packages as its own user

# --- The build, in a clean copy: what git tracks and would track, or, outside
# a checkout, the tree without its build folders. The copy is made at the
# same place every time (in the test's output folder, emptied first) and the
# compiler's results are kept by ccache in the build folder, so a later run
# compiles only what changed; the packages are built all the same.
PKG=$OUT/package
SRC=$PKG/hoplar
mkdir -p "$SRC"
open_to_others "$PKG" # lintian and apt read the packages as users of their own
cached=()
if command -v ccache >/dev/null; then
  cached=(CCACHE_DIR="$BUILD/tests/ccache-debian-package" CMAKE_C_COMPILER_LAUNCHER=ccache
    CMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if git -C "$REPO" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$REPO" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$SRC")
else
  tar -C "$REPO" --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . | tar -C "$SRC" -xf -
fi
[ -e "$SRC/debian/rules" ] || fail "no debian/ in the copy of the sources"
[ -e "$SRC/debian/files" ] || [ -e "$SRC/debian/hoplar" ] && fail "the copy holds a package build's leftovers"
offline=()
if unshare -n true 2>/dev/null; then
  offline=(unshare -n) # no network but the loopback's
else
  log "cannot take the network away here; building with it"
fi
log "building the packages"
(cd "$SRC" && env "${cached[@]}" DEB_BUILD_OPTIONS="parallel=$(nproc)" "${offline[@]}" dpkg-buildpackage -us -uc -b) \
  >"$OUT/build.log" 2>&1 || fail "dpkg-buildpackage: $(tail -20 "$OUT/build.log")"
arch=$(dpkg --print-architecture)
GAME_DEB=$PKG/hoplar_${VERSION}_$arch.deb
DATA_DEB=$PKG/hoplar-data_${VERSION}_all.deb
DBG_DEB=$PKG/hoplar-dbgsym_${VERSION}_$arch.deb
for deb in "$GAME_DEB" "$DATA_DEB" "$DBG_DEB"; do
  [ -f "$deb" ] || fail "not built: $(basename "$deb") (built: $(cd "$PKG" && ls -- *.deb))"
done
grep -q -- "-D_FORTIFY_SOURCE=2" "$OUT/build.log" && grep -q -- "-z,now" "$OUT/build.log" ||
  fail "the build did not use the hardening flags"
# Debian's compiler finds nothing to warn of: the test build, made with
# clang, no longer judges the game's sources with GCC.
warnings=$(grep -E '^[^ ]+:[0-9]+:([0-9]+:)? warning: ' "$OUT/build.log")
[ -z "$warnings" ] || fail "Debian's compiler warned: $warnings"
rm -rf "$SRC" # the packages and the build's log are what is kept

# The binary is stripped; its symbols are in the dbgsym package, under its build id.
mkdir "$WORK/unpacked" "$WORK/dbg"
dpkg-deb -x "$GAME_DEB" "$WORK/unpacked"
dpkg-deb -x "$DBG_DEB" "$WORK/dbg"
binary=$WORK/unpacked/usr/games/hoplar
readelf -S "$binary" 2>/dev/null | grep -q '\.debug_info' && fail "the packaged binary is not stripped"
build_id=$(readelf -n "$binary" 2>/dev/null | sed -n 's/.*Build ID: //p')
[ -n "$build_id" ] || fail "the binary has no build id"
symbols=$WORK/dbg/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$symbols" ] && readelf -S "$symbols" 2>/dev/null | grep -q '\.debug_info' ||
  fail "no symbols for build id $build_id in the dbgsym package: $(cd "$WORK/dbg" && find . -type f)"
# The pictures and sounds are in the data package, for every architecture.
dpkg-deb -c "$GAME_DEB" | grep -q 'usr/share/games/' && fail "the game's package holds data files"
[ "$(dpkg-deb -f "$DATA_DEB" Architecture)" = all ] || fail "hoplar-data is not Architecture: all"
# The fonts are links (to fonts-lato's and fonts-dancingscript's files), never files.
shipped=$(dpkg-deb -c "$DATA_DEB" | grep -iE '\.(ttf|otf)$' | grep -v '^l')
[ -z "$shipped" ] || fail "hoplar-data ships font files: $shipped"

# --- lintian, pedantic: nothing to say.
lintian_user=()
id nobody >/dev/null 2>&1 && lintian_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
chmod -R a+rX "$PKG"
"${lintian_user[@]}" env HOME="$WORK" lintian -E --pedantic --display-info --fail-on error,warning \
  "$GAME_DEB" "$DATA_DEB" "$DBG_DEB" >"$OUT/lintian.log" 2>&1
lintian_status=$?
grep -E '^[EWIPX]: ' "$OUT/lintian.log" && fail "lintian: $(cat "$OUT/lintian.log")"
[ "$lintian_status" -eq 0 ] || fail "lintian failed: $(cat "$OUT/lintian.log")"

# --- Installed with apt-get.
log "installing the packages"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$GAME_DEB" "$DATA_DEB" >"$OUT/apt.log" 2>&1 ||
  fail "apt-get install: $(tail -20 "$OUT/apt.log")"
[ "$(/usr/games/hoplar --version)" = "Hoplar $VERSION" ] || fail "--version: $(/usr/games/hoplar --version)"
DATA=/usr/share/games/hoplar
for f in images/test1.dat images/asmallcross.bmp images/cy.gif sounds/fanfare.wav hints/afullcross.hints about.html; do
  [ -f "$DATA/$f" ] || fail "not installed: $DATA/$f"
done
for font in "Garrison Sans BOLD.ttf=/usr/share/fonts/truetype/lato/Lato-Bold.ttf" \
  "ink.TTF=/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf"; do
  link=$DATA/images/${font%%=*}
  [ -L "$link" ] && [ "$(readlink -f "$link")" = "${font#*=}" ] ||
    fail "$link is not a link to ${font#*=}: $(ls -l "$link")"
done
man=/usr/share/man/man6/hoplar.6.gz
[ -f "$man" ] || fail "no compressed manual page $man"
zcat "$man" | grep -qxF ".I $DATA" || fail "the manual page does not name $DATA"
zcat "$man" | grep -qF "\"Hoplar $VERSION\"" || fail "the manual page shows another version"
entry=/usr/share/applications/net.hoplar.Hoplar.desktop
grep -qx "Exec=/usr/games/hoplar" "$entry" || fail "the menu entry does not run /usr/games/hoplar"
desktop-file-validate "$entry" >"$OUT/desktop.log" 2>&1 || fail "menu entry: $(cat "$OUT/desktop.log")"
appstreamcli validate --no-net /usr/share/metainfo/net.hoplar.Hoplar.metainfo.xml >"$OUT/appstream.log" 2>&1 ||
  fail "AppStream data: $(cat "$OUT/appstream.log")"
for doc in copyright changelog.gz NEWS.gz README.md.gz; do
  [ -f "/usr/share/doc/hoplar/$doc" ] || fail "no /usr/share/doc/hoplar/$doc"
done
zcat /usr/share/doc/hoplar/NEWS.gz | grep -q "^Version $VERSION" || fail "the installed NEWS does not name $VERSION"
zcat /usr/share/doc/hoplar/changelog.gz | grep -q "^hoplar ($VERSION)" || fail "the installed changelog is not $VERSION's"

# --- Played by a player who is not root, in a home of their own. The screen
# checks compare with the installed pictures and datafile.
PLAY=$DATA
mkdir -p "$REF" "$PIXELS_CACHE"
"$DUMP_ITEMS" "$DATA/images/test1.dat" "$REF" >/dev/null || fail "cannot read the installed datafile's items"
start_xvfb
PHOME=$WORK/player
mkdir -p "$PHOME"
chown "$(id -u nobody):$(id -g nobody)" "$PHOME"
(cd / && exec setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- \
  env -i HOME="$PHOME" PATH=/usr/games:/usr/bin:/bin DISPLAY="$DISPLAY" hoplar) >"$OUT/game.log" 2>&1 &
GAME_PID=$!
leave_intro
win_small_cross
wait_name_entry
key d e b Return
wait_results
hold_esc
wait_menu
hold_esc
expect_exit 0
scores=$PHOME/.local/share/hoplar/txtfiles/hoplar0.txt
[ -f "$scores" ] || fail "no score saved in $scores"
grep -qP '^DEB\t1\t[0-9]+$' "$scores" || fail "the score file holds: $(cat -A "$scores")"
[ "$(stat -c %u "$scores")" = "$(id -u nobody)" ] || fail "the score file is not the player's"

# --- Purged: nothing of the game is left.
listed=$( (dpkg -L hoplar; dpkg -L hoplar-data) | sort -u)
purge >"$OUT/purge.log" 2>&1 || fail "apt-get purge: $(cat "$OUT/purge.log")"
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qv "not-installed" && fail "$p is still known to dpkg"
done
left=""
while read -r path; do
  # Folders the packages share with others (/usr/share/icons/...) stay.
  if [ -L "$path" ] || [ -f "$path" ]; then left+=" $path"; fi
  case $path in *hoplar*) [ -e "$path" ] && left+=" $path" ;; esac
done <<<"$listed"
[ -z "$left" ] || fail "left after the purge:$left"
found=$(find /usr/games /usr/share/games /usr/share/doc /usr/share/applications /usr/share/metainfo \
  /usr/share/man/man6 /usr/share/icons /usr/lib/debug /var/lib/dpkg/info -name '*hoplar*' 2>/dev/null)
[ -z "$found" ] || fail "left after the purge: $found"
pass
