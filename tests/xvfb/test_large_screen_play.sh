#!/usr/bin/env bash
# On a 3840x2160 desktop, Small Cross opened from the menu and solved by
# clicks at three times the picture's positions; the name entry that follows
# is shown enlarged too.
source "$(dirname "$0")/lib.sh" "$@"

XVFB_SCREEN=3840x2160x24
use_scale 3
start_to_menu
window_is 2400x1800
win_small_cross
wait_name_entry 20
blocks_even name-entry
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
