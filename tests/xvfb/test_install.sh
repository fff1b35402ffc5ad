#!/usr/bin/env bash
# Installed as a distribution and a player would have it, and played by a
# player who is not root (root ignores file modes):
# - a system-wide prefix with root-owned, read-only files: first start, an
#   update of the installed files, a second start;
# - started in the player's own folder, where an older version left copies of
#   the game files, the game still plays the installed ones;
# - the play command, whose build folder the player may not write, after the
#   installed copy (it clears those old copies, never the scores);
# - the player's own install under ~/.local, from a build folder of theirs where
#   the system-wide install (sudo) left a manifest they may not write, the
#   play command after it and the install again;
# - uninstalling as the player: the system-wide install, which the player may
#   not remove, fails and says so; their own goes, with the game's folders,
#   and leaves the scores; then root removes the system-wide one.
# The fonts are links to the system's, and a missing one is named, with the
# link's target, when the game starts. The manual page names the data folder of the prefix installed
# to (not the configured one) and the version.
# One player folder throughout: its high scores are kept byte for byte and
# shown by every copy. The menu entry and AppStream data pass their validators.
# And the set-up, when packages are missing and it cannot become root, names
# them and the apt-get line, and stops.
source "$(dirname "$0")/lib.sh" "$@"

REPO=$(cd "$HERE/../.." && pwd)
PLAY=$GAME # the screen checks compare against the build's own pictures
mkdir -p "$PIXELS_CACHE"
chmod 755 "$WORK"
start_xvfb

# The player and a home of their own.
PHOME=$WORK/player
mkdir -p "$PHOME"
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
  RUN_AS=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
  chown "$(id -u nobody):$(id -g nobody)" "$PHOME"
fi
FOLDER=$PHOME/.local/share/hoplar # the player's own folder
SCORES=$FOLDER/txtfiles
# as_player CMD...: CMD as the player, in a clean environment of theirs.
as_player() {
  "${RUN_AS[@]}" env -i HOME="$PHOME" PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" "$@"
}
# A folder the player may only read (when the test is not root, it is ours).
read_only() { [ "$(id -u)" -eq 0 ] || chmod -R a-w "$1"; }
writable() { [ "$(id -u)" -eq 0 ] || chmod -R u+w "$1"; }
trap 'writable "$WORK" 2>/dev/null; cleanup' EXIT

# The scripts and the built game as the player finds them in a checkout that
# is not theirs: readable, not writable.
TREE=$WORK/tree
mkdir -p "$TREE/build"
cp -r "$REPO/scripts" "$TREE/"
cp "$BIN" "$TREE/build/hoplar"
cp -r "$GAME" "$TREE/build/game"
read_only "$TREE/build"

