#!/usr/bin/env bash
# Acceptance walk over the five strategy boards: each opened from its name on
# the main menu shows the play screen with that board's layout, and leads back
# to the menu by the menu button and by Esc; the play screen's exit button
# ends the game with status 1.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

start_to_menu
walk_boards 8 9 10 11 12
open_from_menu 10
tap "${PLAY_EXIT[@]}"
expect_exit 1
pass
