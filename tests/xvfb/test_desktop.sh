#!/usr/bin/env bash
# The game as a desktop program: its command line, a start without a display,
# its window's class and icon, a quiet start without a sound card, and the
# ways the desktop ends it (signals, a window destroyed, a display lost).
source "$(dirname "$0")/lib.sh" "$@"
SRC=$(cd "$HERE/../.." && pwd)

# run_plain ARGS...: the binary without a display; sets STATUS, OUT_TEXT, ERR_TEXT.
run_plain() {
  (cd "$WORK" && env -u DISPLAY "$BIN" "$@") >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
  OUT_TEXT=$(cat "$WORK/out")
  ERR_TEXT=$(cat "$WORK/err")
}

# --help and --version: their text on standard output, status 0, no display needed.
version=$(cat "$SRC/VERSION")
run_plain --version
[ "$STATUS" = 0 ] && [ "$OUT_TEXT" = "Hoplar $version" ] && [ -z "$ERR_TEXT" ] ||
  fail "--version: status $STATUS, out '$OUT_TEXT', err '$ERR_TEXT'"
run_plain --help
[ "$STATUS" = 0 ] && [ -z "$ERR_TEXT" ] || fail "--help: status $STATUS, err '$ERR_TEXT'"
for word in --help --version "--scale N" "window scale 1 to 4" --fullscreen --window F11; do
  grep -qF -- "$word" "$WORK/out" || fail "--help does not mention '$word': $OUT_TEXT"
done
run_plain whatever --help
[ "$STATUS" = 0 ] && grep -qF -- "--version" "$WORK/out" || fail "--help after another argument: status $STATUS"

# Without a display, or with one that does not answer: one line that says
# what is missing, status 1.
run_plain
[ "$STATUS" = 1 ] || fail "without DISPLAY: status $STATUS"
[ "$(wc -l <"$WORK/err")" = 1 ] && grep -q "graphical display" "$WORK/err" && grep -q DISPLAY "$WORK/err" ||
  fail "without DISPLAY the game said: '$ERR_TEXT'"
[ -z "$OUT_TEXT" ] || fail "without DISPLAY, on standard output: '$OUT_TEXT'"
n=200
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
(cd "$WORK" && DISPLAY=:$n "$BIN") >"$WORK/out" 2>"$WORK/err"
STATUS=$?
[ "$STATUS" = 1 ] && [ "$(wc -l <"$WORK/err")" = 1 ] && grep -qF ":$n" "$WORK/err" ||
  fail "with a display that does not answer: status $STATUS, '$(cat "$WORK/err")'"

# The window: class hoplar/Hoplar (as the menu entry's StartupWMClass), the
# peg icon at every size for docks and in the window manager's hints; stderr
# quiet although this machine has no sound card.
start_to_menu
wid=$(wait_window)
class=$(xprop -id "$wid" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "hoplar", "Hoplar"' ] || fail "window class: $class"
entry=$(sed -n 's/^StartupWMClass=//p' "$SRC"/data/hoplar.desktop* 2>/dev/null | head -n1)
[ -z "$entry" ] || [ "$entry" = Hoplar ] || fail "the menu entry's StartupWMClass is '$entry'"
sizes=$(xprop -id "$wid" -notype _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) " ] ||
  fail "_NET_WM_ICON sizes: '$sizes'"
xprop -id "$wid" WM_HINTS | grep -q "bitmap id # to use for icon" || fail "no icon in the WM hints"
[ "$(xdotool getwindowname "$wid")" = " Velm Game - Hoplar Game" ] || fail "the title changed"
[ -s "$OUT/game.log" ] && fail "the game printed: $(cat "$OUT/game.log")"

# A window destroyed from outside ends the game, on the menu and in the intro.
xdotool windowclose "$wid"
expect_exit 0 5
grep -q "window was destroyed" "$OUT/game.log" || fail "nothing said about the destroyed window"
start_game
wid=$(wait_window)
wait_intro
xdotool windowclose "$wid"
expect_exit 0 5

# SIGTERM, SIGINT and SIGHUP end it at once with status 0, in the intro and
# on the menu.
for sig in TERM INT HUP; do
  start_game
  wait_window >/dev/null
  kill -s "$sig" "$GAME_PID"
  expect_exit 0 2
  start_to_menu
  kill -s "$sig" "$GAME_PID"
  expect_exit 0 2
done

# SIGTERM while a message box waits for the player still ends the game soon.
mv "$PLAY/images/star.gif" "$WORK/star.gif"
start_game
for i in $(seq 1 100); do
  [ -n "$(game_messages)" ] && break
  sleep 0.1
done
box=$(game_messages)
[ -n "$box" ] || fail "no message box for the missing picture"
kill -s TERM "$GAME_PID"
expect_exit 0 4
kill "$box" 2>/dev/null  # the box outlives the game; it is this test's own
mv "$WORK/star.gif" "$PLAY/images/star.gif"

# A damaged or missing icon file costs the icon, nothing else.
head -c 1000 "$GAME/images/icon.argb" >"$PLAY/images/icon.argb"
start_to_menu
xprop -id "$(wait_window)" _NET_WM_ICON | grep -qE "not found|no such atom" || fail "an icon from a damaged file"
key Escape
expect_exit 0
rm "$PLAY/images/icon.argb"
start_to_menu
key Escape
expect_exit 0
# Ending as usual, the library takes its window down itself: nothing to say.
[ -s "$OUT/game.log" ] && fail "a plain Esc from the menu printed: $(cat "$OUT/game.log")"

# The sound library asked for by name on a machine without a sound card: the
# game's message, but none of alsa-lib's own lines.
printf '[sound]\ndigi_card = ALSA\n' >"$WORK/home/.allegrorc"
start_game
wait_message "Error initialising sound"
leave_intro
key Escape
expect_exit 0
grep -q "ALSA lib" "$OUT/game.log" && fail "alsa-lib spoke: $(grep "ALSA lib" "$OUT/game.log" | head -n 3)"
rm "$WORK/home/.allegrorc"

# The display lost: the game ends with status 1 and says why.
start_to_menu
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=""
expect_exit 1 5
grep -q "connection to the display was lost" "$OUT/game.log" || fail "nothing said about the lost display"

pass
