#!/usr/bin/env bash
# Two windows of the game on one game folder both finish Small Cross; the
# players type their names one after the other, the first window's player
# last. Both results are kept: each is ranked into the list as it stands.
source "$(dirname "$0")/lib.sh" "$@"

# A name typed with each key let go at once: on a busy machine a key held
# for a tenth of a second can outlast the X server's repeat delay.
type_keys() { xdotool key --delay 80 "$@"; sleep 0.1; }

# Both games are ended on the way out, whichever GAME_PID names.
FIRST_PID="" SECOND_PID=""
end_both() {
  local p
  for p in $FIRST_PID $SECOND_PID; do kill -9 "$p" 2>/dev/null; done
  cleanup
}
trap end_both EXIT
file=$PLAY/txtfiles/hoplar0.txt

# The first window: Small Cross won, its name entry waiting.
start_to_menu
first_window=$(wait_window)
win_small_cross
wait_name_entry
FIRST_PID=$GAME_PID

# The second window opens over the first, wins too and stores its result.
start_game
second_window=""
for _ in $(seq 1 100); do
  second_window=$(xdotool search --name "Hoplar Game" 2>/dev/null | grep -vx "$first_window" | head -n1)
  [ -n "$second_window" ] && break
  sleep 0.1
done
[ -n "$second_window" ] || fail "no second window"
SECOND_PID=$GAME_PID
leave_intro
win_small_cross
wait_name_entry
type_keys b e e Return
wait_results
grep -qP '^BEE\t1\t[1-9][0-9]*$' "$file" || fail "the second window's result: $(cat "$file")"

# Back to the first window, whose list was read before the second wrote it.
GAME_PID=$FIRST_PID
xdotool windowraise "$first_window"
away
wait_name_entry
type_keys a y e Return
wait_results
shot first-results
[ "$(wc -l <"$file")" -eq 2 ] && grep -qP '^AYE\t1\t[1-9][0-9]*$' "$file" && grep -qP '^BEE\t1\t' "$file" ||
  fail "both results should be kept: $(cat "$file")"
sort -s -t$'\t' -k3,3n -c "$file" || fail "the list is out of order: $(cat "$file")"

hold_esc
wait_menu
hold_esc
expect_exit 0
FIRST_PID=""
GAME_PID=$SECOND_PID
xdotool windowraise "$second_window"
away
hold_esc
wait_menu
hold_esc
expect_exit 0
SECOND_PID=""
pass
