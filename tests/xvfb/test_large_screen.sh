#!/usr/bin/env bash
# On a 3840x2160 desktop the window opens three times the picture's size and
# shows the menu enlarged, pixel blocks of one colour; Small Cross opened from
# the menu is solved by clicks at three times the picture's positions, and the
# name entry that follows is shown enlarged too. --scale 1 keeps 800x600
# there, and a 1024x768 desktop gets 800x600 too.
source "$(dirname "$0")/lib.sh" "$@"

XVFB_SCREEN=3840x2160x24
use_scale 3
start_to_menu
window_is 2400x1800
# The menu, read one pixel a block, is the game's menu: its background and
# buttons where the picture has them (the usual recognisers, unchanged).
wait_menu
away
shows item:menu_bg 0 0 0.80 || fail "the menu background is not shown (read one pixel a block)"
shows exitb.gif "${MENU_EXIT_BUTTON[@]}" && shows highscore.gif "${MENU_HIGH_BUTTON[@]}" ||
  fail "the menu buttons are not shown"
blocks_even menu
# A button's hot spot at three times its place opens its screen.
tap "${MENU_INSTRUCTIONS[@]}"
wait_instructions
blocks_even instructions
hold_esc
wait_menu
# Small Cross solved at three times the positions, then the name entry.
win_small_cross
wait_name_entry 20
blocks_even name-entry
hold_esc
wait_menu
hold_esc
expect_exit 0

# Asked for scale 1 on the same desktop: the window of old.
use_scale 1
start_game -- --scale 1
# The keyboard went nowhere when the last window closed: give it to this one.
xdotool windowfocus "$(wait_window)"
leave_intro
window_is 800x600
shows item:menu_bg 0 0 0.80 || fail "the menu background is not shown at scale 1"
hold_esc
expect_exit 0

# A 1024x768 desktop has no room for more than 800x600.
stop_xvfb
XVFB_SCREEN=1024x768x24
start_to_menu
window_is 800x600
hold_esc
expect_exit 0
pass
