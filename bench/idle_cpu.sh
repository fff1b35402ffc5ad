#!/bin/bash
# CPU time of the idle main menu against its floor: the game's user and
# system time from /proc/<pid>/stat over SECONDS (default 10) of wall time,
# the mouse resting on the menu; then, on the same display and over the same
# time, that of a bare Allegro program that only waits 16 ms a frame in a
# window of the same size (bench/idle_floor.cpp).
# Usage: bash bench/idle_cpu.sh HOPLAR_BINARY GAME_DIR OUT_DIR [SECONDS] [SCALE] [SCREEN]
# SCALE (default 1) is the window scale asked of both; above 1 the display
# is 3840x2160 rather than 1024x768. SCREEN is the main menu (menu, the
# default), the high-score browser opened from it showing 20 rows (browser),
# or the main menu full screen on a 3840x2160 display under a window manager
# (fullscreen: whole steps, scale 3, centred), against a bare window of the screen's size.
# Writes OUT_DIR/idle_cpu/percent (the game, percent of one core),
# floor_percent and ratio, and prints "GAME FLOOR RATIO".
IDLE_SECONDS=${4:-10}
IDLE_SCALE=${5:-1}
IDLE_SCREEN=${6:-menu}
source "$(dirname "$0")/../tests/xvfb/lib.sh" "$1" "$2" "$3"
FLOOR_BIN=$BUILD/bench/hoplar_idle_floor
[ -x "$FLOOR_BIN" ] || fail "no $FLOOR_BIN (build the target hoplar_idle_floor)"
FLOOR_SIZE=$IDLE_SCALE
if [ "$IDLE_SCREEN" = fullscreen ]; then
  IDLE_SCALE=3 FLOOR_SIZE=3840x2160
  use_origin 720 180
fi
[ "$IDLE_SCALE" -gt 1 ] && XVFB_SCREEN=3840x2160x24
use_scale "$IDLE_SCALE"

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# Per thread too (main loop, the library's X11 and timer threads), for the log.
thread_ticks() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(cpu_ticks "$1/task/${t##*/}")"; done; }

# measure PID NAME: sets PERCENT to the share of one core PID used over
# IDLE_SECONDS of wall time, and logs it with its threads and Xvfb's share.
measure() {
  local t0 t1 g0 g1 x0 x1 th0 th1 xvfb
  t0=$(date +%s.%N); g0=$(cpu_ticks "$1"); x0=$(cpu_ticks "$XVFB_PID"); th0=$(thread_ticks "$1")
  sleep "$IDLE_SECONDS"
  t1=$(date +%s.%N); g1=$(cpu_ticks "$1"); x1=$(cpu_ticks "$XVFB_PID"); th1=$(thread_ticks "$1")
  log "$2: thread ticks (tid before after, $hz a second): $(join <(echo "$th0") <(echo "$th1") | tr '\n' ';')"
  read -r PERCENT xvfb < <(awk -v t0="$t0" -v t1="$t1" -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v hz="$hz" \
    'BEGIN { w = t1 - t0; printf "%.2f %.2f\n", 100 * g / hz / w, 100 * x / hz / w }')
  log "$2 over ${IDLE_SECONDS}s at scale $IDLE_SCALE: $PERCENT % of one core (Xvfb $xvfb %)"
}

# The game's idle screen: sets MENU_PERCENT.
measure_menu() {
  if [ "$IDLE_SCREEN" = fullscreen ]; then
    start_wm
    start_to_menu -- --fullscreen --whole-steps  # scale 3, where the kit finds its pictures; an idle frame sends nothing, filled or not
  else
    start_to_menu -- --scale "$IDLE_SCALE"
  fi
  case $IDLE_SCREEN in
    menu | fullscreen) still_shown() { shows instructions.gif "${MENU_INSTRUCTIONS_BUTTON[@]}"; } ;;
    browser)
      # The browser reads and draws a list of 20 rows every frame (its last
      # rows cover the buttons, so it is known by its bullets).
      local i
      for i in $(seq -w 0 19); do printf 'PLAYER%s\t1\t%d\n' "$i" $((3000 + 37 * 10#$i)); done \
        >"$PLAY/txtfiles/hoplar1.txt"
      click "${MENU_HIGH[@]}"
      wait_shows star.gif 33 166 10
      still_shown() { shows star.gif 33 166 && [ "$(browser_rows)" -eq 20 ]; } ;;
    *) fail "no idle screen \"$IDLE_SCREEN\" (menu, browser or fullscreen)" ;;
  esac
  move 700 450   # on the background, away from every button
  sleep 2        # let start-up and the intro's last frame settle
  measure "$GAME_PID" "idle $IDLE_SCREEN"
  MENU_PERCENT=$PERCENT
  still_shown || fail "the $IDLE_SCREEN was not on screen at the end of the idle time"
  hold_esc
  [ "$IDLE_SCREEN" = browser ] && { wait_menu; hold_esc; }
  expect_exit 0 20
}

# The bare waiting window: sets FLOOR_PERCENT.
measure_floor() {
  "$FLOOR_BIN" "$FLOOR_SIZE" >"$OUT/floor.log" 2>&1 &
  local pid=$! i
  for i in $(seq 1 100); do
    xdotool search --name "Hoplar idle floor" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "the floor program ended: $(cat "$OUT/floor.log")"
  measure "$pid" "idle floor"
  FLOOR_PERCENT=$PERCENT
  kill "$pid"
  wait "$pid" 2>/dev/null
}

measure_menu
measure_floor
ratio=$(awk -v g="$MENU_PERCENT" -v f="$FLOOR_PERCENT" 'BEGIN { printf "%.2f", (f > 0 ? g / f : 0) }')
echo "$MENU_PERCENT" >"$OUT/percent"
echo "$FLOOR_PERCENT" >"$OUT/floor_percent"
echo "$ratio" >"$OUT/ratio"
log "idle $IDLE_SCREEN at scale $IDLE_SCALE: $MENU_PERCENT %, floor $FLOOR_PERCENT %: ${ratio}x the floor"
echo "$MENU_PERCENT $FLOOR_PERCENT $ratio"
