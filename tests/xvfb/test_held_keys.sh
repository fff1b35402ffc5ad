#!/usr/bin/env bash
# A player's hands with the X server's own key repeat on, under a window
# manager: Return held through the intro shows the menu and opens no board;
# Return held to end the name shows the results, which stay; Esc held
# through the end of the intro ends the game with status 0; and Small Cross
# won by dragging each peg to its landing hole.
source "$(dirname "$0")/lib.sh" "$@"

start_wm
xset r on
xset r rate 660 25 2>/dev/null || true

# hold KEY SECONDS: the key held down long enough for the server to repeat it.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; let_go; }

# The game started, its picture found where the window manager put the window.
start_placed() {
  start_game
  wait_window >/dev/null
  sleep 0.3  # the window manager may still move it
  local wx wy
  read -r wx wy < <(window_place)
  use_origin "$wx" "$wy"
}

# Return held at the intro: the birds stand, the menu shows when it comes
# up, and stays the menu (a repeat pressing its first board would open
# Small Cross). Twice, as the repeats fall differently each time.
for try in 1 2; do
  start_placed
  wait_intro
  hold Return 1.5
  menu_shown 10 || fail "try $try: no main menu after Return held at the intro"
  sleep 1
  menu_shown 1 || fail "try $try: the menu did not stay after Return held at the intro"
  shows restart.gif "${PLAY_RESTART_BUTTON[@]}" && fail "try $try: a board opened"
  hold_esc
  expect_exit 0
done
log "Return held through the intro opened nothing"

# Esc held through the end of the intro ends the game from the menu.
start_placed
wait_intro
hold Escape 1.5
expect_exit 0
log "Esc held through the intro ended the game"

# Small Cross won by drags, then the name ended with Return held.
moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" && [ -s "$moves" ] || fail "the solver found no solution"
start_placed
leave_intro
open_board 0
mid() { echo $(($1 + BOARD_CELLS[2] / 2)); }
n=0 total=$(wc -l <"$moves")
while read -r r1 c1 r2 c2; do
  n=$((n + 1))
  x1=$(mid "$(cell_x "$c1")") y1=$(mid "$(cell_y "$r1")") x2=$(mid "$(cell_x "$c2")") y2=$(mid "$(cell_y "$r2")")
  press "$x1" "$y1"
  move $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
  move "$x2" "$y2"
  release
  away
  [ "$n" -lt "$total" ] || break
  wait_screen "drag $n: the peg landed selected, a hole where it was" 15 \
    red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")"
  [ "$n" = 3 ] && shot drag-third-jump
done <"$moves"
log "won Small Cross by $n drags"
wait_name_entry 20
key d r a g
hold Return 1.5
wait_results
wait_saved
sleep 1
shows item:results_panel "${RESULTS_PANEL[@]}" 0.9 || fail "the results did not stay after Return held"
shot results-after-held-return
grep -qP '^DRAG\t1\t[0-9]+$' "$PLAY/txtfiles/hoplar0.txt" || fail "score file: $(cat -A "$PLAY/txtfiles/hoplar0.txt")"
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
