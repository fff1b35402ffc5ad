#!/usr/bin/env bash
# On a 3840x2160 desktop the window opens three times the picture's size and
# shows every frame enlarged, pixel blocks of one colour; the game is played
# there by clicks at the enlarged positions. --scale 1 keeps 800x600 there,
# and a 1024x768 desktop gets 800x600 too.
source "$(dirname "$0")/lib.sh" "$@"

# window_is WIDTHxHEIGHT: the game window's size.
window_is() {
  local got
  got=$(window_size)
  [ "$got" = "$1" ] || fail "window $got, expected $1"
  log "window $got"
}

# The shown picture, block by block: every 3x3 block of the window is one
# colour, so the window is the picture enlarged, nothing smoothed or shifted.
blocks_even() {
  shot "$1" || fail "no screenshot"
  local uneven
  uneven=$($PIXELS blocks "$SHOT" "$SCALE" 800 600)
  [ "$uneven" = 0 ] || fail "$uneven blocks of the window are not one colour ($1)"
}

XVFB_SCREEN=3840x2160x24
use_scale 3
start_to_menu
window_is 2400x1800
# The menu, read one pixel a block, is the game's menu: its background and
# buttons where the picture has them (the existing recognisers, unchanged).
wait_menu
away
shows item2 0 0 0.80 || fail "the menu background is not shown (read one pixel a block)"
shows exitb.gif 600 530 && shows highscore.gif 50 530 || fail "the menu buttons are not shown"
blocks_even menu

# Small Cross opened and solved by clicks at three times the positions.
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
shows item2 0 0 0.80 || fail "the menu background is not shown at scale 1"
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
