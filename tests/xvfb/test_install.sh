#!/usr/bin/env bash
# Installed like any Linux game: `cmake --install` puts the game, its files, a
# launcher, a menu entry and an icon under a prefix; the launcher plays in the
# player's own folder; a second start leaves the scores alone; uninstalling
# removes what was installed and never the scores.
source "$(dirname "$0")/lib.sh" "$@"

prefix=$WORK/prefix
export XDG_DATA_HOME=$WORK/data
PLAY=$XDG_DATA_HOME/hoplar   # the player's folder, made by the launcher
mkdir -p "$REF" "$PIXELS_CACHE" "$WORK/home"
"$DUMP_ITEMS" "$GAME/images/test1.dat" "$REF" || fail "cannot dump the datafile items"

cmake --install "$BUILD" --prefix "$prefix" >"$OUT/install.log" 2>&1 || fail "install: $(tail -5 "$OUT/install.log")"
for f in bin/hoplar libexec/hoplar/hoplar share/hoplar/hoplar-launch.sh share/hoplar/images/test1.dat \
  share/hoplar/sounds/fanfare.wav share/applications/hoplar.desktop share/icons/hicolor/scalable/apps/hoplar.svg; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -qx "Exec=$prefix/bin/hoplar" "$prefix/share/applications/hoplar.desktop" || fail "the menu entry does not run the launcher"
grep -qx "Icon=hoplar" "$prefix/share/applications/hoplar.desktop" || fail "the menu entry has no icon"

# launch: the installed launcher, started from elsewhere, as from a desktop menu.
launch() {
  [ -n "${DISPLAY:-}" ] || start_xvfb
  (cd / && exec env HOME="$WORK/home" "$prefix/bin/hoplar") >"$OUT/game.log" 2>&1 &
  GAME_PID=$!
  leave_intro
}

launch
[ -d "$PLAY/txtfiles" ] && [ -f "$PLAY/images/test1.dat" ] || fail "the launcher did not set up $PLAY"
hold_esc
expect_exit 0

# A second start keeps the player's scores byte for byte.
printf 'ACE\t1\t83\nRED FOX\t1\t140\n' >"$PLAY/txtfiles/hoplar0.txt"
cp "$PLAY/txtfiles/hoplar0.txt" "$WORK/scores.before"
launch
hold_esc
expect_exit 0
cmp -s "$PLAY/txtfiles/hoplar0.txt" "$WORK/scores.before" || fail "the second start changed the scores"

# Uninstall: the installed files go, the scores stay.
cmake --build "$BUILD" --target uninstall >"$OUT/uninstall.log" 2>&1 || fail "uninstall: $(tail -5 "$OUT/uninstall.log")"
[ -e "$prefix/bin/hoplar" ] && fail "the launcher is still installed"
[ -e "$prefix/libexec/hoplar/hoplar" ] && fail "the game is still installed"
cmp -s "$PLAY/txtfiles/hoplar0.txt" "$WORK/scores.before" || fail "uninstalling touched the scores"
pass
