#!/usr/bin/env bash
# Installed as a distribution and a player would have it, and played by a
# player who is not root (root ignores file modes):
# - a system-wide prefix with root-owned, read-only files: first start, an
#   update of the installed files, a second start;
# - started in the player's own folder, where an older version left copies of
#   the game files, the game still plays the installed ones;
# - the play command, whose build folder the player may not write, after the
#   installed copy (it clears those old copies, never the scores);
# - the player's own install under ~/.local, the play command after it and the
#   install again; uninstalling leaves the scores.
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
  share/hoplar/images/fonts-license.txt share/applications/hoplar.desktop \
  share/icons/hicolor/scalable/apps/hoplar.svg share/metainfo/net.hoplar.Hoplar.metainfo.xml \
  share/man/man6/hoplar.6 share/doc/hoplar/LICENSE share/doc/hoplar/fonts-license.txt; do
  [ -e "$SYS/$f" ] || fail "not installed: $f"
done
for gone in libexec share/hoplar/hoplar-launch.sh share/hoplar/txtfiles; do
  [ -e "$SYS/$gone" ] && fail "installed, but no longer part of the game: $gone"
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

entry=$SYS/share/applications/hoplar.desktop
grep -qx "Exec=$SYS/bin/hoplar" "$entry" || fail "the menu entry does not run the installed game"
grep -qx "Icon=hoplar" "$entry" || fail "the menu entry has no icon"
grep -qx "StartupWMClass=Hoplar" "$entry" || fail "the menu entry names no window class"
desktop-file-validate "$entry" >"$OUT/desktop.log" 2>&1 || fail "menu entry: $(cat "$OUT/desktop.log")"
appstreamcli validate --no-net "$SYS/share/metainfo/net.hoplar.Hoplar.metainfo.xml" >"$OUT/appstream.log" 2>&1 ||
  fail "AppStream data: $(cat "$OUT/appstream.log")"
if command -v groff >/dev/null; then
  groff -man -Tutf8 -ww -z "$SYS/share/man/man6/hoplar.6" 2>"$OUT/man.log"
  [ -s "$OUT/man.log" ] && fail "manual page: $(cat "$OUT/man.log")"
fi

# First start, from anywhere: the score folder is made, nothing is copied.
play / "$SYS/bin/hoplar"
quit
[ -d "$SCORES" ] || fail "no score folder $SCORES"
[ "$(stat -c %a "$SCORES")" = 700 ] || fail "score folder mode $(stat -c %a "$SCORES"), expected 700"
[ "$(ls -A "$FOLDER")" = txtfiles ] || fail "the player's folder holds more than the scores: $(ls -A "$FOLDER")"
printf 'ACE\t1\t83\nRED FOX\t1\t140\n' >"$WORK/scores.before"
as_player cp "$WORK/scores.before" "$SCORES/hoplar1.txt"

# An update of the installed files rewrites them all; the game starts again.
writable "$SYS"
find "$SYS" -type f -exec touch -d 2000-01-01 {} +
install_system
grep -q "Installing: $SYS/share/hoplar/images/test1.dat" "$OUT/install.log" || fail "the update rewrote nothing"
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

# --- The player's own install under ~/.local, as the README has it. (The
# install notes what it installed in the build folder, which is the player's
# own in real life.)
manifest=$BUILD/install_manifest.txt
if as_player test -r "$BUILD/cmake_install.cmake"; then
  touch "$manifest"
  [ "$(id -u)" -eq 0 ] && chown "$(id -u nobody)" "$manifest"
  as_player cmake --install "$BUILD" --prefix "$PHOME/.local" >"$OUT/install-user.log" 2>&1 ||
    fail "the player's install: $(tail -5 "$OUT/install-user.log")"
  [ "$(id -u)" -eq 0 ] && chown root "$manifest"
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

# Uninstalling removes what was installed and never the scores.
cmake --build "$BUILD" --target uninstall >"$OUT/uninstall.log" 2>&1 || fail "uninstall: $(tail -5 "$OUT/uninstall.log")"
[ -e "$PHOME/.local/bin/hoplar" ] && fail "the game is still installed"
[ -e "$FOLDER/images/test1.dat" ] && fail "the game files are still installed"
scores_kept "uninstalling"
pass
