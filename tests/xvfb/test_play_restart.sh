#!/usr/bin/env bash
# A player opens Plus, makes a move, restarts the board and sees its
# initial layout again.
source "$(dirname "$0")/lib.sh" "$@"

read -r r1 c1 r2 c2 < <("$SOLVER" "$GAME/${BOARD_LAYOUTS[1]}") || fail "no move for Plus from the solver"

start_to_menu
open_board 1
move 780 585
wait_shows red.gif "$(cell_x "$c1")" "$(cell_y "$r1")" 15
shot plus-fresh
FRESH=$WORK/fresh.${SHOT##*.}  # same format as the screenshots
cp "$SHOT" "$FRESH"

click_cell "$r1" "$c1"
click_cell "$r2" "$c2"
move 780 585
wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 15
shot plus-moved
moved=$($PIXELS diff "$FRESH" "$SHOT" "${BOARD_AREA[@]}")
[ "$moved" -gt 0 ] || fail "the move changed nothing on the board"

# Restart, then the board as it was at the start, cell for cell.
click "${PLAY_RESTART[@]}"
move 780 585
wait_shows red.gif "$(cell_x "$c1")" "$(cell_y "$r1")" 15
shot plus-restarted
left=$($PIXELS diff "$FRESH" "$SHOT" "${BOARD_AREA[@]}")
[ "$left" -eq 0 ] || fail "after the restart $left board pixels differ from the initial layout"

# The menu button leads back to the menu; Esc there ends the game.
click "${PLAY_MENU[@]}"
wait_menu
hold_esc
expect_exit 0
pass
