#!/usr/bin/env bash
# Start-up and the ways out of the main menu, on the real game.
source "$(dirname "$0")/lib.sh" "$@"

# The menu with its background and buttons; the window's title; Esc ends with 0.
# Arguments the game does not know change nothing.
start_to_menu -- --frobnicate whatever
wid=$(wait_window)
[ "$(xdotool getwindowname "$wid")" = " Velm Game - Hoplar Game" ] || fail "title: '$(xdotool getwindowname "$wid")'"
shows item:menu_bg 0 0 0.80 || fail "the menu background is not shown"
shows exitb.gif "${MENU_EXIT_BUTTON[@]}" && shows highscore.gif "${MENU_HIGH_BUTTON[@]}" ||
  fail "the menu buttons are not shown"
shot menu
key Escape
expect_exit 0

# The exit button ends with 1.
start_to_menu
click "${MENU_EXIT[@]}"
expect_exit 1

# The window's close button ends with 0.
start_to_menu
close_window
expect_exit 0

pass
