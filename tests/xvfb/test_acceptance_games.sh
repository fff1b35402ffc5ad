#!/usr/bin/env bash
# Acceptance walk through a game: the play screen's web link and restart (the
# clock back at zero, the layout fresh); a puzzle won by clicks, each jump
# seen on the board, whose last jump leaves the play screen for the name
# entry; a typed name, the results screen, its high-score button to the
# browser with the replay button and the new row, the replay to the play
# screen; a second win whose results screen leads back to the menu by its menu
# button.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

make_folder
fake_opener
start_to_menu "PATH=$WORK/bin:$PATH"

# Restart: a move, ten seconds on the clock, then the board afresh at zero.
read -r r1 c1 r2 c2 < <("$SOLVER" "$GAME/${BOARD_LAYOUTS[1]}") || fail "no move for Plus from the solver"
tap "${MENU_BOARD_X[1]}" "${MENU_BOARD_Y[1]}"
wait_play
web_link "${WEB[@]}"
wait_play 5
click_cell "$r1" "$c1"
click_cell "$r2" "$c2"
away
wait_screen "peg landed" 5 red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")"
wait_screen "clock past ten seconds" 20 n1.gif 700 80 n0.gif 672 80
shot plus-moved
tap "${PLAY_RESTART[@]}"
wait_play
wait_clock_start || fail "the clock did not start again from zero"
shot plus-restarted
board_fresh 1 || fail "the restarted board is not Plus's initial layout"
tap "${PLAY_MENU[@]}"
wait_menu

# A won puzzle: each jump lands the peg selected and leaves holes where it
# was and where the peg it jumped was; the last one leaves the play screen
# for the name entry.
moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" && [ -s "$moves" ] || fail "the solver found no solution"
open_board 0
shot small-cross
play_moves --holes "$moves"
wait_name_entry 20
shot name-entry
shows restart.gif "${PLAY_RESTART_BUTTON[@]}" && fail "the play screen's restart button is still shown"

# The name typed, the results screen.
key a b space 1 2 Return
wait_results
shot results
results_lines 2  # a puzzle: no pegs line
pegs_y=${RESULTS_LINES_Y[2]}
[ "$(ink "$RESULTS_TEXT_X" "$pegs_y" 520 $((pegs_y + 30)) "$MAROON_INK")" -eq 0 ] ||
  fail "a puzzle board shows ink where a pegs line would be"
file=$PLAY/txtfiles/hoplar0.txt
grep -qP '^AB 12\t1\t[1-9][0-9]*$' "$file" && [ "$(wc -l <"$file")" -eq 1 ] ||
  fail "score file: $(cat -A "$file")"
web_link "${WEB[@]}"
wait_results 5

# The results' high-score button: the browser on Small Cross, with the replay button and the new row.
tap "${RESULTS_HIGH[@]}"
wait_browser 10 replay
shot browser-replay
[ "$(browser_rows)" -eq 1 ] || fail "the browser shows $(browser_rows) rows, expected the new one"

# Replay: Small Cross afresh on the play screen.
tap "${BROWSER_REPLAY[@]}"
wait_play
board_fresh 0 || fail "the replay did not open Small Cross afresh"
shot replay

# Won again: Enter keeps the name; the results' menu button leads to the menu.
play_moves "$WORK/small-cross.txt"
wait_name_entry
key Return
wait_results
wait_saved
[ "$(wc -l <"$file")" -eq 2 ] && [ "$(cut -f1 "$file" | sort -u)" = "AB 12" ] ||
  fail "score file after the second win: $(cat -A "$file")"
tap "${RESULTS_MENU[@]}"
wait_menu
[ "$(wc -l <"$WEBLOG")" -eq 2 ] || fail "web links opened: $(cat "$WEBLOG")"
hold_esc
expect_exit 0
pass
