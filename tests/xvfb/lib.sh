# Helpers for driving the real game under Xvfb like a player.
# A test script starts with:
#   source "$(dirname "$0")/lib.sh" "$@"      # args: HOPLAR_BINARY GAME_DIR OUT_DIR
# and then uses start_game, wait_shows, click, key, wait_exit ... and `pass`.
# Screenshots of every check that fails, and the game's output, go to OUT_DIR/<test>/.

set -u

# Pauses without a process of their own: the checks below look at the game
# every few milliseconds, thousands of times a test, and a `sleep` process
# for each look took up to a seventh of a test's processor time. Bash's own
# loadable sleep (package bash-builtins) pauses in the shell; without it,
# the sleep command does.
enable -f /usr/lib/bash/sleep sleep 2>/dev/null

BIN=$(readlink -f "$1")
GAME=$(readlink -f "$2")
OUT=$3/$(basename "$0" .sh)
BUILD=$(dirname "$BIN")
SOLVER=$BUILD/tools/hoplar_solver
DUMP_ITEMS=$BUILD/tests/hoplar_dump_items
SCREEN_POINTS=$BUILD/tests/hoplar_screen_points
# Looks at the live screen for pictures, takes screenshots and reads them
# (tests/tools/screen_check.cpp): the checks below look thousands of times a
# test, and a screenshot of the whole screen read by Python cost a tenth of a
# second each time. $PIXELS rgb|count|diff|blocks SHOT ... read a screenshot.
SCREEN_CHECK=$BUILD/tests/hoplar_screen_check
PIXELS=$SCREEN_CHECK
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Python, for the few checks that use it: a test that calls it often finds it
# once with find_python (a version manager's shim in front of it costs a
# tenth of a second a call). The checks use the standard library alone, so
# Python starts without its site set-up (-S).
find_python() { PYTHON=$(command python3 -c 'import sys; print(sys.executable)'); }
python3() { "${PYTHON:-$(type -P python3)}" -S "$@"; }

rm -rf "$OUT"
mkdir -p "$OUT"
WORK=$(mktemp -d /tmp/hoplar-xvfb-XXXXXX)
PLAY=$WORK/play          # the game's working folder
REF=$WORK/ref            # datafile items as BMP files by role: $REF/<role>.bmp
SHOT=$WORK/shot.ppm      # the latest screenshot
export PIXELS_CACHE=$WORK/cache
# The X screen Xvfb starts with (set before the first start_game to change it).
XVFB_SCREEN=${XVFB_SCREEN:-1024x768x24}
# The window scale the game is expected to show its picture at: positions the
# kit is given are the picture's pixels, moved to the middle of their block
# on screen, and screenshots are read one pixel of each block (use_scale).
SCALE=1
export PIXELS_SCALE=1
# Where the picture's top-left pixel is on the screen: (0, 0) for the
# window of a display without a window manager (use_origin).
ORIGIN_X=0 ORIGIN_Y=0
export PIXELS_ORIGIN=0,0
GAME_PID=""
XVFB_PID=""
WM_PID=""
WM_TICK_PID=""
STATUS=""
SHOTS=0

log() { echo "[$(date +%T)] $*"; }

