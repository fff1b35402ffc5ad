#!/usr/bin/env bash
# Acceptance walk over the boards: each of the 13 boards opened from its name
# on the main menu shows the play screen with that board's layout, and leads
# back to the menu by the menu button and by Esc; the play screen's exit
# button ends the game with status 1.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

# open_from_menu N: board N's name on the menu, then its fresh layout on the play screen.
open_from_menu() {
  tap "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"
  wait_play
  board_fresh "${LAYOUTS[$1]}" || fail "board $1 did not open with its layout"
}

start_to_menu
for n in $(seq 0 12); do
  open_from_menu "$n"
  shot "board$n"
  tap "${PLAY_MENU[@]}"
  wait_menu 10
  open_from_menu "$n"
  hold_esc
  wait_menu 10
  log "board $n: opened twice, left by the menu button and by Esc"
done

open_from_menu 12
tap "${PLAY_EXIT[@]}"
expect_exit 1
pass
