#!/usr/bin/env bash
# Two windows of the game on one game folder both finish Small Cross; the
# players type their names one after the other, the first window's player
# last. Both results are kept: each is ranked into the list as it stands.
# The first window then goes on: the replay after Diamond's name is clicked in
# the browser plays Diamond. Then a game begun a few seconds before the minute
# mark of the clock's timer and ended past it is stored with its true length,
# checked against the wall clock. That game is played in a window of its own
# whose clock runs six times as fast as the wall clock (Debian's libfaketime
# speeds up every clock the process reads and every wait it makes, the
# library's timer thread included), so its minute passes in ten seconds.
source "$(dirname "$0")/lib.sh" "$@"

# A name typed with each key let go at once: on a busy machine a key held
# for a tenth of a second can outlast the X server's repeat delay.
type_keys() { xdotool key --delay 80 "$@"; sleep 0.1; }
source "$HERE/acceptance_lib.sh"

now() { date +%s.%N; }
# sleep_until T: sleeps until the wall clock reaches T (seconds since the epoch).
sleep_until() { local d; d=$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; print (d > 0 ? d : 0) }'); sleep "$d"; }
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
# past T: the wall clock has passed T.
past() { awk -v t="$1" -v n="$(now)" 'BEGIN { exit !(n > t) }'; }

# Both games are ended on the way out, whichever GAME_PID names.
FIRST_PID="" SECOND_PID=""
end_both() {
  local p
  for p in $FIRST_PID $SECOND_PID; do kill -9 "$p" 2>/dev/null; done
  cleanup
}
trap end_both EXIT
file=$PLAY/txtfiles/hoplar0.txt
make_folder
moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" || fail "the solver found no solution"
head -n -1 "$moves" >"$WORK/all-but-last.txt"
tail -n 1 "$moves" >"$WORK/last.txt"

# The first window: Small Cross won, its name entry waiting.
start_to_menu
first_window=$(wait_window)
win_small_cross
wait_name_entry
FIRST_PID=$GAME_PID

# window_besides W: the game window that is not W, once it is open.
window_besides() {
  local w
  for _ in $(seq 1 100); do
    w=$(xdotool search --name "$WINDOW_TITLE" 2>/dev/null | grep -vx "$1" | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# The second window opens over the first, wins too and stores its result.
start_game
second_window=$(window_besides "$first_window") || fail "no second window"
SECOND_PID=$GAME_PID
leave_intro
win_small_cross
wait_name_entry
type_keys b e e Return
wait_results
wait_saved
grep -qP '^BEE\t1\t[1-9][0-9]*$' "$file" || fail "the second window's result: $(cat "$file")"

# Back to the first window, whose list was read before the second wrote it.
GAME_PID=$FIRST_PID
xdotool windowraise "$first_window"
away
wait_name_entry
type_keys a y e Return
wait_results
wait_saved
shot first-results
[ "$(wc -l <"$file")" -eq 2 ] && grep -qP '^AYE\t1\t[1-9][0-9]*$' "$file" && grep -qP '^BEE\t1\t' "$file" ||
  fail "both results should be kept: $(cat "$file")"
sort -s -t$'\t' -k3,3n -c "$file" || fail "the list is out of order: $(cat "$file")"

# Replay from the browser after a board's name was clicked: that board.
tap "${RESULTS_HIGH[@]}"
wait_browser 10 replay
browser_name 5
wait_browser 10 replay
shot browser-diamond
tap "${BROWSER_REPLAY[@]}"
wait_play
board_fresh 5 || fail "the replay after clicking Diamond did not play Diamond"
hold_esc
wait_menu

# The timed game, in a window of its own with a clock SPEED times as fast.
# Its timer starts between the launch and the menu on screen; the process's
# clock runs fast from the launch on, so a moment t of the wall clock is
# (t - launched) * SPEED on it. The minute mark of the timer comes 60 s of the
# game's clock after the timer started: the game begins 6 s of the game's
# clock before it comes if the timer started at the launch, and ends 2 s past
# it if the timer started when the menu showed. It lasts at least from the
# board on screen to the last move's first click, and at most from the click
# on its name to the name entry on screen, both times SPEED.
hold_esc
expect_exit 0
FIRST_PID=""
SPEED=6
faketime_lib=""
for lib in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
  [ -f "$lib" ] && { faketime_lib=$lib; break; }
done
[ -n "$faketime_lib" ] || fail "libfaketime is missing (package libfaketime)"
# at_game_clock T: the wall-clock moment when the fast clock has run T seconds since the launch.
at_game_clock() { awk -v l="$launched" -v t="$1" -v s="$SPEED" 'BEGIN { printf "%.3f", l + t / s }'; }
launched=$(now)
start_game LD_PRELOAD="$faketime_lib" FAKETIME="+0 x$SPEED"
# The keyboard went nowhere when the first window closed: give it to this one.
xdotool windowfocus "$(window_besides "$second_window")" || fail "no window started anew"
leave_intro
menu_at=$(now)
FIRST_PID=$GAME_PID
# The first minute mark still ahead of the game's start, however late the timer started.
mark=60
while past "$(at_game_clock $((mark - 6 - 1)))"; do mark=$((mark + 60)); done
started_by=$(awk -v m="$menu_at" -v l="$launched" -v s="$SPEED" 'BEGIN { printf "%.1f", (m - l) * s }')
[ "$(awk -v b="$started_by" 'BEGIN { print (b < 54) }')" = 1 ] ||
  fail "the menu took ${started_by}s of the game's clock to show: the timer's start is not known well enough"
sleep_until "$(at_game_clock $((mark - 6)))"
clicked=$(now)
open_board 0
shown=$(now)
play_moves "$WORK/all-but-last.txt"
sleep_until "$(plus "$menu_at" "$(awk -v t=$((mark + 2)) -v s="$SPEED" 'BEGIN { printf "%.3f", t / s }')")"
last_move=$(now)
play_moves "$WORK/last.txt"
wait_name_entry
asked=$(now)
type_keys t Return
wait_results
shot results
stored=$(awk -F'\t' '$1 == "T" { print $3 }' "$file")
read -r least most < <(awk -v c="$clicked" -v s="$shown" -v l="$last_move" -v a="$asked" -v k="$SPEED" \
  'BEGIN { printf "%.1f %.1f\n", (l - s) * k, (a - c) * k }')
log "game begun $(awk -v c="$clicked" -v l="$launched" -v k="$SPEED" 'BEGIN { printf "%.1f", (c - l) * k }')s" \
  "of the game's clock after start-up (the minute mark at ${mark}s), of ${least}s to ${most}s" \
  "by the wall clock times $SPEED, stored as ${stored}s"
[ -n "$stored" ] || fail "the timed game was not stored: $(cat "$file")"
# One second either way for the phase of the seconds timer.
awk -v t="$stored" -v lo="$least" -v hi="$most" 'BEGIN { exit !(t >= lo - 1 && t <= hi + 1) }' ||
  fail "stored time ${stored}s, the game lasted ${least}s to ${most}s"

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
