#!/usr/bin/env bash
# A game begun about 50 seconds after start-up and ended past the minute mark
# of the clock's timer is stored with its true length, checked against the
# wall clock. Before it, the replay after Diamond's name is clicked in the
# browser plays Diamond. The wait for the fiftieth second sleeps, so this
# test runs alongside others.
source "$(dirname "$0")/lib.sh" "$@"

# A name typed with each key let go at once: on a busy machine a key held
# for a tenth of a second can outlast the X server's repeat delay.
type_keys() { xdotool key --delay 80 "$@"; sleep 0.1; }
source "$HERE/acceptance_lib.sh"

now() { date +%s.%N; }
# sleep_until T: sleeps until the wall clock reaches T (seconds since the epoch).
sleep_until() { local d; d=$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; print (d > 0 ? d : 0) }'); sleep "$d"; }
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }

file=$PLAY/txtfiles/hoplar0.txt
make_folder
moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/images/asmallcross.bmp" >"$moves" || fail "the solver found no solution"
head -n -1 "$moves" >"$WORK/all-but-last.txt"
tail -n 1 "$moves" >"$WORK/last.txt"

launched=$(now)
start_to_menu

# Replay from the browser after a board's name was clicked: that board.
win_small_cross
wait_name_entry
type_keys r Return
wait_results
tap "${RESULTS_HIGH[@]}"
wait_browser 10 replay
browser_name 5
wait_browser 10 replay
shot browser-diamond
tap "${BROWSER_REPLAY[@]}"
wait_play
board_fresh adiamond || fail "the replay after clicking Diamond did not play Diamond"
hold_esc
wait_menu

# The timed game: begun at about 50 s, ended at about 66 s after start-up.
# The game lasts at least from the board on screen to the last move's first
# click, and at most from the click on its name to the name entry on screen.
sleep_until "$(plus "$launched" 50)"
clicked=$(now)
open_board 0
shown=$(now)
play_moves "$WORK/all-but-last.txt"
sleep_until "$(plus "$launched" 66)"
last_move=$(now)
play_moves "$WORK/last.txt"
wait_name_entry
asked=$(now)
type_keys t Return
wait_results
shot results
stored=$(awk -F'\t' '$1 == "T" { print $3 }' "$file")
read -r least most < <(awk -v c="$clicked" -v s="$shown" -v l="$last_move" -v a="$asked" \
  'BEGIN { printf "%.1f %.1f\n", l - s, a - c }')
log "game of ${least}s to ${most}s by the wall clock, stored as ${stored}s"
[ -n "$stored" ] || fail "the timed game was not stored: $(cat "$file")"
# One second either way for the phase of the seconds timer.
awk -v t="$stored" -v lo="$least" -v hi="$most" 'BEGIN { exit !(t >= lo - 1 && t <= hi + 1) }' ||
  fail "stored time ${stored}s, the game lasted ${least}s to ${most}s"
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
