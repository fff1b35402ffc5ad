#!/usr/bin/env bash
# The Debian packages as a clean builder and a clean system meet them:
# - built with `dpkg-buildpackage -us -uc -b` by a user who is not root,
#   without a network, in a clean Debian chroot that holds the essential
#   packages, build-essential and what `apt-get build-dep` installs for
#   debian/control, nothing else: a package the build uses that the control
#   file does not name stops it;
# - installed into a second clean chroot (the essential and required
#   packages and apt) whose only additions are the packages and what their
#   Depends bring, fonts included; the game started there with --version,
#   its font links pointing at installed fonts;
# - purged there, leaving nothing of the game.
# Both chroots are made by mmdebstrap from this machine's own release and apt
# sources. The build chroot is kept as a tarball named after what it is made
# of (the Build-Depends, the sources, the way it is made), and the downloaded
# packages are kept too, in CACHE_DIR (default /var/cache/hoplar-chroot), so a
# run after the first downloads nothing but the package lists.
#
#   clean_chroot.sh OUT_DIR [CACHE_DIR]
#
# It needs root (chroot, mounts); it is skipped otherwise (exit 77).
set -euo pipefail

if [ "${1:-}" = --installed-check ]; then
  # Run by the second chroot's customize hook: ROOT VERSION.
  root=$2 version=$3
  in_root() { chroot "$root" "$@"; }
  got=$(in_root /usr/games/hoplar --version) || { echo "FAIL: hoplar --version failed: $got"; exit 1; }
  [ "$got" = "Hoplar $version" ] || { echo "FAIL: --version says '$got', not 'Hoplar $version'"; exit 1; }
  echo "installed: $got"
  data=/usr/share/games/hoplar
  for font in "Garrison Sans BOLD.ttf" ink.TTF; do
    target=$(in_root readlink -e "$data/images/$font") ||
      { echo "FAIL: $data/images/$font leads to no installed font"; exit 1; }
    in_root dpkg -S "$target" >/dev/null || { echo "FAIL: no package holds $target"; exit 1; }
    echo "font: $font -> $target"
  done
  # The packages' Recommends are not there: the game starts with its Depends alone.
  for p in x11-utils xdg-utils; do
    if in_root dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok"; then
      echo "FAIL: $p (only recommended) was installed"; exit 1
    fi
  done
  listed=$(in_root dpkg -L hoplar hoplar-data | sort -u)
  DEBIAN_FRONTEND=noninteractive in_root apt-get purge -y -qq hoplar hoplar-data >/dev/null
  for p in hoplar hoplar-data; do
    if in_root dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qv not-installed; then
      echo "FAIL: $p is still known to dpkg after the purge"; exit 1
    fi
  done
  left=""
  while read -r path; do
    # Folders the packages share with others (/usr/share/icons/...) stay.
    if [ -L "$root$path" ] || [ -f "$root$path" ]; then left+=" $path"; fi
    case $path in *hoplar*) [ -e "$root$path" ] && left+=" $path" ;; esac
  done <<<"$listed"
  [ -z "$left" ] || { echo "FAIL: left after the purge:$left"; exit 1; }
  echo "purged: nothing of the game is left"
  exit 0
fi

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO=$(cd "$HERE/../.." && pwd)
OUT=$(mkdir -p "${1:?usage: clean_chroot.sh OUT_DIR [CACHE_DIR]}" && cd "$1" && pwd)
CACHE=${2:-${HOPLAR_CHROOT_CACHE:-/var/cache/hoplar-chroot}}
VERSION=$(cat "$REPO/VERSION")
log() { echo "[$(date +%T)] $*"; }
fail() { log "FAIL: $*"; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  log "SKIP: making and entering chroots needs root"
  exit 77
fi
command -v mmdebstrap >/dev/null || fail "mmdebstrap is missing (scripts/setup.sh test installs it)"

# mmdebstrap gives apt the first free file descriptor, which apt's scripts
# name to dash, and dash reads one digit only ("Bad fd number" from 10 on):
# what this script inherited beyond the standard three (ctest's log, a
# terminal's) is closed, so that mmdebstrap's own start low enough.
for fd in /proc/$$/fd/*; do
  fd=${fd##*/}
  if ((fd > 2 && fd < 255)); then eval "exec $fd>&-"; fi
