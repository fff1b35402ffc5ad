#!/usr/bin/env bash
# Acceptance walk over the thirteen boards, eight puzzles and five strategy
# boards: each opened from its name on the main menu shows the play screen
# with that board's layout, and leads back to the menu, in turn by the menu
# button and by Esc; the play screen's exit button ends the game with status 1.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

start_to_menu
walk_boards 0 1 2 3 4 5 6 7 8 9 10 11
open_from_menu 12
shot board12
tap "${PLAY_EXIT[@]}"
expect_exit 1
pass
