#!/usr/bin/env bash
# Full screen follows the screen as it is now, with no window manager: on a
# screen made smaller after the game started (RandR), F11 fills the screen's
# new size, not the one the game started on; a game full screen when the
# screen shrinks fits itself to it at once, and F11 twice comes back to it.
# The screen whose size changes is a nested X server (Xephyr -resizeable in
# Xvfb, whose own size is fixed), resized as a player would its window.
source "$(dirname "$0")/lib.sh" "$@"

command -v Xephyr >/dev/null || { log "SKIP: no Xephyr (package xserver-xephyr)"; exit 0; }
XVFB_SCREEN=1920x1080x24
start_xvfb
OUTER=$DISPLAY
nested_fd=$WORK/nested-display
: >"$nested_fd"
Xephyr -displayfd 6 -resizeable -screen 1920x1080 -nolisten tcp 6>"$nested_fd" 2>"$WORK/xephyr.log" &
XEPHYR_PID=$!
trap 'kill "$XEPHYR_PID" 2>/dev/null; cleanup' EXIT
for _ in $(seq 1 200); do
  IFS= read -r number <"$nested_fd" && [[ $number =~ ^[0-9]+$ ]] && break
  sleep 0.05
done
[[ ${number:-} =~ ^[0-9]+$ ]] || fail "Xephyr did not start: $(cat "$WORK/xephyr.log")"
export DISPLAY=:$number
log "nested screen on $DISPLAY"

# The nested screen resized to WxH, as its window's size changes.
resize_screen() {
  DISPLAY=$OUTER xdotool windowsize "$(DISPLAY=$OUTER xdotool search --class Xephyr | head -n1)" "$1" "$2"
  local start=$SECONDS
  until [ "$(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }')" = "$1x$2" ]; do
    ((SECONDS - start < 10)) || fail "the nested screen did not become $1x$2"
    sleep 0.05
  done
  log "the screen is now $1x$2"
}
# wait_geometry WxH+X+Y: the game window comes to that size and place.
wait_geometry() {
  local start=$SECONDS got=""
  while ((SECONDS - start < 5)); do
    got=$(xwininfo -id "$(wait_window)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
    [ "$got" = "$1" ] && { log "window $got"; return 0; }
    sleep 0.1
  done
  fail "window $got, expected $1 ($2)"
}
# F11 with the pointer over the window (without a window manager the keys
# go to the window under the pointer).
f11() { xdotool mousemove 400 300; sleep 0.1; key F11; }

# Started in a window on 1920x1080, the screen shrunk to 1366x768: F11
# fills 1366x768, and gives the window back.
start_game -- --window
wait_geometry 800x600+0+0 "the window as it opened"
resize_screen 1366 768
f11
wait_geometry 1366x768+0+0 "F11 on the screen shrunk to 1366x768"
f11
wait_geometry 800x600+0+0 "F11 again: the window"
key Escape
expect_exit 0

# Started full screen on 1366x768, the screen shrunk to 1024x600: the game
# follows it at once, and F11 twice comes back to it.
start_game -- --fullscreen
wait_geometry 1366x768+0+0 "--fullscreen on 1366x768"
resize_screen 1024 600
wait_geometry 1024x600+0+0 "full screen on the screen shrunk to 1024x600"
f11
wait_geometry 800x600+0+0 "F11: the window"
f11
wait_geometry 1024x600+0+0 "F11 again: full screen on 1024x600"
# The game still answers there: Esc in the main menu (F11 ended the
# intro) ends it.
key Escape
expect_exit 0
pass