done
WORK=$(mktemp -d /var/tmp/hoplar-chroot-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$CACHE/debs"
exec 9>"$CACHE/lock"
flock 9 # one run at a time uses the cache

# --- The machine's own release and apt sources, and its apt settings for
# reaching them (a proxy, the validity of a snapshot's lists).
SUITE=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$SUITE" ] || fail "no release code name in /etc/os-release"
SOURCES=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^[[:space:]]*(deb[[:space:]]|Types:.*deb)' "$f" && SOURCES+=("$f")
done
[ ${#SOURCES[@]} -gt 0 ] || fail "this machine has no apt sources"
apt-config dump | grep -E '^Acquire::((http|https|ftp)::Proxy|Check-Valid-Until|Check-Date) ' >"$WORK/apt.conf" || true
MMDEBSTRAP=(mmdebstrap --mode=root --aptopt="$WORK/apt.conf"
  --setup-hook='mkdir -p "$1"/var/cache/apt/archives'
  --setup-hook="sync-in $CACHE/debs /var/cache/apt/archives/")
KEEP_DEBS="sync-out /var/cache/apt/archives $CACHE/debs"

# --- The build chroot, made once for its Build-Depends and sources.
awk 'NF == 0 { exit } /^Build-Depends/ { on = 1; sub(/^[^:]*:/, ""); print; next }
     on && /^[ \t]/ { print; next } { on = 0 }' "$REPO/debian/control" >"$WORK/build-depends"
[ -s "$WORK/build-depends" ] || fail "debian/control names no Build-Depends"
recipe="buildd $SUITE $(dpkg --print-architecture) build-dep no-recommends 1"
key=$( { echo "$recipe"; tr -s ' \t\n' ' ' <"$WORK/build-depends"; cat "${SOURCES[@]}" "$WORK/apt.conf"; } |
  sha256sum | cut -c1-16)
TARBALL=$CACHE/build-$SUITE-$key.tar
if [ -f "$TARBALL" ]; then
  log "build chroot: $TARBALL (kept)"
else
  log "making the build chroot: $recipe, Build-Depends$(tr -s ' \t\n' ' ' <"$WORK/build-depends")"
  mkdir -p "$WORK/deps/debian"
  cp "$REPO/debian/control" "$WORK/deps/debian/control"
  "${MMDEBSTRAP[@]}" --variant=buildd --format=tar \
    --customize-hook="copy-in $WORK/deps /tmp" \
    --customize-hook='DEBIAN_FRONTEND=noninteractive chroot "$1" apt-get build-dep -y -q --no-install-recommends /tmp/deps' \
    --customize-hook='rm -rf "$1"/tmp/deps' \
    --customize-hook="$KEEP_DEBS" \
    "$SUITE" "$TARBALL.part" "${SOURCES[@]}" >"$OUT/build-chroot.log" 2>&1 ||
    fail "mmdebstrap (build chroot): $(tail -30 "$OUT/build-chroot.log")"
  rm -f "$CACHE"/build-*.tar # older chroots, for Build-Depends or sources of before
  mv "$TARBALL.part" "$TARBALL"
fi

# --- The build, in a copy of that chroot, offline, as a user who is not root.
ROOT=$WORK/build-root
mkdir "$ROOT"
tar -C "$ROOT" -xf "$TARBALL"
SRC=$ROOT/build/hoplar
mkdir -p "$SRC"
if git -C "$REPO" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$REPO" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -t "$SRC")
else
  tar -C "$REPO" --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . | tar -C "$SRC" -xf -
fi
builder=65534:65534 # nobody:nogroup in Debian's base-passwd
chown -R "$builder" "$ROOT/build"
log "building the packages in the clean chroot"
unshare --mount --pid --fork --net --uts -- sh -c '
  root=$1 user=$2
  mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" || exit 1
  exec chroot --userspec="$user" "$root" env -i HOME=/build PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
    DEB_BUILD_OPTIONS="parallel=$(nproc)" sh -c "cd /build/hoplar && dpkg-buildpackage -us -uc -b"
' sh "$ROOT" "$builder" >"$OUT/build.log" 2>&1 ||
  fail "dpkg-buildpackage in the clean chroot ($OUT/build.log):
$(grep -E -A6 '^CMake Error|error:' "$OUT/build.log" | head -40)"
arch=$(dpkg --print-architecture)
DEBS=("$ROOT/build/hoplar_${VERSION}_$arch.deb" "$ROOT/build/hoplar-data_${VERSION}_all.deb")
for deb in "${DEBS[@]}"; do
  [ -f "$deb" ] || fail "not built: $(basename "$deb") (built: $(cd "$ROOT/build" && ls -- *.deb))"
  cp "$deb" "$OUT/"
done
log "built: $(cd "$OUT" && ls -- *.deb | tr '\n' ' ')"

# --- Installed into a second clean chroot, with what the Depends bring; the
# game started there, then purged (the hook above, --installed-check).
log "installing them into a clean chroot"
"${MMDEBSTRAP[@]}" --variant=minbase \
  --include="$OUT/hoplar_${VERSION}_$arch.deb" --include="$OUT/hoplar-data_${VERSION}_all.deb" \
  --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
  --customize-hook="$KEEP_DEBS" \
  --customize-hook="bash '$HERE/clean_chroot.sh' --installed-check \"\$1\" '$VERSION'" \
  "$SUITE" /dev/null "${SOURCES[@]}" >"$OUT/install-chroot.log" 2>&1 ||
  fail "installing into the clean chroot: $(grep -E 'FAIL|^E:' "$OUT/install-chroot.log" | head; tail -30 "$OUT/install-chroot.log")"
grep -E '^(installed|font|purged):' "$OUT/install-chroot.log"
log "PASS: built from the Build-Depends alone, installed with the Depends alone, started and purged"