# --- The set-up without root or sudo, packages missing: it explains and stops.
stubs=$WORK/stubs
mkdir -p "$stubs"
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg-query"                # nothing installed
printf '#!/bin/sh\nexit 1\n' >"$stubs/sudo"                      # no password-less sudo
printf '#!/bin/sh\ntouch %s/apt-ran\nexit 0\n' "$WORK" >"$stubs/apt-get"
chmod 755 "$stubs"/*
setup_status=0
"${RUN_AS[@]}" env -i HOME="$PHOME" PATH="$stubs:/usr/bin:/bin" bash "$TREE/scripts/setup.sh" play \
  </dev/null >"$OUT/setup.log" 2>&1 || setup_status=$?
[ "$setup_status" -ne 0 ] || fail "the set-up went on without its packages: $(cat "$OUT/setup.log")"
[ -e "$WORK/apt-ran" ] && fail "the set-up ran apt-get without root"
line="apt-get install build-essential cmake pkg-config liballegro4-dev libfreetype-dev libgif-dev"
line+=" libpng-dev libasound2-dev libx11-dev libxrandr-dev"
line+=" fonts-lato fonts-dancingscript xdg-utils x11-utils"
grep -qxF "  $line" "$OUT/setup.log" || fail "no apt-get line for the missing packages: $(cat "$OUT/setup.log")"
grep -q "sudo: command not found" "$OUT/setup.log" && fail "the set-up tried sudo: $(cat "$OUT/setup.log")"

# play CWD CMD...: the player starts CMD in CWD and leaves the intro.
play() {
  local cwd=$1
  shift
  (cd "$cwd" && as_player "$@") >"$OUT/game.log" 2>&1 &
  GAME_PID=$!
  log "started in $cwd: $*"
  leave_intro
}
# Esc from the main menu ends with 0.
quit() { hold_esc; expect_exit 0; }
# The high-score browser shows the player's two results on Plus.
browse_scores() {
  tap "${MENU_HIGH[@]}"
  wait_browser
  [ "$(browser_rows)" -eq 2 ] || fail "$1: $(browser_rows) rows in the browser, expected the player's 2"
  hold_esc
  wait_menu
}
scores_kept() { cmp -s "$SCORES/hoplar1.txt" "$WORK/scores.before" || fail "$1 changed the player's scores"; }

# --- A system-wide prefix, its files root's and read-only.
SYS=$WORK/system
install_system() {
  cmake --install "$BUILD" --prefix "$SYS" >"$OUT/install.log" 2>&1 || fail "install: $(tail -5 "$OUT/install.log")"
  read_only "$SYS"
}
install_system
for f in bin/hoplar share/hoplar/images/test1.dat share/hoplar/sounds/fanfare.wav share/hoplar/about.html \
  share/hoplar/hints/afullcross.hints \
  share/applications/net.hoplar.Hoplar.desktop \
  share/icons/hicolor/scalable/apps/hoplar.svg share/metainfo/net.hoplar.Hoplar.metainfo.xml \
  share/man/man6/hoplar.6 share/doc/hoplar/LICENSE share/doc/hoplar/NEWS; do
  [ -e "$SYS/$f" ] || fail "not installed: $f"
done
for gone in libexec share/hoplar/hoplar-launch.sh share/hoplar/txtfiles share/applications/hoplar.desktop \
  share/hoplar/images/fonts-license.txt share/doc/hoplar/fonts-license.txt; do
  [ -e "$SYS/$gone" ] && fail "installed, but no longer part of the game: $gone"
done
# The fonts are not shipped again: the game's font files link to the system's.
for font in "Garrison Sans BOLD.ttf=/usr/share/fonts/truetype/lato/Lato-Bold.ttf" \
  "ink.TTF=/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf"; do
  link=$SYS/share/hoplar/images/${font%%=*}
  [ -L "$link" ] || fail "not a link to the system's font: $link"
  [ "$(readlink "$link")" = "${font#*=}" ] || fail "$link links to $(readlink "$link"), expected ${font#*=}"
done
# Every icon picture the generator drew is installed in its size's folder.
if [ -d "$BUILD/icons/hicolor" ]; then
  for png in $(cd "$BUILD/icons/hicolor" && find . -name hoplar.png); do
    cmp -s "$BUILD/icons/hicolor/$png" "$SYS/share/icons/hicolor/$png" || fail "icon not installed: $png"
  done
fi
as_player test -w "$SYS/share/hoplar/images/test1.dat" && fail "the player may write the installed game files"
# The about page is the build's, and needs nothing from a network.
about=$SYS/share/hoplar/about.html
cmp -s "$about" "$GAME/about.html" || fail "the about page differs from the build's game folder"
grep -qiE '<(link|script|img|iframe)|url\(|@import' "$about" && fail "the about page loads other files"

entry=$SYS/share/applications/net.hoplar.Hoplar.desktop
grep -qx "Exec=$SYS/bin/hoplar" "$entry" || fail "the menu entry does not run the installed game"
grep -qx "Icon=hoplar" "$entry" || fail "the menu entry has no icon"
grep -qx "StartupWMClass=Hoplar" "$entry" || fail "the menu entry names no window class"
desktop-file-validate "$entry" >"$OUT/desktop.log" 2>&1 || fail "menu entry: $(cat "$OUT/desktop.log")"
appstreamcli validate --no-net "$SYS/share/metainfo/net.hoplar.Hoplar.metainfo.xml" >"$OUT/appstream.log" 2>&1 ||
  fail "AppStream data: $(cat "$OUT/appstream.log")"
# Every address it names is the game's own (its AppStream id's domain, where
# the screenshots are published from docs/).
grep -oE 'https?://[^<" ]+' "$SYS/share/metainfo/net.hoplar.Hoplar.metainfo.xml" | grep -vq '^https://hoplar\.net/' &&
  fail "the AppStream data names an address that is not the game's"
grep -q 'example\.' "$SYS/share/metainfo/net.hoplar.Hoplar.metainfo.xml" &&
  fail "the AppStream data names an example address"
grep -q '<launchable type="desktop-id">net.hoplar.Hoplar.desktop</launchable>' \
  "$SYS/share/metainfo/net.hoplar.Hoplar.metainfo.xml" || fail "the AppStream data does not launch the menu entry"
# man_names PAGE DATA_FOLDER: the page names the data folder and the version.
man_names() {
  grep -qxF ".I $2" "$1" || fail "the manual page $1 does not name the data folder $2: $(grep -A1 '^.SH FILES' "$1")"
  grep -qF "\"Hoplar $(cat "$REPO/VERSION")\"" "$1" || fail "the manual page $1 shows another version: $(head -n1 "$1")"
  if command -v groff >/dev/null; then
    groff -man -Tutf8 -ww -z "$1" 2>"$OUT/man.log"
    [ -s "$OUT/man.log" ] && fail "manual page: $(cat "$OUT/man.log")"
  fi
}
# Installed with --prefix, not to the configured prefix, whose folder it names.
man_names "$SYS/share/man/man6/hoplar.6" "$SYS/share/hoplar"

# First start, from anywhere: the score folder is made, nothing is copied.
play / "$SYS/bin/hoplar"
quit
[ -d "$SCORES" ] || fail "no score folder $SCORES"
[ "$(stat -c %a "$SCORES")" = 700 ] || fail "score folder mode $(stat -c %a "$SCORES"), expected 700"
[ "$(ls -A "$FOLDER")" = txtfiles ] || fail "the player's folder holds more than the scores: $(ls -A "$FOLDER")"
printf 'ACE\t1\t83\nRED FOX\t1\t140\n' >"$WORK/scores.before"
as_player cp "$WORK/scores.before" "$SCORES/hoplar1.txt"

# A font missing from the system: the game names its font file and ends.
font_link="$SYS/share/hoplar/images/Garrison Sans BOLD.ttf"
writable "$SYS"
ln -sfn "$WORK/no-such-font.ttf" "$font_link"
(cd / && exec "${RUN_AS[@]}" env -i HOME="$PHOME" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" "$SYS/bin/hoplar") \
  >"$OUT/game.log" 2>&1 &
GAME_PID=$!
wait_message "images/Garrison Sans BOLD.ttf (a link to $WORK/no-such-font.ttf, which is missing)"
expect_exit 1

# An update of the installed files rewrites them all (the font link again);
# the game starts again.
writable "$SYS"
find "$SYS" -type f -exec touch -d 2000-01-01 {} +
install_system
grep -q "Installing: $SYS/share/hoplar/images/test1.dat" "$OUT/install.log" || fail "the update rewrote nothing"
[ "$(readlink "$font_link")" = /usr/share/fonts/truetype/lato/Lato-Bold.ttf ] || fail "the update left the font link as it was"
play / "$SYS/bin/hoplar"
browse_scores "after the update"
quit
scores_kept "the update"

# The player's folder with an older version's copies of the game files, here
# empty and read-only: started there, the game still plays its installed files.
as_player mkdir -p "$FOLDER/images" "$FOLDER/sounds"
as_player touch "$FOLDER/images/cy.gif"
as_player chmod -R a-w "$FOLDER/images" "$FOLDER/sounds"
play "$FOLDER" "$SYS/bin/hoplar"
quit

# --- The play command after the installed copy: it clears the old copies.
play "$PHOME" env HOPLAR_BUILD="$TREE/build" bash "$TREE/scripts/play.sh"
browse_scores "the play command"
quit
[ -e "$FOLDER/images" ] || [ -e "$FOLDER/sounds" ] && fail "the old copies are still there: $(ls -A "$FOLDER")"
scores_kept "the play command"

# --- The player's own install under ~/.local, as the README has it, from the
# build folder, which is the player's own in real life: the system-wide
# install (root's) left its install_manifest.txt there, which the player may
# not write. (The build folder is handed to the player for the while, its
# own entry only; what is in it stays root's.)
manifest=$BUILD/install_manifest.txt
build_owner=$(stat -c %u:%g "$BUILD")
PLAYER_BUILD=0
if as_player test -r "$BUILD/cmake_install.cmake"; then
  PLAYER_BUILD=1
  if [ "$(id -u)" -eq 0 ]; then
    [ -f "$manifest" ] || fail "the system-wide install left no manifest in the build folder"
    chown 0:0 "$manifest" # as sudo leaves it (a run before this one may have left it the player's)
    as_player test -w "$manifest" && fail "the player may write root's manifest"
    trap 'chown "$build_owner" "$BUILD"; writable "$WORK" 2>/dev/null; cleanup' EXIT
    chown "$(id -u nobody):$(id -g nobody)" "$BUILD"
  fi
  as_player cmake --install "$BUILD" --prefix "$PHOME/.local" >"$OUT/install-user.log" 2>&1 ||
    fail "the player's install: $(tail -5 "$OUT/install-user.log")"
  [ "$(id -u)" -eq 0 ] && chown "$build_owner" "$BUILD"
  grep -qxF "$PHOME/.local/bin/hoplar" "$manifest" || fail "the build folder's manifest is not the player's install"
  man_names "$PHOME/.local/share/man/man6/hoplar.6" "$PHOME/.local/share/hoplar"
  man_names "$SYS/share/man/man6/hoplar.6" "$SYS/share/hoplar"
else
  # A build folder the player may not read (a clone in a private folder):
  # the same install, made for the player and handed over to them.
  log "the player cannot read $BUILD: installing for them"
  cmake --install "$BUILD" --prefix "$PHOME/.local" >"$OUT/install-user.log" 2>&1 ||
    fail "the player's install: $(tail -5 "$OUT/install-user.log")"
  chown -R "$(id -u nobody):$(id -g nobody)" "$PHOME/.local"
fi
scores_kept "the player's install"
play "$PHOME" "$PHOME/.local/bin/hoplar"
browse_scores "the player's install"
quit

# The play command after it leaves the installed files alone, and the
# installed copy plays on after the play command.
play "$PHOME" env HOPLAR_BUILD="$TREE/build" bash "$TREE/scripts/play.sh"
quit
[ -f "$FOLDER/images/test1.dat" ] || fail "the play command removed the player's installed game files"
play / "$PHOME/.local/bin/hoplar"
browse_scores "the player's install after the play command"
quit
scores_kept "playing in turn"

# Uninstalling, as the player. The system-wide install is not theirs to
# remove: the uninstall names what it could not remove and fails.
uninstall() {
  local who=$1
  shift
  if [ "$who" = player ] && [ "$PLAYER_BUILD" = 1 ]; then
    [ "$(id -u)" -eq 0 ] && chown "$(id -u nobody):$(id -g nobody)" "$BUILD"
    as_player env "$@" cmake --build "$BUILD" --target uninstall >"$OUT/uninstall.log" 2>&1
  else
    env "$@" cmake --build "$BUILD" --target uninstall >"$OUT/uninstall.log" 2>&1
  fi
  local status=$?
  [ "$(id -u)" -eq 0 ] && chown "$build_owner" "$BUILD"
  return $status
}
if [ "$(id -u)" -eq 0 ] && [ "$PLAYER_BUILD" = 1 ]; then
  uninstall player HOPLAR_PREFIX="$SYS" && fail "the player's uninstall of root's files succeeded: $(cat "$OUT/uninstall.log")"
  grep -q "could not remove .* installed files" "$OUT/uninstall.log" ||
    fail "the failed uninstall does not say so: $(cat "$OUT/uninstall.log")"
  grep -qF "$SYS/bin/hoplar" "$OUT/uninstall.log" || fail "the failed uninstall names no file: $(cat "$OUT/uninstall.log")"
  [ -e "$SYS/bin/hoplar" ] && [ -e "$SYS/share/hoplar/install_manifest.txt" ] ||
    fail "the failed uninstall removed root's files"
fi
# The player's own install (the build folder's latest): its files and the
# game's folders go, the scores and the folder holding them stay.
uninstall player || fail "the player's uninstall: $(tail -5 "$OUT/uninstall.log")"
for gone in bin/hoplar share/hoplar/images share/hoplar/sounds share/hoplar/hints share/hoplar/about.html \
  share/hoplar/install_manifest.txt share/doc/hoplar share/applications/net.hoplar.Hoplar.desktop \
  share/man/man6/hoplar.6; do
  [ -e "$PHOME/.local/$gone" ] || [ -L "$PHOME/.local/$gone" ] && fail "still installed: ~/.local/$gone"
done
[ "$(ls -A "$FOLDER")" = txtfiles ] || fail "the player's folder holds more than the scores: $(ls -A "$FOLDER")"
scores_kept "uninstalling"
# The system-wide install, by its owner, named by its prefix.
writable "$SYS"
uninstall owner HOPLAR_PREFIX="$SYS" || fail "uninstalling $SYS: $(tail -5 "$OUT/uninstall.log")"
left=$(cd "$SYS" && find . -mindepth 1 -not -type d)
[ -z "$left" ] || fail "left installed under $SYS: $left"
for gone in share/hoplar share/doc/hoplar; do
  [ -e "$SYS/$gone" ] && fail "the game's folder is still there: $SYS/$gone"
done
pass
