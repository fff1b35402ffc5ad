# Steps shared by the acceptance walks over every move between screens
# (sourced after lib.sh).

# Every screen's places come with lib.sh, from the screens' layouts.
# browser_name N: board N's name in the high-score browser.
browser_name() { tap "$BROWSER_NAME_X" "${BROWSER_NAME_Y[$1]}"; }

LAYOUTS=(asmallcross aplus afireplace aarrow apyramid adiamond afullcross e
         smallsquare mediumsquare largesquare smallround biground)

# open_from_menu N: board N's name on the main menu, then the play screen
# with that board's fresh layout.
open_from_menu() {
  tap "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"
  wait_play
  board_fresh "${LAYOUTS[$1]}" || fail "board $1 did not open with its layout"
}

# walk_boards N...: each board opened from the menu once, and left in turn by
# the play screen's menu button and by Esc.
walk_boards() {
  local n by=""
  for n in "$@"; do
    open_from_menu "$n"
    shot "board$n"
    if [ "$by" != "the menu button" ]; then
      by="the menu button"
      tap "${PLAY_MENU[@]}"
    else
      by=Esc
      hold_esc
    fi
    wait_menu 10
    log "board $n: opened with its layout, left by $by"
  done
}

# results_lines N: the results screen shows its first N lines of text, and no
# more, in its ink (100,10,20): the greeting, the time and, on strategy boards,
# the pegs left.
results_lines() {
  local top seen="" want
  shot || return 1
  for top in "${RESULTS_LINES_Y[@]}"; do
    if [ "$($PIXELS count "$SHOT" "$RESULTS_TEXT_X" "$top" 520 $((top + 30)) 640a14 8)" -gt 20 ]; then seen+=y; else seen+=n; fi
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
  python3 - "$HERE" "$SHOT" "$PLAY/images" "$1" "${BOARD_CELLS[@]}" <<'PY'
import subprocess, sys
sys.path.insert(0, sys.argv[1])
import pixels
shot = pixels.load(sys.argv[2])
images, name = sys.argv[3], sys.argv[4]
x0, y0, pitch = map(int, sys.argv[5:8])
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
            same += pixels.px(shot, x0 + pitch * col + xx, y0 + pitch * row + yy)[:3] == (r, g, b)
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
    screen_is n0.gif "${CLOCK_DIGITS_X[0]}" "$CLOCK_DIGITS_Y" n0.gif "${CLOCK_DIGITS_X[1]}" "$CLOCK_DIGITS_Y" \
      n0.gif "${CLOCK_DIGITS_X[2]}" "$CLOCK_DIGITS_Y" n0.gif "${CLOCK_DIGITS_X[3]}" "$CLOCK_DIGITS_Y" && return 0
    sleep 0.02
  done
  return 1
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
  tail -n1 "$WEBLOG" | grep -qE '^file:///[^ ]*/about\.html$' || fail "the web link opened: $(tail -n1 "$WEBLOG")"
}
