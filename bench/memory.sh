#!/bin/bash
# Peak resident memory of the real game, measured by /usr/bin/time -v over a
# scripted run under Xvfb: start, leave the intro, open Full Cross, two jumps,
# a hint (the solver is made, answers and is freed with the screen), back to
# the menu, the high-score browser, Esc to the menu, Esc to leave.
# Usage: [MEMORY_BOARD=B MEMORY_THINK=S] bash bench/memory.sh HOPLAR_BINARY GAME_DIR OUT_DIR [SCALE]
# MEMORY_BOARD: the board opened instead, or several in turn, each with its
# two jumps and its hint ("6 12": Full Cross, then Big Round); each has its
# cells (7,5) and (7,8) pegs, (7,6) a peg and (7,7) a hole, as on Full
# Cross, Large Square (10) and Big Round (12);
# MEMORY_THINK: seconds the hint is left thinking once it has marked a jump
# (a strategy board's hint thinks on).
# SCALE (default 1): the window scale asked of the game; above 1 the display
# is 3840x2160 rather than 1024x768; `full`: full screen on 3840x2160, the
# picture filled smoothly.
# Writes OUT_DIR/memory/peak_kb (kilobytes) and prints it.
MEMORY_SCALE=${4:-1}
MEMORY_BOARD=${MEMORY_BOARD:-6}
MEMORY_THINK=${MEMORY_THINK:-0}
source "$(dirname "$0")/../tests/xvfb/lib.sh" "$1" "$2" "$3"
window_args=(--scale "$MEMORY_SCALE")
if [ "$MEMORY_SCALE" = full ]; then
  XVFB_SCREEN=3840x2160x24
  window_args=(--fullscreen --smooth)
else
  [ "$MEMORY_SCALE" -gt 1 ] && XVFB_SCREEN=3840x2160x24
  use_scale "$MEMORY_SCALE"
fi

[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (Debian package: time)"
GAME_BINARY=$BIN
BIN=/usr/bin/time   # start_game runs "$BIN" ARGS...

# Full screen, smooth: the same run by the pointer on the filled picture,
# 2880x2160 from (480, 0), 3.6 screen pixels to the picture's one. Its pixels
# are resampled, so the run waits by time, and checks by a change of the
# screen's board area that the hint marked something.
if [ "$MEMORY_SCALE" = full ]; then
  full_x() { echo $((480 + $1 * 36 / 10)); }
  full_y() { echo $(($1 * 36 / 10)); }
  full_click() {
    xdotool mousemove "$(full_x "$1")" "$(full_y "$2")"; sleep 0.2
    xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.3
  }
  full_cell() { full_click $(($(cell_x "$2") + BOARD_CELLS[2] / 2)) $(($(cell_y "$1") + BOARD_CELLS[2] / 2)); }
  board_area=("$(full_x "${BOARD_AREA[0]}")" "$(full_y "${BOARD_AREA[1]}")" "$(full_x "${BOARD_AREA[2]}")"
    "$(full_y "${BOARD_AREA[3]}")")
  start_game -- -v -o "$OUT/time.txt" "$GAME_BINARY" "${window_args[@]}"
  wait_window >/dev/null
  sleep 3; key space; sleep 2
  for board in $MEMORY_BOARD; do
    full_click "${MENU_BOARD_X[$board]}" "${MENU_BOARD_Y[$board]}"   # Full Cross
    sleep 1
    full_cell 7 5; full_cell 7 7; full_cell 7 8; full_cell 7 6
    xdotool mousemove "$(full_x 700)" "$(full_y 450)"; sleep 1
    shot
    before_hint=$WORK/before-hint.${SHOT##*.}
    cp "$SHOT" "$before_hint"
    key h
    hinted=0
    for _ in $(seq 1 100); do
      shot && [ "$(PIXELS_SCALE=1 PIXELS_ORIGIN=0,0 $PIXELS diff "$before_hint" "$SHOT" "${board_area[@]}")" -gt 0 ] &&
        { hinted=1; break; }
      sleep 0.1
    done
    [ "$hinted" = 1 ] || fail "the hint marked nothing on board $board"
    sleep "$MEMORY_THINK"
    shot "memory-full-hint-$board"
    key Escape; sleep 1
  done
  full_click "${MENU_HIGH[@]}"; sleep 2
  key Escape; sleep 1
  hold_esc
  expect_exit 0 20
fi
if [ "$MEMORY_SCALE" != full ]; then
start_to_menu -- -v -o "$OUT/time.txt" "$GAME_BINARY" "${window_args[@]}"

for board in $MEMORY_BOARD; do
  open_board "$board"            # Full Cross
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
  [ "$hinted" = 1 ] || fail "the hint marked nothing on board $board"
  sleep "$MEMORY_THINK"
  hold_esc
  wait_menu
done
click "${MENU_HIGH[@]}"      # High Scores
wait_shows star.gif 33 166 10
sleep 1                      # the browser reads its file every frame meanwhile
hold_esc
wait_menu
hold_esc
expect_exit 0 20

fi

peak=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$OUT/time.txt")
[ -n "$peak" ] || fail "no peak in $OUT/time.txt"
echo "$peak" >"$OUT/peak_kb"
log "peak resident memory at scale $MEMORY_SCALE: $peak kB"
echo "$peak"
