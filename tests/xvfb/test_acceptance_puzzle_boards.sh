#!/usr/bin/env bash
# Acceptance walk over the eight puzzle boards: each opened from its name on
# the main menu shows the play screen with that board's layout, and leads back
# to the menu by the menu button and by Esc.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

start_to_menu
walk_boards 0 1 2 3 4 5 6 7
hold_esc
expect_exit 0
pass
