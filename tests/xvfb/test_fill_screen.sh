#!/usr/bin/env bash
# Full screen on 1920x1080 under a window manager (openbox): F11 fills the
# screen's height with the picture, 1440x1080 in the middle, enlarged
# smoothly; the game's pointer is drawn where the real one is, a board opens
# and jumps are made by clicks on it, a click on the margin does nothing;
# F10 gives back the crisp 800x600 picture, remembered for the next start,
# and --smooth fills the screen again.
source "$(dirname "$0")/lib.sh" "$@"

CONFIG=$WORK/home/.config/hoplar/hoplar.conf
# The filled picture on 1920x1080: 1.8 screen pixels a picture pixel.
FILL_X=240 FILL_Y=0 FILL_W=1440 FILL_H=1080

# wait_window_is W H: waits until the game window is W x H.
wait_window_is() {
  local start=$SECONDS
  until [ "$(window_size)" = "$1x$2" ]; do
    ((SECONDS - start < 10)) || fail "window $(window_size), expected $1x$2"
    sleep 0.05
  done
  sleep 0.3  # the window manager may still move it
}

# The screen point at the middle of picture pixel (X, Y) of the filled view.
filled_x() { echo $((FILL_X + (2 * $1 + 1) * FILL_W / 1600)); }
filled_y() { echo $((FILL_Y + (2 * $1 + 1) * FILL_H / 1200)); }

