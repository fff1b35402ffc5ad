#!/usr/bin/env bash
# Acceptance walk through the ranking: a result that does not enter a full
# list goes straight to the results screen and leaves the file as it was, and
# the results' exit button ends with status 1; Esc in the name entry, before
# any key or held when Enter ends it, leads to the menu without storing the
# result; against a full list of slower results the new one enters at the top
# and the last entry drops out; a strategy board played to its end asks a
# name, which the key after ten characters ends, and shows the pegs left; Esc
# on the results screen leads to the menu.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

make_folder
puzzle=$PLAY/txtfiles/hoplar0.txt
strategy=$PLAY/txtfiles/hoplar8.txt
"$SOLVER" --strategy "$GAME/${BOARD_LAYOUTS[8]}" >"$WORK/small-square.txt" || fail "no ending found for Small Square"
pegs_left=$((24 - $(wc -l <"$WORK/small-square.txt")))  # Small Square starts with 24 pegs

# A full list of faster results: no name entry, the results directly, the file unchanged.
for i in $(seq -w 0 19); do printf 'FAST%s\t1\t1\n' "$i"; done >"$puzzle"
cp "$puzzle" "$WORK/full.txt"
start_to_menu
win_small_cross
wait_results 15
wait_saved
shot results-not-entered
cmp -s "$puzzle" "$WORK/full.txt" || fail "the full list changed: $(diff "$WORK/full.txt" "$puzzle")"
tap "${RESULTS_EXIT[@]}"
expect_exit 1

# Esc in the name entry before any key: the menu, and the result not stored.
printf 'SLOW1\t1\t5000\nSLOW2\t1\t6000\n' >"$puzzle"
cp "$puzzle" "$WORK/slow.txt"
start_to_menu
win_small_cross
wait_name_entry
hold_esc
wait_menu
cmp -s "$puzzle" "$WORK/slow.txt" || fail "Esc in the name entry stored the result: $(cat -A "$puzzle")"

# Esc held down when Enter ends a started entry: the menu, and the result not stored.
win_small_cross
wait_name_entry
key q
keydown Escape
key Return
keyup Escape
wait_menu
cmp -s "$puzzle" "$WORK/slow.txt" || fail "Esc held at Enter stored the result: $(cat -A "$puzzle")"

# A full list of 20 slower results: the new one at the top, the last one out.
for i in $(seq -w 0 19); do printf 'SLOW%s\t1\t%d\n' "$i" $((5000 + 10#$i)); done >"$puzzle"
win_small_cross
wait_name_entry
key z Return
wait_results
wait_saved
[ "$(wc -l <"$puzzle")" -eq 20 ] || fail "the list has $(wc -l <"$puzzle") lines"
head -n1 "$puzzle" | grep -qP '^Z\t1\t[1-9][0-9]*$' || fail "first line: $(head -n1 "$puzzle")"
tail -n 19 "$puzzle" | cmp -s - <(for i in $(seq -w 0 18); do printf 'SLOW%s\t1\t%d\n' "$i" $((5000 + 10#$i)); done) ||
  fail "the slower results did not move down one place: $(cat "$puzzle")"
grep -q SLOW19 "$puzzle" && fail "the last entry is still there"
tap "${RESULTS_MENU[@]}"
wait_menu

# A strategy board to its end: the name entry, the results with the pegs left.
tap "${MENU_BOARD_X[8]}" "${MENU_BOARD_Y[8]}"
wait_play
board_fresh 8 || fail "Small Square did not open with its layout"
play_moves "$WORK/small-square.txt"
wait_name_entry
shot strategy-name-entry
key a b c d e f g h i j k  # the key after ten characters ends the entry, unused
wait_results
wait_saved
shot strategy-results
results_lines 3
grep -qP "^ABCDEFGHIJ\t$pegs_left\t[1-9][0-9]*\$" "$strategy" && [ "$(wc -l <"$strategy")" -eq 1 ] ||
  fail "Small Square's score file: $(cat -A "$strategy")"
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
