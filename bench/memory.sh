#!/bin/bash
# Peak resident memory of the real game, measured by /usr/bin/time -v over a
# scripted run under Xvfb: start, leave the intro, open Full Cross, two jumps,
# a hint (the solver is made, answers and is freed with the screen), back to
# the menu, the high-score browser, Esc to the menu, Esc to leave.
# Usage: bash bench/memory.sh HOPLAR_BINARY GAME_DIR OUT_DIR [SCALE]
# SCALE (default 1): the window scale asked of the game; above 1 the display
# is 3840x2160 rather than 1024x768.
# Writes OUT_DIR/memory/peak_kb (kilobytes) and prints it.
MEMORY_SCALE=${4:-1}
source "$(dirname "$0")/../tests/xvfb/lib.sh" "$1" "$2" "$3"
[ "$MEMORY_SCALE" -gt 1 ] && XVFB_SCREEN=3840x2160x24
use_scale "$MEMORY_SCALE"

[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (Debian package: time)"
GAME_BINARY=$BIN
BIN=/usr/bin/time   # start_game runs "$BIN" ARGS...
start_to_menu -- -v -o "$OUT/time.txt" "$GAME_BINARY" --scale "$MEMORY_SCALE"

open_board 6                 # Full Cross
click_cell 7 5; click_cell 7 7   # a jump into the centre
click_cell 7 8; click_cell 7 6   # and one back over it
move 700 450
for col in 5 7 8; do             # both jumps were made: these are holes now
  wait_shows blank.gif "$(cell_x "$col")" "$(cell_y 7)" 5
done
shot
before_hint=$WORK/before-hint.${SHOT##*.}
cp "$SHOT" "$before_hint"
key h                        # a hint: the solver thinks, then marks a jump
hinted=0
for _ in $(seq 1 200); do
  shot && [ "$($PIXELS diff "$before_hint" "$SHOT" "${BOARD_AREA[@]}")" -gt 0 ] && { hinted=1; break; }
  sleep 0.1
done
[ "$hinted" = 1 ] || fail "the hint marked nothing"
hold_esc
wait_menu
click "${MENU_HIGH[@]}"      # High Scores
wait_shows star.gif 33 166 10
sleep 1                      # the browser reads its file every frame meanwhile
hold_esc
wait_menu
hold_esc
expect_exit 0 20

peak=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$OUT/time.txt")
[ -n "$peak" ] || fail "no peak in $OUT/time.txt"
echo "$peak" >"$OUT/peak_kb"
log "peak resident memory at scale $MEMORY_SCALE: $peak kB"
echo "$peak"
