#!/usr/bin/env bash
# A slow disk (every fsync held for seconds, as on a busy disk or a network
# home) never freezes the window: after the name's Return the results
# screen shows at once with its "Saving your result..." card, the game's
# pointer follows the mouse while the result is written, and the card goes
# once the result is in the list, whole, with nothing left beside it.
source "$(dirname "$0")/lib.sh" "$@"

command -v strace >/dev/null || { log "SKIP: no strace to slow the disk"; exit 0; }
strace -qq -o /dev/null --seccomp-bpf -e trace=fsync true 2>/dev/null ||
  { log "SKIP: strace may not trace here (no ptrace or seccomp filters)"; exit 0; }
# Each fsync waits this long (microseconds) before it runs: saving a result
# makes five of them, so the whole save takes about 15 s.
SYNC_DELAY_US=3000000

make_folder
list=$PLAY/txtfiles/hoplar0.txt
printf 'OLD\t1\t900\n' >"$list"
start_xvfb
# Only fsync is stopped by strace (seccomp), so the rest of the game runs at
# its own pace.
(cd "$PLAY" && exec env HOME="$WORK/home" strace -f -qq --seccomp-bpf -o "$WORK/strace.log" \
  -e trace=fsync -e inject=fsync:delay_enter=$SYNC_DELAY_US "$BIN") >"$OUT/game.log" 2>&1 &
GAME_PID=$!
log "game started under strace, pid $GAME_PID"
leave_intro

win_small_cross
wait_name_entry
xdotool key --delay 80 S L O W Return
returned=$SECONDS
# The screen shows at once: far sooner than a single held sync.
wait_results 2
log "results shown $((SECONDS - returned)) s after Return"
[ "$(note_lines)" = 1 ] || fail "no one-line card while the result is written (note of $(note_lines) lines)"
shot saving-card
# The pointer the game draws follows the mouse while the result is written.
for spot in "250 150" "600 200" "400 560" "120 480"; do
  set -- $spot
  pointer_follows "$1" "$2" || fail "the game's pointer did not follow the mouse to $1,$2 while saving"
done
[ "$(note_lines)" = 1 ] || fail "the card went before the slow write could end (note of $(note_lines) lines)"
grep -q '^OLD' "$list" && ! grep -q '^SLOW' "$list" || fail "the list changed before its write ended: $(cat "$list")"
log "the pointer followed the mouse while saving"

# The card goes once the result is in: the list new and whole.
wait_note 0 60
printf 'OLD\t1\t900\n' >"$WORK/old"
[ "$(head -n1 "$list" | cut -f1,2)" = "$(printf 'SLOW\t1')" ] || fail "the result is not first in the list: $(cat "$list")"
[ "$(tail -n +2 "$list")" = "$(cat "$WORK/old")" ] || fail "the list lost its old entry: $(cat "$list")"
[ -z "$(find "$PLAY/txtfiles" -name '.hoplar0.txt.result-*')" ] || fail "a kept result was left: $(ls -a "$PLAY/txtfiles")"
[ -z "$(find "$PLAY/txtfiles" -name '*.new-*')" ] || fail "a temporary was left: $(ls -a "$PLAY/txtfiles")"
grep -q 'fsync' "$WORK/strace.log" || fail "no fsync was slowed: $(head "$WORK/strace.log")"
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
