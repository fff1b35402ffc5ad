# Steps shared by the acceptance walks over every move between screens
# (sourced after lib.sh).

# Every screen's places come with lib.sh, from the screens' layouts.
# browser_name N: board N's name in the high-score browser.
browser_name() { tap "${BROWSER_NAME_X[$1]}" "${BROWSER_NAME_Y[$1]}"; }

# open_from_menu N: board N's name on the main menu, then the play screen
# with that board's fresh layout.
open_from_menu() {
  tap "${MENU_BOARD_X[$1]}" "${MENU_BOARD_Y[$1]}"
  wait_play
  board_fresh "$1" || fail "board $1 did not open with its layout"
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
    if [ "$($PIXELS count "$SHOT" "$RESULTS_TEXT_X" "$top" 520 $((top + 30)) "$MAROON_INK" 8)" -gt 20 ]; then seen+=y; else seen+=n; fi
  done
  want=$(printf 'yyy' | head -c "$1")$(printf 'nnn' | head -c $((3 - $1)))
  [ "$seen" = "$want" ] || fail "the results screen's lines (greeting, time, pegs) shown: $seen, expected $want"
}

# board_fresh N: the board on screen is board N's layout (BOARD_LAYOUTS) as it
# starts: a peg on every peg cell (black in the layout), a hole on every hole
# cell (red), nothing selected; one look at the screen for every cell.
# Prints the cells that differ.
board_fresh() {
  away
  local col row colour looks=() cells=() bad=() misses n
  while read -r col row colour; do
    case $colour in
      ff0000) looks+=("$PLAY/images/blank.gif") ;;
      000000) looks+=("$PLAY/images/red.gif") ;;
      *) continue ;;
    esac
    looks+=($((BOARD_CELLS[0] + BOARD_CELLS[2] * col)) $((BOARD_CELLS[1] + BOARD_CELLS[2] * row)))
    cells+=("($row,$col)")
  done < <("$SCREEN_CHECK" pixels "$PLAY/${BOARD_LAYOUTS[$1]}")
  if ((${#cells[@]} > 0)); then
    misses=$("$SCREEN_CHECK" misses "${looks[@]}")
    (($? < 2)) || { echo "$1: the screen could not be read"; return 1; }
    for n in $misses; do bad+=("${cells[n - 1]}"); done
  fi
  if ((${#bad[@]} > 0 || ${#cells[@]} == 0)); then
    echo "$1: ${#bad[@]} of ${#cells[@]} cells differ: ${bad[*]:0:10}"
    return 1
  fi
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
