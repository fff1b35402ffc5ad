# Steps shared by the acceptance walks over every move between screens
# (sourced after lib.sh). Each screen is recognised by pictures that only it draws.

# Esc held for a few frames, so a screen's once-a-frame look finds it down.
hold_esc() { keydown Escape; sleep 0.15; keyup Escape; }

# The cursor parked in the bottom-right corner, clear of every picture checked.
away() { move 790 595; }
# tap X Y: a click there, then the cursor out of the way.
tap() { click "$1" "$2"; away; }

# One look at the screen for several pictures, in one process:
# screen_is PIC X Y [PIC X Y ...]: every picture shown; one written !PIC must not be;
# one written PIC|PIC... is shown when any of them is; PIC@0.9 needs only 90 %
# of its pixels (0.97 unless told).
cat >"$WORK/screen_is.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import pixels
sw, sh, sraw = pixels.load(sys.argv[2])
def shown(path, x0, y0):
    path, _, minimum = path.partition("@")
    pw, ph, praw = pixels.load(path)
    total = same = 0
    for yy in range(min(ph, sh - y0)):
        for xx in range(min(pw, sw - x0)):
            i = 4 * (yy * pw + xx)
            r, g, b, a = praw[i:i + 4]
            if a < 128 or (r, g, b) == (255, 0, 255):
                continue
            total += 1
            j = 4 * ((y0 + yy) * sw + x0 + xx)
            same += sraw[j:j + 3] == praw[i:i + 3]
    return total > 0 and same >= float(minimum or 0.97) * total
args = sys.argv[3:]
for k in range(0, len(args), 3):
    path, want = args[k], True
    if path.startswith("!"):
        path, want = path[1:], False
    if any(shown(alt, int(args[k + 1]), int(args[k + 2])) for alt in path.split("|")) != want:
        sys.exit(1)
