#!/usr/bin/env bash
# The lock of the score lists, with a player who is not root. Another
# program holding it: the results screen goes on, tells the player after a
# few seconds, and the result kept aside goes into the list with its next
# write. Another window of the game writing slowly: waited for, cursor
# moving, both results kept. A user who may only read the score folder
# cannot block it; a folder the player may write but not read stores the
# result. A player's own files beside the list are never cleaned up.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"
source "$HERE/player_lib.sh"

player_folder
lists=$PLAY/txtfiles
list=$lists/hoplar0.txt
lock=$lists/.hoplar-lock
for f in hoplar0.txt.new-backup hoplar0.txt.new-copy01; do
  printf 'MINE\t1\t1\n' >"$lists/$f"
  chown "$PLAYER" "$lists/$f"
done
start_player
leave_intro

# A command that waits until the file named after it exists.
waiter=(sh -c 'while [ ! -e "$1" ]; do sleep 0.05; done' sh)

# 1. Another program (flock(1), run by the player) holds the lock.
as_player flock "$lock" "${waiter[@]}" "$WORK/let-go-1" &
holder=$!
for _ in $(seq 1 50); do [ -e "$lock" ] && break; sleep 0.1; done
finish_as ACE
wait_note 3 10
shot held-by-another-program
grep -q "Another program is holding the high-score list" "$OUT/game.log" || fail "not told why: $(cat "$OUT/game.log")"
grep -q "ACE" "$list" 2>/dev/null && fail "stored while the lock was held"
[ "$(kept_results "$lists")" = 1 ] || fail "the result was not kept aside: $(ls -a "$lists")"
pointer_follows 500 300 || fail "the cursor does not follow the mouse on the results screen"
touch "$WORK/let-go-1"
wait "$holder"
# The list's next write (the browser's sort of Small Cross) takes it in, once.
tap "${RESULTS_HIGH[@]}"
wait_browser 10 replay
browser_name 0
wait_browser 10 replay
grep -qP '^ACE\t1\t[0-9]+$' "$list" || fail "the kept result did not go in: $(cat "$list")"
[ "$(kept_results "$lists")" = 0 ] || fail "the kept result is still there after going in"
browser_name 0
wait_browser 10 replay
[ "$(grep -c '^ACE' "$list")" = 1 ] || fail "ranked twice: $(cat "$list")"
[ "$(browser_rows)" = 1 ] || fail "$(browser_rows) rows in the browser"
hold_esc
wait_menu

# 2. Another window of the game writes slowly: its record in the lock names
# a live process. Waited for past the patience, frames going on.
rm -f "$WORK/go"
as_player flock "$lock" sh -c 'printf "hoplar %s\n" $$ >"$1"; while [ ! -e "$2" ]; do sleep 0.05; done
  printf "SLOW\t1\t999\n" >>"$3"' sh "$lock" "$WORK/go" "$list" &
holder=$!
finish_as BEE
wait_note 1 5
pointer_follows 420 250 || fail "the cursor is not drawn where the mouse is while the list is busy"
pointer_follows 560 330 || fail "the cursor did not move while the list is busy"
sleep 4  # past the patience given to other programs
[ "$(note_lines)" = 1 ] || fail "a window of the game writing was not waited for ($(note_lines) lines)"
shot waiting-for-another-window
touch "$WORK/go"
wait "$holder"
wait_note 0 10
grep -qP '^BEE\t1\t' "$list" && grep -q '^SLOW' "$list" || fail "both results should be kept: $(cat "$list")"
results_to_menu

# 3. A user who may only read the folder takes its flock and tries the
# lock file, which it may not even open: the result is stored at once.
if [ -n "$READER" ]; then
  as_reader flock -n "$lock" true 2>/dev/null && fail "a reader took the lists' lock"
  as_reader flock "$lists" "${waiter[@]}" "$WORK/let-go-3" &
  reader=$!
  sleep 0.3
  finish_as CAT
  wait_note 0 5
  grep -qP '^CAT\t1\t' "$list" || fail "a reader blocked the list: $(cat "$list")"
  touch "$WORK/let-go-3"
  wait "$reader"
  results_to_menu
else
  log "not root: the steps of a second user are left out"
fi

# 4. A folder the player may write but not read.
chmod 0300 "$lists"
finish_as DOT
wait_note 0 5
chmod 0755 "$lists"
grep -qP '^DOT\t1\t' "$list" || fail "not stored in a write-only folder: $(cat "$list")"
[ "$(kept_results "$lists")" = 0 ] || fail "a kept result was left behind"
results_to_menu

for f in hoplar0.txt.new-backup hoplar0.txt.new-copy01; do
  [ -f "$lists/$f" ] || fail "the player's $f was removed"
done
[ "$(stat -c %a "$lock")" = 600 ] || fail "the lock file is open to others: $(stat -c %a "$lock")"
hold_esc
expect_exit 0
pass
