# Helpers of the high-score tests; sourced after lib.sh.

# Esc held for a few frames, so a screen's once-a-frame look finds it down.
hold_esc() { keydown Escape; sleep 0.15; keyup Escape; }

SMALL_CROSS_MOVES=$WORK/small-cross-moves.txt

# From the main menu: opens Small Cross and solves it with the solver's moves
# (one "r1 c1 r2 c2" per line, 0-based), waiting for each peg to land.
solve_small_cross() {
  if [ ! -s "$SMALL_CROSS_MOVES" ]; then
    "$SOLVER" "$GAME/images/asmallcross.bmp" >"$SMALL_CROSS_MOVES" || fail "the solver found no solution"
  fi
  local total n=0 r1 c1 r2 c2
  total=$(wc -l <"$SMALL_CROSS_MOVES")
  open_board 0
  while read -r r1 c1 r2 c2; do
    n=$((n + 1))
    click_cell "$r1" "$c1"
    click_cell "$r2" "$c2"
    move 780 585
    [ "$n" -lt "$total" ] && wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 5
  done <"$SMALL_CROSS_MOVES"
  log "solved Small Cross in $n moves"
}

# The screens of this subsystem, recognised by their pictures.
wait_name_entry() { wait_shows ippad.gif 200 300 "${1:-10}"; }
wait_results() { wait_shows item4 173 158 "${1:-10}"; }
wait_browser() { wait_shows star.gif 33 166 "${1:-10}"; wait_shows menuok.gif 255 530 5; }

# ink X0 Y0 X1 Y1 RRGGBB: pixels of that colour (within 8) in the box of a fresh screenshot.
ink() { shot && $PIXELS count "$SHOT" "$1" "$2" "$3" "$4" "$5" 8; }

# Rows the browser draws: rows from y 160, 20 pixels apart, with the name
# colour in them (one screenshot, read once).
browser_rows() {
  shot || return 1
  python3 - "$HERE" "$SHOT" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import pixels
w, h, raw = pixels.load(sys.argv[2])
def near(x, y):
    i = 4 * (y * w + x)
    return abs(raw[i] - 0xee) <= 8 and abs(raw[i + 1] - 0x40) <= 8 and abs(raw[i + 2] - 0x39) <= 8
rows = 0
for k in range(20):
    top = 160 + 20 * k
    if sum(near(x, y) for y in range(top, top + 16) for x in range(200, 400)) > 10:
        rows += 1
print(rows)
PY
}
