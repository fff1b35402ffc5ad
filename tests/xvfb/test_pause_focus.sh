#!/usr/bin/env bash
# A game paused by the desktop, under a window manager: another window
# takes the focus while Small Cross is played, and the game pauses (the
# board hidden under its card, the clock standing still); the focus coming
# back leaves it paused, and a click plays on, the clock running again.
source "$(dirname "$0")/lib.sh" "$@"

start_wm
start_game
wait_window >/dev/null
sleep 0.3  # the window manager may still move it
read -r wx wy < <(window_place)
use_origin "$wx" "$wy"
leave_intro
open_board 0
away

card_shown() { [ "$(ink "${PAUSE_CARD[@]}" "$CARD_WALNUT")" -gt 20000 ]; }
# clock_moves SECONDS: the clock's digits change within that time.
clock_moves() {
  local first=$WORK/clock-first.${SHOT##*.} start=$SECONDS
  shot && cp "$SHOT" "$first"
  while ((SECONDS - start < $1)); do
    sleep 0.3
    shot
    [ "$($PIXELS diff "$first" "$SHOT" "${CLOCK_DIGITS_X[0]}" "$CLOCK_DIGITS_Y" $((CLOCK_DIGITS_X[4] + 20)) $((CLOCK_DIGITS_Y + 28)))" -gt 0 ] && return 0
  done
  return 1
}

clock_moves 3 || fail "the clock does not run while the board is played"
card_shown && fail "a card over the board before anything happened"

# Another window takes the focus.
xmessage -geometry +20+20 "another window" &
OTHER=$!
for i in $(seq 1 50); do card_shown && break; sleep 0.1; done
card_shown || fail "no pause card once another window had the focus"
shot paused-by-focus
clock_moves 2.5 && fail "the clock runs while the game is paused"

# The other window goes; the focus comes back, the game stays paused.
kill "$OTHER"
wait "$OTHER" 2>/dev/null
sleep 0.5
card_shown || fail "the game played on by itself when the focus came back"

# A click on the card plays on.
click $(((PAUSE_CARD[0] + PAUSE_CARD[2]) / 2)) $(((PAUSE_CARD[1] + PAUSE_CARD[3]) / 2))
away
for i in $(seq 1 50); do card_shown || break; sleep 0.1; done
card_shown && fail "a click did not play on"
clock_moves 3 || fail "the clock did not run again"
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
