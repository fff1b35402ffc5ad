#!/usr/bin/env bash
# The game at the system's limits. Too little memory to start (ulimit -v) is
# said in the game's own words, naming the cause, where it once gave a black
# window or an abort. A player at a process limit (ulimit -u), whose game
# has no thread to spare, wins Small Cross and signs it: the result is saved
# behind its card on the game's own thread, nothing kept aside; a hint on
# Large Square is searched on the frames; nothing aborts.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"
source "$HERE/player_lib.sh"

start_xvfb
player_folder

# Too little memory to start: a message box naming it, then status 1.
for limit in 40000 55000; do
  : >"$OUT/game.log"
  (cd "$PLAY" && ulimit -v "$limit" && exec env HOME="$WORK/home" "$BIN") >"$OUT/game.log" 2>&1 &
  GAME_PID=$!
  log "game started with ulimit -v $limit, pid $GAME_PID"
  wait_message "the system gives it no more memory"
  expect_exit 1
  grep -q "no more memory (its memory is limited to" "$OUT/game.log" ||
    fail "the limit is not named on standard error: $(cat "$OUT/game.log")"
  grep -q "terminate called" "$OUT/game.log" && fail "an abort: $(cat "$OUT/game.log")"
done
log "too little memory is told in words"

if [ -z "$READER" ]; then
  log "SKIP: the process limit needs a user of its own (run as root)"
  pass
fi

# At a process limit of three: the game's own thread and the library's two.
list=$PLAY/txtfiles/hoplar0.txt
: >"$OUT/game.log"
(cd "$PLAY" && exec runuser -u "$PLAYER" -- env DISPLAY="$DISPLAY" HOME="$PLAYER_HOME" \
  bash -c 'ulimit -u 3 && exec "$0"' "$BIN") >>"$OUT/game.log" 2>&1 &
GAME_PID=$!
log "game started by $PLAYER at ulimit -u 3, pid $GAME_PID"
leave_intro
finish_as LIMIT
wait_saved 10
grep -q "^LIMIT	1	" "$list" || fail "the result is not in the list: $(cat "$list" 2>/dev/null)"
[ "$(kept_results "$PLAY/txtfiles")" = 0 ] || fail "a result was left aside: $(ls -a "$PLAY/txtfiles")"
grep -q "no thread for writing files" "$OUT/game.log" ||
  fail "the game found a thread where the limit leaves none: $(cat "$OUT/game.log")"
log "saved on the game's own thread"

# The hint on Large Square marks a jump: at once from the board's best line
# from its opening, which needs no thread (a search without one, on the
# frames, is checked in-process).
results_to_menu
open_board 10
away
shot
before=$WORK/before-hint.ppm
cp "$SHOT" "$before"
key h
marked=""
for _ in $(seq 1 100); do
  shot && [ "$($PIXELS diff "$before" "$SHOT" "${BOARD_AREA[@]}")" -gt 0 ] && { marked=1; break; }
  game_running || fail "the game ended on the hint: $(tail -5 "$OUT/game.log")"
  sleep 0.05
done
[ -n "$marked" ] || fail "no hint marked on Large Square"
shot hint-on-frames
hold_esc
wait_menu
hold_esc
expect_exit 0
grep -q "terminate called" "$OUT/game.log" && fail "an abort: $(cat "$OUT/game.log")"
pass
