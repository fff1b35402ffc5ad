#!/usr/bin/env bash
# A full list of 20 results: a slower result leaves it as it was, without
# asking a name; against 20 slower results the new one enters at the top and
# the last entry drops out.
source "$(dirname "$0")/lib.sh" "$@"

make_folder
file=$PLAY/txtfiles/hoplar0.txt
for i in $(seq -w 0 19); do printf 'FAST%s\t1\t1\n' "$i"; done >"$file"
cp "$file" "$WORK/fast.txt"

start_to_menu
win_small_cross
wait_results 15  # no name entry comes first: the list is full of faster results
shot results-not-entered
cmp -s "$file" "$WORK/fast.txt" || fail "the full list changed: $(diff "$WORK/fast.txt" "$file")"

click 200 395
wait_menu
for i in $(seq -w 0 19); do printf 'SLOW%s\t1\t%d\n' "$i" $((5000 + 10#$i)); done >"$file"
win_small_cross
wait_name_entry
key z Return
wait_results
[ "$(wc -l <"$file")" -eq 20 ] || fail "the list has $(wc -l <"$file") lines"
head -n1 "$file" | grep -qP '^Z\t1\t[1-9][0-9]*$' || fail "first line: $(head -n1 "$file")"
tail -n 19 "$file" | cmp -s - <(for i in $(seq -w 0 18); do printf 'SLOW%s\t1\t%d\n' "$i" $((5000 + 10#$i)); done) ||
  fail "the slower results did not move down one place: $(cat "$file")"
grep -q SLOW19 "$file" && fail "the last entry is still there"

hold_esc
wait_menu
hold_esc
expect_exit 0
pass