PY
screen_is() {
  local a=() p
  while [ $# -ge 3 ]; do
    p=$1
    local neg="" alts=() alt
    [ "${p:0:1}" = "!" ] && { neg="!"; p=${p:1}; }
    IFS='|' read -r -a alts <<<"$p"
    p=""
    for alt in "${alts[@]}"; do
      p+="${p:+|}$(picture "${alt%@*}")"
      [ "$alt" != "${alt%@*}" ] && p+="@${alt##*@}"
    done
    a+=("$neg$p")
    a+=("$2" "$3")
    shift 3
  done
  shot && python3 "$WORK/screen_is.py" "$HERE" "$SHOT" "${a[@]}"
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

wait_intro() { wait_screen intro "${1:-20}" i.gif 0 0 !instructions.gif 230 530; }
wait_menu() { wait_screen "main menu" "${1:-20}" instructions.gif 230 530 credits.gif 420 530; }
wait_play() { wait_screen "play screen" "${1:-10}" restart.gif 624 530 exitb.gif 358 530; }
wait_instructions() {
  wait_screen instructions "${1:-10}" instrn1.gif 150 420 menuok.gif 550 530 !credits.gif 420 530
}
wait_credits() { wait_screen credits "${1:-10}" item0 390 50 menuok.gif 550 530 !instrn1.gif 150 420; }
# wait_browser [SECONDS] [replay]: the browser, with the replay button or without.
wait_browser() {
  local r="!restart.gif"
  [ "${2:-}" = replay ] && r=restart.gif
  wait_screen "high-score browser" "${1:-10}" star.gif 33 166 menuok.gif 255 530 "$r" 420 530
}
# (the panel's texts cover a few per cent of it)
wait_results() { wait_screen "results screen" "${1:-10}" item4@0.9 173 158; }
wait_name_entry() { wait_screen "name entry" "${1:-10}" ippad.gif 200 300; }

# Hot spots, one point inside each.
MENU_INSTRUCTIONS=(290 545); MENU_CREDITS=(480 545); MENU_HIGH=(106 545); MENU_EXIT=(660 545)
MENU_WEB=(95 26)
PLAY_MENU=(118 545); PLAY_EXIT=(418 545); PLAY_RESTART=(684 545)
INFO_MENU=(610 545)
BROWSER_MENU=(315 545); BROWSER_EXIT=(660 545); BROWSER_REPLAY=(480 545)
RESULTS_EXIT=(618 395); RESULTS_HIGH=(430 395); RESULTS_MENU=(218 395)
WEB=(90 23)  # every other screen's web link
# The browser's board names: name_x, name_y per board index.
BROWSER_NAME_Y=(172 203 232 262 294 323 353 382 414 445 473 502 533)
browser_name() { tap 80 "${BROWSER_NAME_Y[$1]}"; }

LAYOUTS=(asmallcross aplus afireplace aarrow apyramid adiamond afullcross e
         smallsquare mediumsquare largesquare smallround biground)

# ink X0 Y0 X1 Y1 RRGGBB: pixels of about that colour in the box of a fresh screenshot.
ink() { shot && $PIXELS count "$SHOT" "$1" "$2" "$3" "$4" "$5" 8; }

# The browser's rows drawn: name ink (238,64,57) in each 20-pixel row from y 160.
browser_rows() {
  shot || return 1
  python3 - "$HERE" "$SHOT" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import pixels
shot = pixels.load(sys.argv[2])
def ink(y0):
    return sum(1 for y in range(y0, y0 + 16) for x in range(200, 401)
               if all(abs(c - w) <= 8 for c, w in zip(pixels.px(shot, x, y)[:3], (238, 64, 57))))
print(sum(1 for k in range(20) if ink(160 + 20 * k) > 10))
PY
}

# open_from_menu N: board N's name on the main menu, then the play screen
# with that board's fresh layout.
open_from_menu() {
  tap "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"
  wait_play
  board_fresh "${LAYOUTS[$1]}" || fail "board $1 did not open with its layout"
}

# walk_boards N...: each board opened from the menu twice, left once by the
# play screen's menu button and once by Esc.
walk_boards() {
  local n
  for n in "$@"; do
    open_from_menu "$n"
    shot "board$n"
    tap "${PLAY_MENU[@]}"
    wait_menu 10
    open_from_menu "$n"
    hold_esc
    wait_menu 10
    log "board $n: opened twice, left by the menu button and by Esc"
  done
}

# results_lines N: the results screen shows its first N lines of text, and no
# more, in its ink (100,10,20): the greeting, the time and, on strategy boards,
# the pegs left.
results_lines() {
  local top seen="" want
  shot || return 1
  for top in 260 305 350; do
    if [ "$($PIXELS count "$SHOT" 200 "$top" 520 $((top + 30)) 640a14 8)" -gt 20 ]; then seen+=y; else seen+=n; fi
  done
  want=$(printf 'yyy' | head -c "$1")$(printf 'nnn' | head -c $((3 - $1)))
  [ "$seen" = "$want" ] || fail "the results screen's lines (greeting, time, pegs) shown: $seen, expected $want"
}

# board_fresh NAME: the board on screen is the layout images/NAME.bmp as it
# starts: a peg on every peg cell, a hole on every hole cell, nothing selected.
# Prints the cells that differ.
board_fresh() {
  away
  shot || return 1
  python3 - "$HERE" "$SHOT" "$PLAY/images" "$1" <<'PY'
import subprocess, sys
sys.path.insert(0, sys.argv[1])
import pixels
shot = pixels.load(sys.argv[2])
images, name = sys.argv[3], sys.argv[4]
sprites = {v: pixels.load(f"{images}/{f}") for v, f in ((1, "blank.gif"), (2, "red.gif"))}
cached = f"{sys.argv[2]}.{name}.txt"  # the layout's pixels, read once per test
try:
    txt = open(cached).read()
except OSError:
    txt = subprocess.run(["convert", f"{images}/{name}.bmp", "txt:-"], check=True,
                         capture_output=True, text=True).stdout
    open(cached, "w").write(txt)
bad, cells = [], 0
for line in txt.splitlines()[1:]:
    pos, rest = line.split(":", 1)
    col, row = map(int, pos.split(","))
    colour = next(t for t in rest.split() if t.startswith("#"))[:7].upper()
    v = {"#FF0000": 1, "#000000": 2}.get(colour)
    if v is None:
        continue
    cells += 1
    pw, ph, praw = sprites[v]
    same = total = 0
    for yy in range(ph):
        for xx in range(pw):
            r, g, b, a = praw[4 * (yy * pw + xx):4 * (yy * pw + xx) + 4]
            if a < 128 or (r, g, b) == (255, 0, 255):
                continue
            total += 1
            same += pixels.px(shot, 230 + 20 * col + xx, 130 + 20 * row + yy)[:3] == (r, g, b)
    if same < 0.97 * total:
        bad.append(f"({row},{col})")
if bad or cells == 0:
    print(f"{name}: {len(bad)} of {cells} cells differ: {' '.join(bad[:10])}")
    sys.exit(1)
PY
}

# wait_clock_start: within ten seconds, a screenshot shows the clock at
# 0:00:0X (a clock left running from past ten seconds never does).
wait_clock_start() {
  local start=$SECONDS
  while ((SECONDS - start < 10)); do
    screen_is n0.gif 619 80 n0.gif 647 80 n0.gif 672 80 n0.gif 700 80 && return 0
  done
  return 1
}

# play_moves FILE: clicks each jump "r1 c1 r2 c2" of FILE; waits for every
# peg but the last to land selected.
play_moves() {
  local total n=0 r1 c1 r2 c2
  total=$(wc -l <"$1")
  while read -r r1 c1 r2 c2; do
    n=$((n + 1))
    click_cell "$r1" "$c1"
    click_cell "$r2" "$c2"
    away
    [ "$n" -lt "$total" ] && wait_shows red-b.gif "$(cell_x "$c2")" "$(cell_y "$r2")" 5
  done <"$1"
  log "played $n moves"
}

# From the main menu: opens Small Cross and wins it with the solver's moves.
win_small_cross() {
  local moves=$WORK/small-cross.txt
  [ -s "$moves" ] || "$SOLVER" "$GAME/images/asmallcross.bmp" >"$moves" || fail "the solver found no solution"
  open_board 0
  play_moves "$moves"
}

# strategy_moves LAYOUT.bmp: prints jumps "r1 c1 r2 c2" after which no two
# pegs are orthogonal neighbours (a depth-first search over the layout).
strategy_moves() {
  python3 - "$1" <<'PY'
import subprocess, sys
txt = subprocess.run(["convert", sys.argv[1], "txt:-"], check=True, capture_output=True, text=True).stdout
grid = {}
for line in txt.splitlines()[1:]:
    pos, rest = line.split(":", 1)
    c, r = map(int, pos.split(","))
    colour = next(t for t in rest.split() if t.startswith("#"))[:7].upper()
    grid[(r, c)] = {"#FF0000": 1, "#000000": 2}.get(colour, 0)
STEPS = ((0, 1), (0, -1), (1, 0), (-1, 0))
def over(g):
    pegs = [p for p, v in g.items() if v == 2]
    return pegs and not any(g.get((r + dr, c + dc)) == 2 for r, c in pegs for dr, dc in STEPS)
seen = set()
def search(g, path):
    if over(g):
        return path
    key = frozenset(p for p, v in g.items() if v == 2)
    if key in seen:
        return None
    seen.add(key)
    for (r, c), v in sorted(g.items()):
        if v != 2:
            continue
        for dr, dc in STEPS:
            mid, to = (r + dr, c + dc), (r + 2 * dr, c + 2 * dc)
            if g.get(mid) == 2 and g.get(to) == 1:
                h = dict(g)
                h[(r, c)], h[mid], h[to] = 1, 1, 2
                found = search(h, path + [(r, c) + to])
                if found is not None:
                    return found
    return None
sys.setrecursionlimit(10000)
moves = search(grid, [])
if moves is None:
    sys.exit("no ending found")
for m in moves:
    print(*m)
PY
}

# A stand-in for the desktop's opener: the web link's address lands in $WEBLOG.
WEBLOG=$WORK/weblink.log
fake_opener() {
  mkdir -p "$WORK/bin"
  printf '#!/bin/sh\necho "$@" >>"%s"\n' "$WEBLOG" >"$WORK/bin/xdg-open"
  chmod +x "$WORK/bin/xdg-open"
}
# web_link X Y: a click there opens one more address.
web_link() {
  local before i
  before=$(cat "$WEBLOG" 2>/dev/null | wc -l)
  tap "$1" "$2"
  for i in $(seq 1 50); do
    [ "$(cat "$WEBLOG" 2>/dev/null | wc -l)" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(cat "$WEBLOG" 2>/dev/null | wc -l)" -gt "$before" ] || fail "the web link at $1,$2 opened nothing"
  tail -n1 "$WEBLOG" | grep -qE '^https?://[^ ]+$' || fail "the web link opened: $(tail -n1 "$WEBLOG")"
}
