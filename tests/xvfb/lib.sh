# Helpers for driving the real game under Xvfb like a player.
# A test script starts with:
#   source "$(dirname "$0")/lib.sh" "$@"      # args: HOPLAR_BINARY GAME_DIR OUT_DIR
# and then uses start_game, wait_shows, click, key, wait_exit ... and `pass`.
# Screenshots of every check that fails, and the game's output, go to OUT_DIR/<test>/.

set -u

BIN=$(readlink -f "$1")
GAME=$(readlink -f "$2")
OUT=$3/$(basename "$0" .sh)
BUILD=$(dirname "$BIN")
SOLVER=$BUILD/tools/hoplar_solver
DUMP_ITEMS=$BUILD/tests/hoplar_dump_items
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PIXELS="python3 $HERE/pixels.py"

rm -rf "$OUT"
mkdir -p "$OUT"
WORK=$(mktemp -d /tmp/hoplar-xvfb-XXXXXX)
PLAY=$WORK/play          # the game's working folder
REF=$WORK/ref            # datafile items as BMP files: $REF/item<N>.bmp
SHOT=$WORK/shot.xwd      # the latest screenshot
export PIXELS_CACHE=$WORK/cache
GAME_PID=""
XVFB_PID=""
STATUS=""
SHOTS=0

log() { echo "[$(date +%T)] $*"; }

cleanup() {
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
  pkill -9 -f "xmessage.*" -P "${GAME_PID:-0}" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  log "FAIL: $*"
  [ -n "${DISPLAY:-}" ] && shot "failure" >/dev/null 2>&1
  [ -f "$OUT/game.log" ] && { echo "--- game output:"; cat "$OUT/game.log"; }
  exit 1
}

pass() {
  log "PASS: $(basename "$0" .sh)"
  exit 0
}

# Starts Xvfb on a free display (Xvfb picks it) and sets DISPLAY.
start_xvfb() {
  local fd=$WORK/display
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$fd" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$fd" ] && break
    sleep 0.1
  done
  [ -s "$fd" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=:$(head -n1 "$fd")
}

# A fresh game folder: the generated images and sounds, an empty txtfiles/.
make_folder() {
  mkdir -p "$PLAY/txtfiles" "$WORK/home" "$REF" "$PIXELS_CACHE"
  cp -r "$GAME/images" "$GAME/sounds" "$PLAY/"
  "$DUMP_ITEMS" "$GAME/images/test1.dat" "$REF" || fail "cannot dump the datafile items"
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
  for i in $(seq 1 $((limit * 10))); do
    game_running || break
    sleep 0.1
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

# shot [NAME]: screenshot into $SHOT (and $OUT/NAME.png when named).
shot() {
  xwd -root -silent >"$SHOT" || return 1
  [ $# -gt 0 ] && convert xwd:"$SHOT" png:"$OUT/$1.png"
  return 0
}

# A picture of the game: a file name under images/ (e.g. exitb.gif) or item<N>.
picture() {
  case "$1" in
    item*) echo "$REF/$1.bmp" ;;
    /*) echo "$1" ;;
    *) echo "$PLAY/images/$1" ;;
  esac
}

# shows PICTURE X Y: the current screen shows PICTURE at (X, Y).
shows() {
  shot && $PIXELS match "$SHOT" "$(picture "$1")" "$2" "$3" "${4:-0.97}" >/dev/null
}

# wait_shows PICTURE X Y [SECONDS] [MIN]: waits until the screen shows it
# (MIN: the share of its pixels that must match, 0.97 unless given).
wait_shows() {
  local limit=${4:-20} start=$SECONDS
  while ((SECONDS - start < limit)); do
    shows "$1" "$2" "$3" "${5:-0.97}" && return 0
    game_running || fail "the game ended (waiting for $1 at $2,$3)"
    sleep 0.1
  done
  fail "$1 not shown at $2,$3 within ${limit}s"
}

# wait_gone PICTURE X Y [SECONDS]
wait_gone() {
  local limit=${4:-20} start=$SECONDS
  while ((SECONDS - start < limit)); do
    shows "$1" "$2" "$3" || return 0
    sleep 0.1
  done
  fail "$1 still shown at $2,$3 after ${limit}s"
}

# rgb X Y: the pixel of the latest screenshot as RRGGBB.
rgb() { $PIXELS rgb "$SHOT" "$1" "$2"; }

# The player's hand. The game samples the mouse once a frame, so give it a
# few frames between moving and pressing, and hold the button as a finger
# does (a frame can be slow on a busy machine).
move() { xdotool mousemove "$1" "$2"; sleep 0.08; }
press() { move "$1" "$2"; xdotool mousedown 1; sleep 0.2; }
release() { xdotool mouseup 1; sleep 0.08; }
click() { press "$1" "$2"; release; }
# A key pressed and held for a tenth of a second, as a player's finger does
# (screens that test whether a key is down look once a frame).
key() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"; sleep 0.1; xdotool keyup "$k"; sleep 0.03
  done
}
keydown() { xdotool keydown "$1"; sleep 0.06; }
keyup() { xdotool keyup "$1"; sleep 0.06; }

# Waits for the game window; prints its id.
wait_window() {
  local i id
  for i in $(seq 1 200); do
    id=$(xdotool search --name "Hoplar Game" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    game_running || fail "the game ended before its window opened"
    sleep 0.1
  done
  fail "no game window"
}

# The main menu is on screen (its own buttons are drawn only there).
wait_menu() {
  wait_shows instructions.gif 230 530 "${1:-20}"
  wait_shows credits.gif 420 530 5
}

# Starts the game, leaves the intro with a key and waits for the main menu.
# (A key before the intro's first frame ends it too, so no need to wait for
# the sky; the key is pressed again if the menu does not come.)
start_to_menu() {
  start_game "$@"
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
    shows instructions.gif 230 530 && shows credits.gif 420 530 && return 0
    game_running || fail "the game ended (waiting for the main menu)"
    sleep 0.1
  done
  return 1
}

# Opens board N from the main menu (a point inside its name's hot spot).
MENU_BOARD_X=(150 140 150 140 150 150 150 150 500 500 500 500 500)
MENU_BOARD_Y=(141 166 192 223 252 286 320 348 142 165 192 220 246)
open_board() { click "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"; wait_shows restart.gif 624 530; }

# Screen position of a board cell's top-left corner: cell_x COL, cell_y ROW.
cell_x() { echo $((230 + 20 * $1)); }
cell_y() { echo $((130 + 20 * $1)); }
# click_cell ROW COL
click_cell() { click $((230 + 20 * $2 + 10)) $((130 + 20 * $1 + 10)); }

# The message box's text (xmessage started by the game), or nothing.
message_text() {
  local p
  for p in $(pgrep -x xmessage); do
    tr '\0' ' ' <"/proc/$p/cmdline"
    echo
  done
}
# Waits for a message box containing TEXT, then closes it.
wait_message() {
  local limit=${2:-20} start=$SECONDS
  while ((SECONDS - start < limit)); do
    if message_text | grep -qF -- "$1"; then
      pkill -x xmessage
      return 0
    fi
    sleep 0.1
  done
  fail "no message box with \"$1\" (messages: $(message_text))"
}

# Closes the game window as a window manager's close button does.
close_window() { "$BUILD/tests/hoplar_close_window" "$(wait_window)"; }
