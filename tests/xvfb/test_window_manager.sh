#!/usr/bin/env bash
# The game's window under a window manager (openbox) on common desktops:
# on 1920x1080 a centred window that F11, the window manager's own full
# screen and maximise turn into the picture centred at its largest whole
# scale, where clicks with no delay between press and release (xdotool's
# click, a touchpad tap) open a board and make jumps; --fullscreen and
# --window remembered for the next start; on two monitors side by side a
# window that fits the monitor it opens on; on 1024x600 the whole picture,
# full screen; the window names the game's pid and host; and settings that
# cannot be written, or were damaged by hand, never stop the game.
source "$(dirname "$0")/lib.sh" "$@"

TITLE=" Velm Game - Hoplar Game"
CONFIG=$WORK/home/.config/hoplar/hoplar.conf

# A click as xdotool sends it with no delay: press and release in one go.
quick_click() { point "$1" "$2"; pointer_at "$1" "$2"; xdotool click 1; frames 3 0.08; }

# wait_window_is W H [SECONDS]: waits until the game window is W x H.
wait_window_is() {
  local start=$SECONDS
  until [ "$(window_size)" = "$1x$2" ]; do
    ((SECONDS - start < ${3:-10})) || fail "window $(window_size), expected $1x$2"
    sleep 0.05
  done
}

# picture_in_window W H: the window is W x H; the picture is where the game
# puts it, at the largest whole scale that fits, centred (scale 1 here).
picture_in_window() {
  wait_window_is "$1" "$2"
  sleep 0.3  # the window manager may still move it
  local wx wy
  read -r wx wy < <(window_place)
  use_origin $((wx + ($1 - 800) / 2)) $((wy + ($2 - 600) / 2))
  log "window ${1}x$2 at $wx,$wy; picture at $ORIGIN_X,$ORIGIN_Y"
}

# centred_on MX MY MW MH: the window's middle is that of the monitor, give
# or take the window manager's frame.
centred_on() {
  local wx wy w h
  read -r wx wy < <(window_place)
  IFS=x read -r w h < <(window_size)
  local dx=$((wx + w / 2 - ($1 + $3 / 2))) dy=$((wy + h / 2 - ($2 + $4 / 2)))
  ((dx > -30 && dx < 30 && dy > -40 && dy < 40)) || fail "window ${w}x$h at $wx,$wy is not centred on the monitor ${3}x$4+$1+$2"
  ((wx >= $1 && wy >= $2 && wx + w <= $1 + $3 && wy + h <= $2 + $4)) || fail "window ${w}x$h at $wx,$wy is not within the monitor ${3}x$4+$1+$2"
}

