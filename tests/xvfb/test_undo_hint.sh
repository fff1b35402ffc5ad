#!/usr/bin/env bash
# A player takes jumps back (Backspace, the UNDO button, Ctrl+Z), asks for
# hints (H, the HINT button), and plays Small Cross to its end: a game
# played with hints shows its results without asking a name and writes no
# score. Then a game with an undo only is ranked as usual, and Full Cross's
# hint comes from its table.
source "$(dirname "$0")/lib.sh" "$@"

moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" && [ -s "$moves" ] || fail "the solver found no solution"
read -r r1 c1 r2 c2 <"$moves"
file=$PLAY/txtfiles/hoplar0.txt

# board_is PICTURE: the board area of the screen now is that of PICTURE, pixel for pixel.
board_is() { shot && [ "$($PIXELS diff "$1" "$SHOT" "${BOARD_AREA[@]}")" -eq 0 ]; }
# wait_board_changes PICTURE WHAT: waits until the board area differs from PICTURE.
wait_board_changes() {
  local start=$SECONDS
  while ((SECONDS - start < 10)); do
    shot && [ "$($PIXELS diff "$1" "$SHOT" "${BOARD_AREA[@]}")" -gt 0 ] && return 0
    sleep 0.05
  done
  fail "$2"
}
# jump_and_take_back HOW...: the first jump of the line, then the keys or
# the click HOW; the board must be again as it was before the jump, the
# jumping peg selected.
jump_and_take_back() {
  click_cell "$r2" "$c2"
  away
  wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 10
  "$@"
  away
  wait_shows red-b.gif "$(cell_x "$c1")" "$(cell_y "$r1")" 10
  board_is "$SELECTED" || fail "after '$*' the board is not as it was before the jump"
}

start_to_menu
open_board 0
away
click_cell "$r1" "$c1"
away
wait_shows red-b.gif "$(cell_x "$c1")" "$(cell_y "$r1")" 10
shot selected
SELECTED=$WORK/selected.${SHOT##*.}
cp "$SHOT" "$SELECTED"

jump_and_take_back key BackSpace
jump_and_take_back click "${PLAY_UNDO[@]}"
jump_and_take_back key ctrl+z

# H marks a jump on the board; the HINT button too, after a jump.
key h
wait_board_changes "$SELECTED" "H marked nothing on the board"
shot hint-key
click_cell "$r2" "$c2"
away
wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 10
shot
JUMPED=$WORK/jumped.${SHOT##*.}
cp "$SHOT" "$JUMPED"
click "${PLAY_HINT[@]}"
away
wait_board_changes "$JUMPED" "the HINT button marked nothing on the board"
shot hint-button

# The rest of the line to the end: no name is asked, the results say why,
# and no score is written.
tail -n +2 "$moves" >"$WORK/rest.txt"
play_moves "$WORK/rest.txt"
wait_results 20
shot results-hinted
shows ippad.gif "${NAME_PAD[@]}" && fail "the name entry was shown for a hinted game"
[ "$(ink "${RESULTS_NOTE_FIRST_LINE[@]}" "$CARD_CREAM")" -gt 20 ] || fail "no note under the results' buttons"
[ ! -s "$file" ] || fail "a hinted game was written to the list: $(cat -A "$file")"

# A game with an undo, no hint: ranked as usual.
click "${RESULTS_MENU[@]}"
wait_menu
open_board 0
away
click_cell "$r1" "$c1"
click_cell "$r2" "$c2"
away
wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 10
key BackSpace
wait_shows red-b.gif "$(cell_x "$c1")" "$(cell_y "$r1")" 10
play_moves "$moves"
wait_name_entry 20
key u n d o Return
wait_results
wait_saved
grep -qP '^UNDO\t1\t[0-9]+$' "$file" && [ "$(wc -l <"$file")" -eq 1 ] || fail "score file: $(cat -A "$file")"

# Full Cross reads its table of winnable positions: H marks a jump at once
# (within a few frames), and the game says nothing of a missing table.
click "${RESULTS_MENU[@]}"
wait_menu
open_board 6
away
shot
OPENED=$WORK/full-cross.${SHOT##*.}
cp "$SHOT" "$OPENED"
key h
wait_board_changes "$OPENED" "H marked nothing on Full Cross"
shot hint-full-cross
grep -q "searches instead" "$OUT/game.log" && fail "the table was not read: $(cat "$OUT/game.log")"
key Escape
wait_menu

hold_esc
expect_exit 0
pass
