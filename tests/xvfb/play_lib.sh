# Shared steps of the play screen's Xvfb tests (sourced after lib.sh).

# Esc held for a few frames, so the screen's once-a-frame look finds it down.
hold_esc() { keydown Escape; sleep 0.15; keyup Escape; }

# Starts the game and keys past the intro until the main menu shows; the
# intro's animation is not waited for, only the menu.
start_to_menu_by_key() {
  start_game "$@"
  wait_window >/dev/null
  local start=$SECONDS
  while ((SECONDS - start < 30)); do
    key space
    shows instructions.gif 230 530 && { wait_menu 5; return 0; }
    game_running || fail "the game ended before the main menu"
    sleep 0.3
  done
  fail "no main menu after keys in the intro"
}

# A click held long enough for a slow frame (a loaded machine) to see the
# button down at the new position.
firm_click() {
  xdotool mousemove "$1" "$2"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
  sleep 0.1
}
# firm_click_cell ROW COL
firm_click_cell() { firm_click $((230 + 20 * $2 + 10)) $((130 + 20 * $1 + 10)); }
# Opens board N from the main menu.
firm_open_board() { firm_click "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"; wait_shows restart.gif 624 530; }
