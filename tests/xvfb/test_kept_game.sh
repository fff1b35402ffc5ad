#!/usr/bin/env bash
# An unfinished game survives the window being closed: Small Cross, one jump
# made, the window closed; the kept game is in the player's state folder,
# and the next start opens Small Cross where it was left (the jump made, a
# line under the board saying so). Finishing it drops the kept game.
source "$(dirname "$0")/lib.sh" "$@"

KEPT=$WORK/home/.local/state/hoplar/kept-game-0.txt
moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" && [ -s "$moves" ] || fail "the solver found no solution"
read -r r1 c1 r2 c2 <"$moves"

start_to_menu
open_board 0
click_cell "$r1" "$c1"
click_cell "$r2" "$c2"
away
wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 5
close_window
expect_exit 0
[ -f "$KEPT" ] || fail "no kept game after the window was closed"
grep -q '^hoplar kept game' "$KEPT" || fail "the kept game: $(head -c 300 "$KEPT")"

start_to_menu
open_board 0
wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 5
shows blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")" || fail "the jump made before is not on the board"
shot continued
# The rest of the solution wins it; the kept game goes with the win.
tail -n +2 "$moves" >"$WORK/rest.txt"
play_moves "$WORK/rest.txt"
wait_name_entry 20
for i in $(seq 1 50); do [ -e "$KEPT" ] || break; sleep 0.1; done
[ -e "$KEPT" ] && fail "the kept game outlived the game's end"
key Return
wait_results
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
