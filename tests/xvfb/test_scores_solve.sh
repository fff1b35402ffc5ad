#!/usr/bin/env bash
# A player solves Small Cross, types a name, sees the results, opens the
# high-score browser and finds the new row; the replay plays the board again.
source "$(dirname "$0")/lib.sh" "$@"

start_to_menu
win_small_cross
wait_name_entry
shot name-entry
key a b space 1 2 Return

wait_results
shot results
[ "$(ink 200 260 420 295 640a14)" -gt 20 ] || fail "no greeting on the results screen"
[ "$(ink 200 305 520 340 640a14)" -gt 20 ] || fail "no time on the results screen"
[ "$(ink 200 350 520 380 640a14)" -eq 0 ] || fail "a puzzle board shows a pegs line"
file=$PLAY/txtfiles/hoplar0.txt
grep -qP '^AB 12\t1\t[1-9][0-9]*$' "$file" && [ "$(wc -l <"$file")" -eq 1 ] ||
  fail "score file: $(od -c "$file" | head)"

click 430 395
wait_browser 10 replay
shot browser
[ "$(browser_rows)" -eq 1 ] || fail "the browser shows $(browser_rows) rows, expected 1"

# Replay: Small Cross again, from the browser.
tap 480 545
wait_play
shot replay
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