# The margin around the picture is a quiet dark tone (kept in MARGIN).
MARGIN=""
margin_dark() {
  shot "$1" || fail "no screenshot"
  local c
  c=$(PIXELS_ORIGIN=0,0 PIXELS_SCALE=1 $PIXELS rgb "$SHOT" "$2" "$3")
  (( 16#${c:0:2} + 16#${c:2:2} + 16#${c:4:2} < 96 )) || fail "the margin at $2,$3 is $c, not dark"
  [ -z "$MARGIN" ] || [ "$c" = "$MARGIN" ] || fail "the margin at $2,$3 is $c, elsewhere $MARGIN"
  MARGIN=$c
}

# --- 1920x1080 --------------------------------------------------------------
XVFB_SCREEN=1920x1080x24
start_wm
start_game -- --whole-steps  # this part checks the whole steps; the filled picture is test_fill_screen's
picture_in_window 800 600
centred_on 0 0 1920 1080
wid=$(wait_window)
# A proper X11 client: its pid and host, its name in UTF-8.
[ "$(xprop -id "$wid" -notype _NET_WM_PID)" = "_NET_WM_PID = $GAME_PID" ] ||
  fail "_NET_WM_PID: $(xprop -id "$wid" _NET_WM_PID), the game is $GAME_PID"
[ "$(xprop -id "$wid" -notype WM_CLIENT_MACHINE)" = "WM_CLIENT_MACHINE = \"$(hostname)\"" ] ||
  fail "WM_CLIENT_MACHINE: $(xprop -id "$wid" WM_CLIENT_MACHINE)"
[ "$(xprop -id "$wid" _NET_WM_NAME)" = "_NET_WM_NAME(UTF8_STRING) = \"$TITLE\"" ] ||
  fail "_NET_WM_NAME: $(xprop -id "$wid" _NET_WM_NAME)"
wmctrl -lp | grep -F "$TITLE" | awk '{ print $3 }' | grep -qx "$GAME_PID" || fail "wmctrl -lp: $(wmctrl -lp)"
leave_intro
wait_menu

# F11: full screen, the picture centred at scale 1, the rest dark.
key F11
picture_in_window 1920 1080
[ "$ORIGIN_X $ORIGIN_Y" = "560 240" ] || fail "the full-screen picture is at $ORIGIN_X,$ORIGIN_Y"
wait_menu
margin_dark full-screen-menu 100 100
margin_dark full-screen-menu 1900 1060
# A board opened and jumps made by clicks with no delay, in the centred picture.
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" | head -n 3 >"$WORK/moves.txt" || fail "the solver found no solution"
quick_click "${MENU_BOARD_X[0]}" "${MENU_BOARD_Y[0]}"
wait_play
click() { quick_click "$@"; }
play_moves --holes "$WORK/moves.txt"
wait_screen "the third jump made" 10 blank.gif "$(cell_x "$(awk 'NR == 3 { print $2 }' "$WORK/moves.txt")")" \
  "$(cell_y "$(awk 'NR == 3 { print $1 }' "$WORK/moves.txt")")"
shot full-screen-play
click() { press "$1" "$2"; release; }  # the kit's own again
# A click on the dark margin does nothing.
xdotool mousemove 100 1000 click 1
frames 10 0.3
wait_play
# F11 again: back to the window, centred, the board still there.
key F11
picture_in_window 800 600
centred_on 0 0 1920 1080
wait_play
hold_esc
wait_menu
hold_esc
expect_exit 0
grep -qx "fullscreen=no" "$CONFIG" || fail "after F11 and back the settings say: $(cat "$CONFIG")"

# The window manager's own full screen (its key or menu): the same picture.
start_game
picture_in_window 800 600
leave_intro
wmctrl -r "$TITLE" -b add,fullscreen
picture_in_window 1920 1080
wait_menu
margin_dark wm-full-screen 100 100
wmctrl -r "$TITLE" -b remove,fullscreen
picture_in_window 800 600
# Maximised: the window fills the work area, the picture centred in it.
wmctrl -r "$TITLE" -b add,maximized_vert,maximized_horz
start=$SECONDS
until IFS=x read -r mw mh < <(window_size) && ((mw > 1800 && mh > 950)); do
  ((SECONDS - start < 10)) || fail "not maximised: window $(window_size)"
  sleep 0.05
done
picture_in_window "$mw" "$mh"
wait_menu
shot maximised
quick_click "${MENU_BOARD_X[1]}" "${MENU_BOARD_Y[1]}"
wait_play
hold_esc
wait_menu
# Resized by hand, larger than the monitor's half: the picture at scale 1
# while it fits only that, centred; the margin dark.
wmctrl -r "$TITLE" -b remove,maximized_vert,maximized_horz
xdotool windowsize "$(wait_window)" 1500 900
picture_in_window 1500 900
wait_menu
read -r wx wy < <(window_place)
margin_dark resized $((wx + 5)) $((wy + 450))
quick_click "${MENU_BOARD_X[2]}" "${MENU_BOARD_Y[2]}"
wait_play
hold_esc
wait_menu
hold_esc
expect_exit 0

# --fullscreen: full screen now and at the next start, until --window.
start_game -- --fullscreen
picture_in_window 1920 1080
leave_intro
hold_esc
expect_exit 0
grep -qx "fullscreen=yes" "$CONFIG" || fail "--fullscreen was not remembered: $(cat "$CONFIG")"
start_game
picture_in_window 1920 1080
leave_intro
hold_esc
expect_exit 0
start_game -- --window
picture_in_window 800 600
leave_intro
hold_esc
expect_exit 0
grep -qx "fullscreen=no" "$CONFIG" || fail "--window was not remembered: $(cat "$CONFIG")"

# --- Two monitors side by side: 2560x1440 and 1920x1080 ----------------------
stop_xvfb
XVFB_SCREEN=4480x1440x24
# (The window manager first: Xvfb forgets the monitors when its last client
# leaves.)
start_wm
xrandr --setmonitor LEFT 2560/677x1440/381+0+0 none >/dev/null &&
  xrandr --setmonitor RIGHT 1920/508x1080/286+2560+0 none >/dev/null || fail "cannot declare the monitors"
# Opened under the pointer on the smaller monitor: a window that fits it.
xdotool mousemove 3500 500
start_game
picture_in_window 800 600
centred_on 2560 0 1920 1080
leave_intro
wait_menu
shot right-monitor
hold_esc
expect_exit 0
# On the larger one: twice the size, within it.
xdotool mousemove 1200 700
start_game
use_scale 2
wait_window_is 1600 1200
centred_on 0 0 2560 1440
read -r wx wy < <(window_place)
use_origin "$wx" "$wy"
leave_intro
wait_menu
hold_esc
expect_exit 0
use_scale 1

# --- 1024x600: no room for the window and its frame: full screen ------------
stop_xvfb
XVFB_SCREEN=1024x600x24
start_wm
start_game
picture_in_window 1024 600
[ "$ORIGIN_X $ORIGIN_Y" = "112 0" ] || fail "the picture is at $ORIGIN_X,$ORIGIN_Y on 1024x600"
leave_intro
wait_menu
shot small-screen
# The whole picture: its bottom row of buttons shows.
shows exitb.gif "${MENU_EXIT_BUTTON[@]}" || fail "the bottom of the picture is not shown"
hold_esc
expect_exit 0
grep -q "fullscreen=yes" "$CONFIG" && fail "the small screen's full screen was remembered as a choice"

# --- 640x480: smaller than the picture: all of it, shrunk smoothly -----------
stop_xvfb
XVFB_SCREEN=640x480x24
start_wm
start_game
wait_window_is 640 480
key space  # past the intro
frames 20 0.5
shot tiny-screen
# The picture fills the screen (no margin at its corners), its menu buttons
# in the bottom row as bands of their own colour.
for corner in "2 2" "637 2" "2 477" "637 477"; do
  c=$(PIXELS_ORIGIN=0,0 $PIXELS rgb "$SHOT" $corner)
  [ "$c" != "$MARGIN" ] || fail "the margin's tone at a corner ($corner) on 640x480"
done
exit_shrunk=$(PIXELS_ORIGIN=0,0 $PIXELS rgb "$SHOT" $((${MENU_EXIT[0]} * 640 / 800)) $((${MENU_EXIT[1]} * 480 / 600)))
exit_full=$(PIXELS_ORIGIN=0,0 $PIXELS rgb "$SHOT" $((${MENU_EXIT[0]} * 640 / 800)) $((${MENU_EXIT[1]} * 480 / 600 - 40)))
[ "$exit_shrunk" != "$exit_full" ] || fail "no exit button where the shrunk picture has it"
key Escape
expect_exit 0

# --- No window manager: F11 covers the monitor itself, and gives it back ----
stop_xvfb
XVFB_SCREEN=1280x1024x24
use_origin 0 0
start_to_menu -- --window
window_is 800x600
key F11
picture_in_window 1280 1024
[ "$ORIGIN_X $ORIGIN_Y" = "240 212" ] || fail "without a window manager the full-screen picture is at $ORIGIN_X,$ORIGIN_Y"
wait_menu
margin_dark no-wm-full-screen 10 10
key F11
picture_in_window 800 600
[ "$ORIGIN_X $ORIGIN_Y" = "0 0" ] || fail "without a window manager the window came back at $ORIGIN_X,$ORIGIN_Y"
wait_menu
hold_esc
expect_exit 0

# --- A player whose settings cannot be written, or were damaged by hand ------
# (as a user who is not root, so that file modes count)
PHOME=$WORK/player
mkdir -p "$PHOME/.config/hoplar"
chmod 755 "$WORK"
chmod -R a+rX "$PLAY"
GAME_BIN=$BIN
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R "$(id -u nobody):$(id -g nobody)" "$PHOME"
  as_player=(--reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi
chmod a-w "$PHOME/.config/hoplar"
BIN=$(command -v setpriv)
[ ${#as_player[@]} -gt 0 ] || BIN=$(command -v env)
use_origin 240 212
start_to_menu HOME="$PHOME" -- "${as_player[@]}" "$GAME_BIN" --fullscreen --whole-steps
picture_in_window 1280 1024
wait_menu
hold_esc
expect_exit 0
[ -z "$(ls -A "$PHOME/.config/hoplar")" ] || fail "something was written into a read-only folder: $(ls -A "$PHOME/.config/hoplar")"
grep -q . "$OUT/game.log" && fail "the game complained: $(cat "$OUT/game.log")"
# Damaged by hand: zero bytes, a huge line, nonsense values; the game starts
# in a window all the same, and rewrites the file once it is asked to.
chmod u+w "$PHOME/.config/hoplar"
{ head -c 3000 /dev/urandom; printf '\nfullscreen=perhaps\nscale=99\n'; head -c 70000 /dev/zero; } >"$PHOME/.config/hoplar/hoplar.conf"
[ "$(id -u)" -eq 0 ] && chown -R "$(id -u nobody):$(id -g nobody)" "$PHOME"
use_origin 0 0
start_to_menu HOME="$PHOME" -- "${as_player[@]}" "$GAME_BIN" --scale 1
picture_in_window 800 600
wait_menu
hold_esc
expect_exit 0
grep -qx "scale=1" "$PHOME/.config/hoplar/hoplar.conf" ||
  fail "the damaged settings were not rewritten: $(head -c 200 "$PHOME/.config/hoplar/hoplar.conf")"
BIN=$GAME_BIN
pass