cleanup() {
  # The game's own message boxes first: once the game is gone they are no
  # longer known as its children.
  local p
  for p in $(game_messages); do kill -9 "$p" 2>/dev/null; done
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
  [ -n "$WM_TICK_PID" ] && kill "$WM_TICK_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
# Interrupted (Ctrl-C, a hang-up, a plain kill), the script still cleans up.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The look-ups of the game's window are bounded: an X server that stopped
# answering fails the test at once, named as such, rather than at ctest's
# time-out.
fail() {
  log "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && ! timeout 10 xprop -root _NET_SUPPORTED >/dev/null 2>&1; then
    log "the X server on $DISPLAY does not answer; its clients: $(ps -o pid=,stat=,wchan:20=,args= --ppid $$ | tr '\n' ';')"
    [ -n "$XVFB_PID" ] && log "what the server started: $(ps -o pid=,stat=,wchan:20=,args= --ppid "$XVFB_PID" | tr '\n' ';')"
  fi
  [ -s "$WORK/xvfb.log" ] && cp "$WORK/xvfb.log" "$OUT/xvfb.log"
  [ -n "${DISPLAY:-}" ] && shot "failure" >/dev/null 2>&1
  # Where the game, the window manager and the X server were, for a failure
  # that a log cannot explain (a window that never came).
  if command -v gdb >/dev/null; then
    local who pid
    for who in game:$GAME_PID wm:$WM_PID server:$XVFB_PID; do
      pid=${who#*:}
      [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || continue
      [ "${who%%:*}" = game ] && game_main && pid=$HAND_PID
      timeout 30 gdb -p "$pid" -batch -ex "thread apply all bt 20" >"$OUT/${who%%:*}-stacks.txt" 2>&1 &&
        log "the ${who%%:*}'s threads, where they were: $OUT/${who%%:*}-stacks.txt"
    done
  fi
  [ -f "$OUT/game.log" ] && { echo "--- game output:"; cat "$OUT/game.log"; }
  exit 1
}

# open_to_others PATH...: run as root, fails saying why when a user who is
# not root cannot read PATH, which a test that plays or checks the game as
# such a user needs: a folder on its way is closed to others (a checkout
# under a folder made by mktemp -d, say).
open_to_others() {
  [ "$(id -u)" = 0 ] && id nobody >/dev/null 2>&1 || return 0
  local p
  for p in "$@"; do
    setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- test -r "$p" ||
      fail "$p cannot be read by a user who is not root, as this test needs: a folder on its way is closed to others (give it o+rx, or check out elsewhere)"
  done
}

pass() {
  log "PASS: $(basename "$0" .sh)"
  exit 0
}

# Every screen's places, from the screens' own layouts (src/screens/*/*_layout.h,
# printed by tests/tools/screen_points.cpp): MENU_BOARD_X[N], MENU_BOARD_Y[N] a
# point in board N's name; MENU_INSTRUCTIONS, MENU_CREDITS, MENU_HIGH,
# MENU_EXIT, MENU_WEB, PLAY_MENU, PLAY_EXIT, PLAY_RESTART, INFO_MENU,
# BROWSER_MENU, BROWSER_EXIT, BROWSER_REPLAY, RESULTS_MENU, RESULTS_HIGH,
# RESULTS_EXIT and WEB (every screen's web link but the menu's) a point in
# each place, each as (X Y); *_BUTTON and *_PICTURE where a picture's
# top-left corner is drawn; BOARD_CELLS the board's origin and cell pitch,
# BOARD_AREA its every cell (left top right bottom);
# CLOCK_DIGITS_X and CLOCK_DIGITS_Y the clock's digits; BROWSER_NAME_X[N] and
# BROWSER_NAME_Y[N] a point in board N's name in the browser; BROWSER_ROWS
# the rows' first y, step and the x range of the players' names;
# RESULTS_LINES_Y the results' lines; RESULTS_NOTE_FIRST_LINE and
# RESULTS_NOTE_THIRD_LINE boxes on the wood of the note's card under the
# results' buttons; MENU_MARK what the focus mark rings round each board's
# name (left top right bottom, board by board); BOARD_LAYOUTS[N] board N's
# layout file in the game's folder; MAROON_INK, PLAYER_RED_INK, CARD_WALNUT
# and CARD_CREAM the palette's inks (RRGGBB); WINDOW_TITLE the window's title.
SCREEN_TABLE=$("$SCREEN_POINTS") || fail "cannot read the screens' places ($SCREEN_POINTS)"
eval "$SCREEN_TABLE"

# Starts Xvfb on a free display (Xvfb picks it) and sets DISPLAY.
start_xvfb() {
  local fd=$WORK/display line number="" start=$SECONDS
  # Emptied here, before the server starts: the server started in the
  # background opens it only later, and the number a server started before
  # wrote would otherwise be read (a display that is gone, or another test's).
  : >"$fd"
  Xvfb -displayfd 5 -screen 0 "$XVFB_SCREEN" -nolisten tcp 5>"$fd" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  # The server writes its display's number and a new line once it takes clients.
  while ((SECONDS - start < 20)); do
    if IFS= read -r line <"$fd" && [[ $line =~ ^[0-9]+$ ]]; then number=$line; break; fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.02
  done
  [ -n "$number" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=:$number
}

# A fresh game folder: the generated images, sounds and hint tables, an empty txtfiles/.
make_folder() {
  mkdir -p "$PLAY/txtfiles" "$WORK/home" "$REF" "$PIXELS_CACHE"
  cp -r "$GAME/images" "$GAME/sounds" "$GAME/hints" "$PLAY/"
  "$DUMP_ITEMS" "$GAME/images/test1.dat" "$REF" >/dev/null || fail "cannot dump the datafile items"
}

# start_game [ENV=VALUE ...] [-- ARGS...]: runs the game in $PLAY in the background.
start_game() {
  local envs=() args=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; args=("$@"); break; fi
    envs+=("$1"); shift
  done
  [ -n "${DISPLAY:-}" ] || start_xvfb
  [ -d "$PLAY" ] || make_folder
  (cd "$PLAY" && exec env HOME="$WORK/home" "${envs[@]}" "$BIN" "${args[@]}") >"$OUT/game.log" 2>&1 &
  GAME_PID=$!
  log "game started, pid $GAME_PID on $DISPLAY"
}

game_running() { kill -0 "$GAME_PID" 2>/dev/null; }

# wait_exit [SECONDS]: waits for the game to end; sets STATUS.
wait_exit() {
  local limit=${1:-20} i
  for i in $(seq 1 $((limit * 50))); do
    game_running || break
    sleep 0.02
  done
  game_running && fail "the game did not end within ${limit}s"
  wait "$GAME_PID"
  STATUS=$?
  GAME_PID=""
  log "game ended with status $STATUS"
}

# expect_exit STATUS [SECONDS]
expect_exit() {
  wait_exit "${2:-20}"
  [ "$STATUS" = "$1" ] || fail "exit status $STATUS, expected $1"
}

# shot [NAME]: screenshot of one moment of the screen into $SHOT (and
# $OUT/NAME.png when named, for people to look at).
shot() {
  local png=()
  [ $# -gt 0 ] && png=("$OUT/$1.png")
  timeout 20 "$SCREEN_CHECK" save "$SHOT" "${png[@]}"
}

# A picture of the game: a file name under images/ (e.g. exitb.gif) or a
# datafile item by its role in assets/data_items.h, item:ROLE (item:menu_bg).
picture() {
  case "$1" in
    item:*)
      [ -f "$REF/${1#item:}.bmp" ] || log "no datafile item has the role ${1#item:}" >&2
      echo "$REF/${1#item:}.bmp" ;;
    /*) echo "$1" ;;
    *) echo "$PLAY/images/$1" ;;
  esac
}

# shows PICTURE X Y [MIN]: the screen shows PICTURE at (X, Y) now (MIN: the
# share of its pixels that must match, 0.97 unless given). It reads the screen
# itself: $SHOT is left as it was.
shows() {
  "$SCREEN_CHECK" match "$(picture "$1")" "$2" "$3" "${4:-0.97}" >/dev/null
}

# wait_shows PICTURE X Y [SECONDS] [MIN]: waits until the screen shows it
# (MIN: the share of its pixels that must match, 0.97 unless given).
wait_shows() {
  local limit=${4:-20} start=$SECONDS
  while ((SECONDS - start < limit)); do
    shows "$1" "$2" "$3" "${5:-0.97}" && return 0
    game_running || fail "the game ended (waiting for $1 at $2,$3)"
    sleep 0.05
  done
  fail "$1 not shown at $2,$3 within ${limit}s"
}

# wait_gone PICTURE X Y [SECONDS]
wait_gone() {
  local limit=${4:-20} start=$SECONDS
  while ((SECONDS - start < limit)); do
    shows "$1" "$2" "$3" || return 0
    sleep 0.05
  done
  fail "$1 still shown at $2,$3 after ${limit}s"
}

# rgb X Y: the pixel of the latest screenshot as RRGGBB.
rgb() { $PIXELS rgb "$SHOT" "$1" "$2"; }

# use_scale N: the game's window shows its picture N times enlarged.
use_scale() { SCALE=$1; export PIXELS_SCALE=$1; }
# use_origin X Y: the picture's top-left pixel is at (X, Y) on the screen.
use_origin() { ORIGIN_X=$1 ORIGIN_Y=$2; export PIXELS_ORIGIN=$1,$2; }

# Starts a window manager (openbox) on the display, and waits until it
# manages windows.
start_wm() {
  [ -n "${DISPLAY:-}" ] || start_xvfb
  # Now and then a new connection fails just after another client of the
  # server left, or a fresh server is not yet taking clients: a window
  # manager that could not connect is started again, a little later each
  # time, and a server that went away is started anew.
  local attempt i
  for attempt in 1 2 3 4 5 6; do
    if [ -n "${XVFB_PID:-}" ] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
      log "Xvfb on $DISPLAY went away: $(cat "$WORK/xvfb.log")"
      wait "$XVFB_PID" 2>/dev/null
      start_xvfb
    fi
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    for i in $(seq 1 250); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { tick_wm; return 0; }
      kill -0 "$WM_PID" 2>/dev/null || break
      sleep 0.02
    done
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
    log "the window manager did not start (attempt $attempt): $(cat "$WORK/wm.log")"
    sleep "0.$((attempt * 2))"
  done
  WM_PID=""
  fail "the window manager did not start; Xvfb said: $(cat "$WORK/xvfb.log")"
}

# window_place: the game window's place on the screen as X Y (its frame
# left out).
window_place() {
  timeout 10 xwininfo -id "$(wait_window)" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}

# openbox can leave an event it has read unhandled until the next one comes:
# a window it was asked to map then stays unmapped, the game waiting for it
# (seen about once in forty starts of the game on a new server under load;
# a property set on the root window then brought the window at once). A
# player's next move wakes it; the tests, which can wait without making any,
# set a property of the root window once a second while it runs.
tick_wm() {
  (
    n=0
    while kill -0 "$WM_PID" 2>/dev/null; do
      xprop -root -f _HOPLAR_TEST_TICK 32c -set _HOPLAR_TEST_TICK $((n += 1)) 2>/dev/null
      sleep 1
    done
  ) &
  WM_TICK_PID=$!
}
# Ends our Xvfb (and window manager), so the next start_game starts one with XVFB_SCREEN.
stop_xvfb() {
  [ -n "$WM_TICK_PID" ] && { kill "$WM_TICK_PID"; wait "$WM_TICK_PID" 2>/dev/null; }
  WM_TICK_PID=""
  [ -n "$WM_PID" ] && { kill "$WM_PID"; wait "$WM_PID" 2>/dev/null; }
  WM_PID=""
  [ -n "$XVFB_PID" ] && { kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; }
  XVFB_PID=""
  unset DISPLAY
}

# window_size: the game window's size as WIDTHxHEIGHT.
window_size() {
  timeout 10 xwininfo -id "$(wait_window)" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'
}

# window_is WIDTHxHEIGHT: the game window has that size.
window_is() {
  local got
  got=$(window_size)
  [ "$got" = "$1" ] || fail "window $got, expected $1"
  log "window $got"
}

# blocks_even NAME: a screenshot (kept as NAME) in which every SCALE x SCALE
# block of the window is one colour: the picture enlarged, nothing smoothed
# or shifted.
blocks_even() {
  shot "$1" || fail "no screenshot"
  local uneven
  uneven=$($PIXELS blocks "$SHOT" "$SCALE" 800 600)
  [ "$uneven" = 0 ] || fail "$uneven blocks of the window are not one colour ($1)"
}

# The game's main thread naps once a frame (16 ms) and, while a screen waits
# for a button or key to be let go, every millisecond; the kernel counts its
# naps (voluntary context switches) and how long it waited for a processor.
# HAND_PID: the game's own process, found below GAME_PID when that is a
# launcher (a shell, setpriv, the play command).
HAND_PID="" HAND_FOR=""
game_main() {
  [ -n "$GAME_PID" ] || return 1
  [ "$HAND_FOR" = "$GAME_PID" ] && return 0
  local p=$GAME_PID comm
  while [ -n "$p" ] && read -r comm <"/proc/$p/comm"; do
    [ "$comm" = hoplar ] && { HAND_PID=$p HAND_FOR=$GAME_PID; return 0; }
    p=$(pgrep -P "$p" | head -n1)
  done 2>/dev/null
  return 1
}
# naps: sets NAPS to the main thread's naps so far and QUEUED to its
# nanoseconds spent waiting for a processor; false once the game has ended.
# The waits below ask a hundred times a second: the status file is read in
# one go and its two lines found by their place, looked for again only when
# they are not where they were (a tenth of the time of a loop over its lines).
STATE_LINE=0 NAPS_LINE=0
naps() {
  local t="/proc/$HAND_PID/task/$HAND_PID" lines k state
  NAPS="" QUEUED=""
  mapfile -t lines 2>/dev/null <"$t/status" || return 1
  if [[ ${lines[STATE_LINE]:-} != State:* || ${lines[NAPS_LINE]:-} != voluntary_ctxt_switches:* ]]; then
    for k in "${!lines[@]}"; do
      case ${lines[k]} in
        State:*) STATE_LINE=$k ;;
        voluntary_ctxt_switches:*) NAPS_LINE=$k ;;
      esac
    done
  fi
  [[ ${lines[STATE_LINE]:-} == State:* ]] || return 1
  state=${lines[STATE_LINE]#State:}
  state=${state//[[:space:]]/}
  state=${state:0:1}
  [[ ${lines[NAPS_LINE]:-} == voluntary_ctxt_switches:* ]] && NAPS=${lines[NAPS_LINE]//[!0-9]/}
  read -r _ QUEUED _ 2>/dev/null <"$t/schedstat"
  [ -n "$NAPS" ] && [ -n "$QUEUED" ] && [ "$state" != Z ] && [ "$state" != X ]
}
# frames N FALLBACK [LOOKS]: waits until the game's main thread has napped N
# times (N frames, when no screen waits for a release), or for LOOKS
# hundredths of a second (50 unless given) when it does not nap so often (a
# message box, a screen loading). Without a game to watch, sleeps FALLBACK
# seconds.
frames() {
  game_main && naps || { sleep "$2"; return 0; }
  local start=$NAPS i
  for ((i = 0; i < ${3:-50}; i++)); do
    sleep 0.01
    naps || return 0
    ((NAPS - start >= $1)) && return 0
  done
}
# seen: after a button or key went down, waits until the game has seen it:
# it naps every millisecond, waiting for the release, or has napped a dozen
# times since (a dozen frames: the screen did not wait for the release).
# Without a game to watch, the time a finger holds a button.
seen() {
  game_main && naps || { sleep 0.2; return 0; }
  local start=$NAPS i
  for ((i = 0; i < 200; i++)); do
    sleep 0.01
    naps || return 0
    ((NAPS - start >= 12)) && return 0
  done
}
# let_go: after a button or key went up, waits until the game no longer
# waits for the release: a look of 5 ms or more in which its main thread
# napped once at most without waiting a millisecond for a processor.
let_go() {
  game_main && naps || { sleep 0.08; return 0; }
  local n=$NAPS q=$QUEUED i
  for ((i = 0; i < 100; i++)); do
    sleep 0.005
    naps || return 0
    ((NAPS - n <= 1 && QUEUED - q < 1000000)) && return 0
    n=$NAPS q=$QUEUED
  done
}

# The player's hand. The game samples the mouse once a frame, so it is given
# a few frames between moving and pressing; a button or key that a screen
# looks for once a frame is held until the game has seen it, and let go
# until the game has seen that too.
point() { xdotool mousemove $((ORIGIN_X + $1 * SCALE + SCALE / 2)) $((ORIGIN_Y + $2 * SCALE + SCALE / 2)); }
move() { point "$1" "$2"; frames 3 0.08; }
# pointer_at X Y: after a move there, waits until the game draws its pointer
# at (X, Y), having read the position, when it is the first press of this
# game. (Just after start-up the library can take a move for a relative one
# and put the pointer back in the middle: then it is moved there again.)
POINTED=" "
pointer_at() {
  [[ $POINTED == *" $GAME_PID "* ]] && { frames 3 0.08; return 0; }
  local start=$SECONDS n=0
  frames 1 0.02 2
  until shows cy.gif "$1" "$2"; do
    game_running || return 0
    ((SECONDS - start < 5)) || fail "the game's pointer did not come to $1,$2"
    ((++n % 20 == 0)) && { log "the game's pointer is not at $1,$2: moved there again"; point "$1" "$2"; }
    sleep 0.02
  done
  POINTED+="$GAME_PID "
}
# pointer_follows X Y: moves the mouse to (X, Y); true when the game draws its
# pointer there within two seconds (a frame or two, more on a loaded machine).
pointer_follows() {
  local start=$SECONDS
  point "$1" "$2"
  until shows cy.gif "$1" "$2"; do
    ((SECONDS - start < 2)) || return 1
    sleep 0.05
  done
}
press() { point "$1" "$2"; pointer_at "$1" "$2"; xdotool mousedown 1; seen; }
release() { xdotool mouseup 1; let_go; }
click() { press "$1" "$2"; release; }
# A key pressed and held for a tenth of a second, as a player's finger does
# (screens that test whether a key is down look once a frame; the name entry
# reads typed keys between naps of a millisecond, so its naps cannot tell
# when it has one).
key() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"; sleep 0.1; xdotool keyup "$k"; sleep 0.03
  done
}
keydown() { xdotool keydown "$1"; sleep 0.06; }
keyup() { xdotool keyup "$1"; sleep 0.06; }
# Esc held until the screen has seen it, and let go.
hold_esc() { xdotool keydown Escape; seen; xdotool keyup Escape; let_go; }
# The cursor parked in the bottom-right corner, clear of every picture checked.
away() { move 790 595; }
# tap X Y: a click there, then the cursor out of the way.
tap() { click "$1" "$2"; away; }

# Waits for the game window; prints its id.
wait_window() {
  local id start=$SECONDS
  while ((SECONDS - start < 20)); do
    id=$(timeout 10 xdotool search --name "$WINDOW_TITLE" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    game_running || fail "the game ended before its window opened"
    sleep 0.05
  done
  fail "no game window"
}

# screen_is PIC X Y [PIC X Y ...]: one look at the screen for several pictures:
# every picture shown; one written !PIC must not be; PIC|PIC... is shown when
# any of them is; PIC@0.9 needs only 90 % of its pixels (0.97 unless told).
screen_is() {
  local a=() p alt
  while [ $# -ge 3 ]; do
    p=$1
    local neg="" alts=()
    [ "${p:0:1}" = "!" ] && { neg="!"; p=${p:1}; }
    IFS='|' read -r -a alts <<<"$p"
    p=""
    for alt in "${alts[@]}"; do
      p+="${p:+|}$(picture "${alt%@*}")"
      [ "$alt" != "${alt%@*}" ] && p+="@${alt##*@}"
    done
    a+=("$neg$p" "$2" "$3")
    shift 3
  done
  "$SCREEN_CHECK" screen "${a[@]}"
}
# wait_screen NAME SECONDS PIC X Y ...: waits until screen_is holds.
wait_screen() {
  local what=$1 limit=$2 start=$SECONDS
  shift 2
  while ((SECONDS - start < limit)); do
    screen_is "$@" && return 0
    game_running || fail "the game ended (waiting for the $what)"
    sleep 0.05
  done
  fail "no $what within ${limit}s"
}

# Each screen, recognised by pictures that only it draws.
wait_intro() { wait_screen intro "${1:-20}" i.gif 0 0 !instructions.gif "${MENU_INSTRUCTIONS_BUTTON[@]}"; }
wait_menu() {
  wait_screen "main menu" "${1:-20}" instructions.gif "${MENU_INSTRUCTIONS_BUTTON[@]}" \
    credits.gif "${MENU_CREDITS_BUTTON[@]}"
}
wait_play() { wait_screen "play screen" "${1:-10}" restart.gif "${PLAY_RESTART_BUTTON[@]}" exitb.gif "${PLAY_EXIT_BUTTON[@]}"; }
wait_instructions() {
  wait_screen instructions "${1:-10}" instrn1.gif "${INSTRUCTIONS_PICTURE[@]}" menuok.gif "${INFO_MENU_BUTTON[@]}" \
    !credits.gif "${MENU_CREDITS_BUTTON[@]}"
}
wait_credits() {
  wait_screen credits "${1:-10}" item:credits_a "${CREDITS_FIRST_PICTURE[@]}" menuok.gif "${INFO_MENU_BUTTON[@]}" \
    !instrn1.gif "${INSTRUCTIONS_PICTURE[@]}"
}
# wait_browser [SECONDS] [replay]: the browser, with the replay button or without.
wait_browser() {
  local r="!restart.gif"
  [ "${2:-}" = replay ] && r=restart.gif
  wait_screen "high-score browser" "${1:-10}" star.gif "${BROWSER_FIRST_STAR[@]}" menuok.gif "${BROWSER_MENU_BUTTON[@]}" \
    "$r" "${BROWSER_REPLAY_BUTTON[@]}"
}
# (the panel's texts cover a few per cent of it)
wait_results() { wait_screen "results screen" "${1:-10}" item:results_panel@0.9 "${RESULTS_PANEL[@]}"; }
wait_name_entry() { wait_screen "name entry" "${1:-10}" ippad.gif "${NAME_PAD[@]}"; }

# The note under the results' buttons: a walnut card, one line high while
# the result is on its way ("Saving your result..."), three lines when the
# player is told something.
note_lines() {
  local inks low high
  shot && inks=$($PIXELS count "$SHOT" "${RESULTS_NOTE_THIRD_LINE[@]}" "$CARD_WALNUT" 8 "${RESULTS_NOTE_FIRST_LINE[@]}") ||
    return 1
  { read -r low; read -r high; } <<<"$inks"
  if [ "$low" -gt 2000 ]; then echo 3
  elif [ "$high" -gt 2000 ]; then echo 1
  else echo 0; fi
}
# wait_note N [SECONDS]
wait_note() {
  local limit=${2:-10} start=$SECONDS
  while ((SECONDS - start < limit)); do
    [ "$(note_lines)" = "$1" ] && return 0
    game_running || fail "the game ended (waiting for a note of $1 lines)"
    sleep 0.1
  done
  fail "no note of $1 lines on the results screen within $limit s (now $(note_lines))"
}
# wait_saved: the results screen has no note left: the result's write, which
# can end after the screen shows (a disk slow to sync), has ended well.
wait_saved() { wait_note 0 "${1:-10}"; }

# ink X0 Y0 X1 Y1 RRGGBB: pixels of about that colour in the box of a fresh screenshot.
ink() { shot && $PIXELS count "$SHOT" "$1" "$2" "$3" "$4" "$5" 8; }

# The browser's rows drawn: more than ten pixels of name ink (238,64,57) in
# each row's first 16 lines (BROWSER_ROWS).
browser_rows() {
  shot || return 1
  local first=${BROWSER_ROWS[0]} step=${BROWSER_ROWS[1]} x0=${BROWSER_ROWS[2]} x1=${BROWSER_ROWS[3]}
  local boxes=() k inks ink rows=0
  for ((k = 0; k < BROWSER_MAX_ROWS; k++)); do
    boxes+=("$x0" $((first + step * k)) "$x1" $((first + step * k + 15)))
  done
  inks=$("$PIXELS" count "$SHOT" "${boxes[@]:0:4}" "$PLAYER_RED_INK" 8 "${boxes[@]:4}") || return 1
  for ink in $inks; do ((ink > 10)) && rows=$((rows + 1)); done
  echo "$rows"
}

# Starts the game, leaves the intro with a key and waits for the main menu.
# (A key before the intro's first frame ends it too, so no need to wait for
# the sky; the key is pressed again if the menu does not come.)
start_to_menu() {
  start_game "$@"
  leave_intro
}

# Once the game's window is open, keys past the intro until the menu shows.
leave_intro() {
  wait_window >/dev/null
  local tries
  for tries in 1 2 3 4 5; do
    key space
    menu_shown 5 && return 0
  done
  fail "no main menu after the intro"
}

# menu_shown [SECONDS]: true once the main menu is on screen.
menu_shown() {
  local limit=${1:-5} start=$SECONDS
  while ((SECONDS - start < limit)); do
    shows instructions.gif "${MENU_INSTRUCTIONS_BUTTON[@]}" && shows credits.gif "${MENU_CREDITS_BUTTON[@]}" && return 0
    game_running || fail "the game ended (waiting for the main menu)"
    sleep 0.1
  done
  return 1
}

# Opens board N from the main menu (a point inside its name's hot spot).
open_board() { click "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"; wait_shows restart.gif "${PLAY_RESTART_BUTTON[@]}"; }

# Screen position of a board cell's top-left corner: cell_x COL, cell_y ROW.
cell_x() { echo $((BOARD_CELLS[0] + BOARD_CELLS[2] * $1)); }
cell_y() { echo $((BOARD_CELLS[1] + BOARD_CELLS[2] * $1)); }
# click_cell ROW COL: the middle of the cell.
click_cell() { click $(($(cell_x "$2") + BOARD_CELLS[2] / 2)) $(($(cell_y "$1") + BOARD_CELLS[2] / 2)); }

# play_moves [--holes] FILE: clicks each jump "r1 c1 r2 c2" of FILE; waits for
# every peg but the last to land selected (with --holes, also for holes where
# it was and where the peg it jumped was).
play_moves() {
  local holes=0 total n=0 r1 c1 r2 c2
  [ "$1" = --holes ] && { holes=1; shift; }
  total=$(wc -l <"$1")
  while read -r r1 c1 r2 c2; do
    n=$((n + 1))
    click_cell "$r1" "$c1"
    click_cell "$r2" "$c2"
    away
    [ "$n" -lt "$total" ] || break
    if [ "$holes" = 1 ]; then
      wait_screen "move $n: the peg landed selected, holes where it was and what it jumped" 15 \
        red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")" \
        blank.gif "$(cell_x $(((c1 + c2) / 2)))" "$(cell_y $(((r1 + r2) / 2)))"
    else
      wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 5
    fi
  done <"$1"
  log "played $n moves"
}

# From the main menu: opens Small Cross and wins it with the solver's moves.
win_small_cross() {
  local moves=$WORK/small-cross.txt
  [ -s "$moves" ] || "$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" || fail "the solver found no solution"
  open_board 0
  play_moves "$moves"
}

# The message boxes the game this test started has open (its own xmessage
# children; nobody else's): their pids.
game_messages() {
  [ -n "$GAME_PID" ] && pgrep -P "$GAME_PID" -x xmessage
}
# The message box's text (xmessage started by the game), or nothing.
message_text() {
  local p
  for p in $(game_messages); do
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null
    echo
  done
}
# Waits for a message box containing TEXT, then closes it.
wait_message() {
  local limit=${2:-20} start=$SECONDS p
  while ((SECONDS - start < limit)); do
    if message_text | grep -qF -- "$1"; then
      for p in $(game_messages); do kill "$p" 2>/dev/null; done
      return 0
    fi
    sleep 0.05
  done
  fail "no message box with \"$1\" (messages: $(message_text))"
}

# Closes the game window as a window manager's close button does.
close_window() { "$BUILD/tests/hoplar_close_window" "$(wait_window)"; }