# filled_likeness PICTURE X Y ...: for each picture at its place, the share
# of its pixels that the screen shows closely enough (within 48 in each
# channel) at their middles (a smooth enlargement blends a pixel with its
# neighbours at the edges), one line each.
filled_likeness() {
  shot || return 1
  local args=()
  while [ $# -gt 0 ]; do args+=("$(picture "$1")" "$2" "$3"); shift 3; done
  "$SCREEN_CHECK" stretched "$SHOT" "$FILL_X" "$FILL_Y" "$FILL_W" "$FILL_H" "${args[@]}"
}

# filled_shows PICTURE X Y ... [MIN]: every picture shown at its place in the
# filled view, at least MIN (0.9) of its pixels alike; !PICTURE: not shown.
filled_shows() {
  local min=0.9 want=() args=() p
  while [ $# -ge 3 ]; do
    p=$1
    if [[ $p == !* ]]; then want+=(no); p=${p#!}; else want+=(yes); fi
    args+=("$p" "$2" "$3")
    shift 3
  done
  [ $# -eq 1 ] && min=$1
  local i=0 share shares
  mapfile -t shares < <(filled_likeness "${args[@]}")
  for share in "${shares[@]}"; do
    if [ "${want[$i]}" = yes ]; then
      awk -v s="$share" -v m="$min" 'BEGIN { exit !(s >= m) }' || return 1
    else
      awk -v s="$share" -v m="$min" 'BEGIN { exit !(s < m) }' || return 1
    fi
    i=$((i + 1))
  done
  [ "$i" -eq "${#want[@]}" ]
}

# filled_wait WHAT PICTURE X Y ...: waits until filled_shows holds.
filled_wait() {
  local what=$1 start=$SECONDS
  shift
  until filled_shows "$@"; do
    game_running || fail "the game ended (waiting for the $what)"
    ((SECONDS - start < 15)) || { shot "no-$what"; fail "no $what in the filled picture"; }
    sleep 0.1
  done
}

filled_menu() { filled_wait "main menu" instructions.gif "${MENU_INSTRUCTIONS_BUTTON[@]}" credits.gif "${MENU_CREDITS_BUTTON[@]}"; }
filled_play() { filled_wait "play screen" restart.gif "${PLAY_RESTART_BUTTON[@]}" exitb.gif "${PLAY_EXIT_BUTTON[@]}"; }

# filled_click X Y: the real pointer to the middle of picture pixel (X, Y);
# the game draws its own pointer there (its tip within a pixel of it) before
# the button goes down and up.
filled_click() {
  xdotool mousemove "$(filled_x "$1")" "$(filled_y "$2")"
  frames 3 0.08
  filled_wait "pointer at $1,$2" cy.gif "$1" "$2" 0.8
  xdotool mousedown 1; seen; xdotool mouseup 1; let_go
}
filled_cell() { filled_click $(($(cell_x "$2") + BOARD_CELLS[2] / 2)) $(($(cell_y "$1") + BOARD_CELLS[2] / 2)); }

# The margins left and right of the picture are one dark tone, and the
# picture reaches the top and bottom of the screen.
margins_dark() {
  shot "$1" || fail "no screenshot"
  local left right
  left=$(PIXELS_ORIGIN=0,0 PIXELS_SCALE=1 $PIXELS rgb "$SHOT" $((FILL_X - 1)) 540)
  right=$(PIXELS_ORIGIN=0,0 PIXELS_SCALE=1 $PIXELS rgb "$SHOT" $((FILL_X + FILL_W)) 1079)
  [ "$left" = "$right" ] || fail "the margins are $left and $right"
  (( 16#${left:0:2} + 16#${left:2:2} + 16#${left:4:2} < 96 )) || fail "the margin is $left, not dark"
  local inside
  inside=$(PIXELS_ORIGIN=0,0 PIXELS_SCALE=1 $PIXELS rgb "$SHOT" $FILL_X 540)
  [ "$inside" != "$left" ] || fail "the picture does not start at $FILL_X"
}

# The window that opens at start-up: 800x600 (the largest whole scale that
# fits nine tenths of the monitor), wherever the window manager puts it.
window_origin() {
  wait_window_is 800 600
  local wx wy
  read -r wx wy < <(window_place)
  use_origin "$wx" "$wy"
}

XVFB_SCREEN=1920x1080x24
start_wm
start_game
window_origin
leave_intro
wait_menu

# F11: the picture fills the screen's height.
key F11
wait_window_is 1920 1080
filled_menu
margins_dark filled-menu
! filled_shows instructions.gif $((MENU_INSTRUCTIONS_BUTTON[0] + 40)) "${MENU_INSTRUCTIONS_BUTTON[1]}" ||
  fail "the menu is recognised where it is not"

# A board opened and three jumps made by clicks on the filled picture.
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" | head -n 3 >"$WORK/moves.txt" || fail "the solver found no solution"
filled_click "${MENU_BOARD_X[0]}" "${MENU_BOARD_Y[0]}"
filled_play
n=0
while read -r r1 c1 r2 c2; do
  n=$((n + 1))
  filled_cell "$r1" "$c1"
  filled_cell "$r2" "$c2"
  xdotool mousemove "$(filled_x 790)" "$(filled_y 595)"  # the pointer out of the way
  frames 3 0.08
  filled_wait "jump $n: the peg landed, holes where it was and what it jumped" \
    red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")" \
    blank.gif "$(cell_x $(((c1 + c2) / 2)))" "$(cell_y $(((r1 + r2) / 2)))"
  last_x=$(cell_x "$c2") last_y=$(cell_y "$r2")
done <"$WORK/moves.txt"
[ "$n" -eq 3 ] || fail "$n jumps in the solution's first lines"
shot filled-play
# A click on the margin does nothing: the board and its selected peg stay.
xdotool mousemove 100 540 click 1
frames 10 0.3
filled_play
filled_shows red-b.gif "$last_x" "$last_y" || fail "a click on the margin changed the board"

# F10: whole steps only: the crisp 800x600 picture, centred, the game's own
# pictures exactly; remembered.
key F10
use_origin 560 240
wait_play
shows red-b.gif "$last_x" "$last_y" || fail "the board is not the same after F10"
shot whole-steps-play
grep -qx "wholesteps=yes" "$CONFIG" || fail "after F10 the settings say: $(cat "$CONFIG")"
hold_esc
wait_menu
hold_esc
expect_exit 0

# The next start remembers both: full screen, whole steps.
start_game
leave_intro
wait_window_is 1920 1080
use_origin 560 240
wait_menu
hold_esc
expect_exit 0

# --smooth fills the screen again, and is remembered.
start_game -- --smooth
wait_window_is 1920 1080
for tries in 1 2 3 4 5; do
  key space
  frames 10 0.3
  filled_shows instructions.gif "${MENU_INSTRUCTIONS_BUTTON[@]}" credits.gif "${MENU_CREDITS_BUTTON[@]}" && break
done
filled_menu
grep -qx "wholesteps=no" "$CONFIG" || fail "after --smooth the settings say: $(cat "$CONFIG")"
# F11 back to the window: the window that opens at start-up, the picture
# at scale 1 whatever the rule.
key F11
window_origin
wait_menu
hold_esc
expect_exit 0
pass
