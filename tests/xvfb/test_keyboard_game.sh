#!/usr/bin/env bash
# A whole game by the keyboard alone, the mouse never touched: the focus
# ring in the main menu (kept as a screenshot), Small Cross opened by Return
# and won by the cell cursor's arrows and Return, the name typed, the
# results' HIGH SCORES button by Right and space, the browser's boards by
# Down and Up, and its MENU button back to the main menu, which Esc ends.
source "$(dirname "$0")/lib.sh" "$@"

# The keys of each jump of the solver's solution: arrows to the jumping peg
# and a press (left out while the peg that jumped last is still selected
# there), arrows to the hole and a press. The arrows step as the game's
# cursor does, over the board's cells only. A line a jump: the landing row
# and column, then the keys.
jump_keys() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
from collections import deque

data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
step = bits // 8
row_bytes = (width * step + 3) & ~3
side = 15
def cell(r, c):
    if r >= abs(height) or c >= width:
        return 0
    y = abs(height) - 1 - r if height > 0 else r
    b, g, red = data[offset + y * row_bytes + c * step: offset + y * row_bytes + c * step + 3]
    if (red, g, b) == (255, 0, 0):
        return 1  # hole
    if (red, g, b) == (0, 0, 0):
        return 2  # peg
    return 0
board = {(r, c) for r in range(side) for c in range(side) if cell(r, c)}
arrows = {"Up": (-1, 0), "Down": (1, 0), "Left": (0, -1), "Right": (0, 1)}
def arrow(at, d):
    r, c = at[0] + d[0], at[1] + d[1]
    while 0 <= r < side and 0 <= c < side:
        if (r, c) in board:
            return (r, c)
        r, c = r + d[0], c + d[1]
    return at
def route(start, goal):
    came = {start: None}
    todo = deque([start])
    while todo:
        at = todo.popleft()
        for name, d in arrows.items():
            to = arrow(at, d)
            if to not in came:
                came[to] = (at, name)
                todo.append(to)
    keys = []
    while goal != start:
        goal, name = came[goal]
        keys.insert(0, name)
    return keys
at, selected = (7, 7), None
for line in open(sys.argv[2]):
    r1, c1, r2, c2 = map(int, line.split())
    keys = []
    if selected != (r1, c1):
        keys += route(at, (r1, c1)) + ["space"]
    keys += route((r1, c1), (r2, c2)) + ["Return"]
    at = selected = (r2, c2)
    print(r2, c2, " ".join(keys))
PY
}

moves=$WORK/small-cross.txt
"$SOLVER" "$GAME/${BOARD_LAYOUTS[0]}" >"$moves" && [ -s "$moves" ] || fail "the solver found no solution"
plan=$WORK/small-cross-keys.txt
jump_keys "$GAME/${BOARD_LAYOUTS[0]}" "$moves" >"$plan" && [ -s "$plan" ] || fail "no keys for the solution"

start_to_menu
read -r mouse_x mouse_y < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
shot menu-plain
PLAIN=$WORK/menu-plain.${SHOT##*.}
cp "$SHOT" "$PLAIN"

# The mark: a key shows it around the focused name, then the one below,
# and the board square shows the focused board. It rings what MENU_MARK
# gives for the board, its glow reaching some twelve pixels out: band N
# top|bottom|over prints a box across the mark's top edge, across its
# bottom edge, or just over its top edge (clear of a mark on the next name).
band() {
  local l=${MENU_MARK[$(($1 * 4))]} t=${MENU_MARK[$(($1 * 4 + 1))]}
  local r=${MENU_MARK[$(($1 * 4 + 2))]} b=${MENU_MARK[$(($1 * 4 + 3))]}
  case $2 in
    top) echo $((l - 13)) $((t - 13)) $((r + 20)) $((t + 2)) ;;
    bottom) echo $((l - 13)) $((b - 7)) $((r + 20)) $((b + 13)) ;;
    over) echo $((l - 13)) $((t - 15)) $((r + 20)) $((t - 5)) ;;
  esac
}
marked() { shot && [ "$($PIXELS diff "$PLAIN" "$SHOT" "$@")" -gt 100 ]; }
key Up
for i in $(seq 1 50); do marked $(band 0 top) && break; sleep 0.1; done
marked $(band 0 top) || fail "no focus mark around Small Cross after a key"
shot menu-focus-small-cross
key Down
for i in $(seq 1 50); do marked $(band 1 bottom) && break; sleep 0.1; done
marked $(band 1 bottom) || fail "no focus mark around Plus after Down"
[ "$($PIXELS diff "$PLAIN" "$SHOT" $(band 0 over))" -eq 0 ] || fail "the mark is still above Small Cross"
shows preview1.gif "${MENU_PREVIEW[@]}" || fail "the board square does not show Plus"
shot menu-focus-plus
key Up Return
wait_play
shot play-cursor

# Small Cross by the cursor: each jump seen landing, the peg selected under
# the cursor's ring (which covers the cell's corners) and a hole where it
# was. (The glow reaches the cell it jumped over; the screen tests check
# every cell of a jump.)
n=0
exec 3<"$moves"
while read -r r2 c2 keys; do
  read -r r1 c1 _ <&3
  n=$((n + 1))
  # shellcheck disable=SC2086  # the keys are words
  key $keys
  [ "$n" -lt "$(wc -l <"$plan")" ] || break
  wait_screen "jump $n by keys" 10 red-b.gif@0.6 "$(cell_x "$c2")" "$(cell_y "$r2")" \
    blank.gif "$(cell_x "$c1")" "$(cell_y "$r1")"
done <"$plan"
exec 3<&-
log "played $n jumps by keys"
wait_name_entry 20
key k e y s Return
wait_results
wait_saved
shot results-keys
grep -qP '^KEYS\t1\t[0-9]+$' "$PLAY/txtfiles/hoplar0.txt" || fail "score file: $(cat -A "$PLAY/txtfiles/hoplar0.txt")"

# The results: Right to HIGH SCORES, space; the browser on Small Cross with
# PLAY AGAIN.
key Right space
wait_browser 10 replay
[ "$(browser_rows)" -eq 1 ] || fail "the browser shows $(browser_rows) rows, expected the new one"
shot browser-keys
# Down shows Plus's empty list, Up Small Cross's again.
key Down
for i in $(seq 1 50); do [ "$(browser_rows)" -eq 0 ] && break; sleep 0.1; done
[ "$(browser_rows)" -eq 0 ] || fail "Down did not show the next board's list"
key Up
for i in $(seq 1 50); do [ "$(browser_rows)" -eq 1 ] && break; sleep 0.1; done
[ "$(browser_rows)" -eq 1 ] || fail "Up did not show Small Cross's list again"
wait_browser 5 replay
# The focus is on MENU: Return goes back to the main menu.
key Return
wait_menu
shot menu-again
[ "$(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')" = "$mouse_x $mouse_y" ] ||
  fail "the mouse moved"
hold_esc
expect_exit 0
pass
