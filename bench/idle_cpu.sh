#!/bin/bash
# CPU time the game uses while a screen stands idle: the game's user and
# system time from /proc/<pid>/stat over SECONDS (default 10) of wall time,
# under Xvfb, the mouse resting on the screen. SCREEN is the main menu (menu,
# the default) or the high-score browser opened from it (browser).
# Usage: bash bench/idle_cpu.sh HOPLAR_BINARY GAME_DIR OUT_DIR [SECONDS] [SCREEN]
# Writes OUT_DIR/idle_cpu/percent (percent of one core) and prints it.
IDLE_SECONDS=${4:-10}
IDLE_SCREEN=${5:-menu}
source "$(dirname "$0")/../tests/xvfb/lib.sh" "$1" "$2" "$3"

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# still_shown: the idle screen is still on screen at the end.
start_to_menu
case $IDLE_SCREEN in
  menu) still_shown() { shows instructions.gif 230 530; } ;;
  browser)
    # The browser reads and draws a list of 20 rows every frame (its last
    # rows cover the buttons, so it is known by its bullets).
    for i in $(seq -w 0 19); do printf 'PLAYER%s\t1\t%d\n' "$i" $((3000 + 37 * 10#$i)); done >"$PLAY/txtfiles/hoplar1.txt"
    click 106 545
    wait_shows star.gif 33 166 10
    still_shown() { shows star.gif 33 166 && [ "$(browser_rows)" -eq 20 ]; } ;;
  *) fail "no idle screen \"$IDLE_SCREEN\" (menu or browser)" ;;
esac
move 700 450   # on the background, away from every button
sleep 2        # let start-up and the intro's last frame settle

hz=$(getconf CLK_TCK)
# Per thread too (main loop, the library's X11 and timer threads), for the log.
thread_ticks() { for t in /proc/"$GAME_PID"/task/*; do echo "${t##*/} $(cpu_ticks "$GAME_PID/task/${t##*/}")"; done; }
t0=$(date +%s.%N); g0=$(cpu_ticks "$GAME_PID"); x0=$(cpu_ticks "$XVFB_PID"); th0=$(thread_ticks)
sleep "$IDLE_SECONDS"
t1=$(date +%s.%N); g1=$(cpu_ticks "$GAME_PID"); x1=$(cpu_ticks "$XVFB_PID"); th1=$(thread_ticks)
log "thread ticks (tid before after, $hz a second): $(join <(echo "$th0") <(echo "$th1") | tr '\n' ';')"
still_shown || fail "the $IDLE_SCREEN was not on screen at the end of the idle time"

read -r game xvfb < <(awk -v t0="$t0" -v t1="$t1" -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v hz="$hz" \
  'BEGIN { w = t1 - t0; printf "%.2f %.2f\n", 100 * g / hz / w, 100 * x / hz / w }')
echo "$game" >"$OUT/percent"
log "idle $IDLE_SCREEN over ${IDLE_SECONDS}s: game $game % of one core (Xvfb $xvfb %)"
hold_esc
[ "$IDLE_SCREEN" = menu ] || { wait_menu; hold_esc; }
expect_exit 0 20
echo "$game"
