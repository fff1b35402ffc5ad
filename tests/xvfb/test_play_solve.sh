#!/usr/bin/env bash
# A player opens Small Cross from the main menu and solves it by clicking;
# the finished game leaves the play screen for the ranking's name entry.
source "$(dirname "$0")/lib.sh" "$@"

LAYOUT=$GAME/images/asmallcross.bmp
MOVES=$WORK/moves.txt
mkdir -p "$WORK"
"$SOLVER" "$LAYOUT" >"$MOVES" || fail "the solver found no solution for $LAYOUT"
[ -s "$MOVES" ] || fail "no moves from the solver"

start_to_menu
open_board 0
shot small-cross

n=0
while read -r r1 c1 r2 c2; do
  n=$((n + 1))
  click_cell "$r1" "$c1"
  click_cell "$r2" "$c2"
  away
  if [ "$n" -lt "$(wc -l <"$MOVES")" ]; then
    # The peg lands selected; the cell it left and the one it jumped over are holes.
    wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 15
    shows blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")" || fail "move $n: the peg's old cell is not a hole"
    shows blank.gif "$(cell_x $(((c1 + c2) / 2)))" "$(cell_y $(((r1 + r2) / 2)))" ||
      fail "move $n: the jumped peg was not removed"
  fi
done <"$MOVES"
log "played $n moves"

# The last jump ends the game: the name entry's pad and no play screen.
wait_shows ippad.gif 200 300 20
shot name-entry
shows restart.gif 624 530 && fail "the play screen's restart button is still shown"

# Esc leaves the name entry for the menu, and Esc there ends the game.
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
