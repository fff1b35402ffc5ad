#!/usr/bin/env bash
# Every file the game writes is written off its frame loop. On a disk that
# holds each fsync for seconds: the browser shows board after board at once,
# the pointer following, every key taken in order while the lists are
# written behind; F10 does not freeze the window while the settings are
# written, and the last choice is the one kept; closing the window, or
# SIGTERM, while a result is written takes the window away at once, and the
# game ends once the result is in its list.
source "$(dirname "$0")/lib.sh" "$@"

command -v strace >/dev/null || { log "SKIP: no strace to slow the disk"; exit 0; }
strace -qq -o /dev/null --seccomp-bpf -e trace=fsync true 2>/dev/null ||
  { log "SKIP: strace may not trace here (no ptrace or seccomp filters)"; exit 0; }
SYNC_DELAY_US=2000000
CONFIG=$WORK/home/.config/hoplar/hoplar.conf

# The game with every fsync held (only fsync is stopped, so the rest runs
# at its own pace); GAME_PID is strace's, GAME the game's own.
start_slow() {
  (cd "$PLAY" && exec env HOME="$WORK/home" strace -f -qq --seccomp-bpf -o "$WORK/strace.log" \
    -e trace=fsync -e inject=fsync:delay_enter=$SYNC_DELAY_US "$BIN") >"$OUT/game.log" 2>&1 &
  GAME_PID=$!
  log "game started under strace, pid $GAME_PID"
  leave_intro
}
# The game's window is on the screen (mapped).
window_shown() { [ -n "$(timeout 10 xdotool search --onlyvisible --name "$WINDOW_TITLE" 2>/dev/null)" ]; }
# follows_all: the game's pointer follows the mouse to four places.
follows_all() {
  local spot
  for spot in "250 150" "600 200" "400 560" "120 480"; do
    set -- $spot
    pointer_follows "$1" "$2" || fail "the game's pointer did not follow the mouse to $1,$2 ($WHILE)"
  done
}

make_folder
lists=$PLAY/txtfiles
# Boards 2, 3 and 4 with 1, 2 and 3 rows, each list out of order.
for b in 2 3 4; do
  for ((k = b - 1; k >= 1; k--)); do printf 'B%d-%d\t1\t%d\n' "$b" "$k" $((100 + k)); done >"$lists/hoplar$b.txt"
done
cp "$lists/hoplar4.txt" "$WORK/pyramid-before"
start_xvfb
start_slow

# --- The browser, board after board -----------------------------------------
click "${MENU_HIGH[@]}"
wait_browser
shot browser-plus
xdotool key --delay 150 Down Down Down
start=$SECONDS
until [ "$(browser_rows)" = 3 ]; do
  ((SECONDS - start < 2)) || fail "Down three times did not show Pyramid's three rows at once ($(browser_rows) rows)"
  sleep 0.05
done
shot browser-pyramid
cmp -s "$lists/hoplar4.txt" "$WORK/pyramid-before" || fail "Pyramid's list was written before the writes behind it"
WHILE="the browser's lists being written"
follows_all
# A Down and, 0.2 s after it, Esc: both taken, the menu at once.
xdotool key Down
sleep 0.2
xdotool key Escape
menu_shown 2 || fail "Esc pressed after a Down did not lead to the menu at once"
log "the browser went on while its lists were written"

# --- F10 three times while the disk is slow ----------------------------------
key F10 F10 F10
WHILE="the settings being written"
follows_all
start=$SECONDS
until grep -qx "wholesteps=yes" "$CONFIG" 2>/dev/null; do
  ((SECONDS - start < 90)) || fail "the settings never said the last choice: $(cat "$CONFIG" 2>/dev/null)"
  sleep 0.2
done
for b in 2 3 4; do
  sort -c -t "$(printf '\t')" -k3,3n "$lists/hoplar$b.txt" || fail "board $b's list was not written sorted: $(cat "$lists/hoplar$b.txt")"
done
log "F10 went on while the settings were written; the last choice kept"

# --- Closing the window, then SIGTERM, while a result is written -------------
for how in close TERM; do
  win_small_cross
  wait_name_entry
  name=SLOW${how^^}
  xdotool key --delay 80 $(echo "$name" | sed 's/./& /g') Return
  wait_results 2
  [ "$(note_lines)" = 1 ] || fail "no card while the result is written"
  if [ "$how" = close ]; then
    close_window
  else
    kill -TERM "$(pgrep -P "$GAME_PID" -x hoplar)"
  fi
  start=$SECONDS
  while window_shown; do
    ((SECONDS - start < 2)) || fail "the window stayed on the screen after $how"
    sleep 0.05
  done
  game_running || fail "the game ended before its result was written ($how)"
  grep -q "^$name	" "$lists/hoplar0.txt" 2>/dev/null && fail "the result was in before the slow write could end"
  wait_exit 60
  [ "$STATUS" = 0 ] || fail "ended with status $STATUS after $how"
  grep -q "^$name	1	[0-9]" "$lists/hoplar0.txt" || fail "the result is not in the list after $how: $(cat "$lists/hoplar0.txt")"
  [ -z "$(find "$lists" -name '.hoplar0.txt.result-*')" ] || fail "a kept result was left: $(ls -a "$lists")"
  log "$how: the window went at once, the result was written"
  [ "$how" = close ] && start_slow
done
grep -q 'fsync' "$WORK/strace.log" || fail "no fsync was slowed"
pass
