#!/usr/bin/env bash
# A hand-edited, hostile score file is shown by the browser, then re-sorted
# and rewritten by a click on the board's name; the game goes on. A game
# folder without txtfiles/ does not crash the browser either.
source "$(dirname "$0")/lib.sh" "$@"

make_folder
file=$PLAY/txtfiles/hoplar1.txt
{
  printf 'RED FOX\t1\t140\r\n'
  printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ\t1\t90\n'
  printf 'NO TAB HERE\n'
  printf '\n'
  printf 'BAD\tx\ty\n'
  printf 'NUL\0NAME\t1\t70\n'
  head -c 4000 /dev/zero | tr '\0' 'x'  # a long name, within the bound of a line
  printf '\t1\t60\n'
  printf '\001\002\377\376\t1\t50\n'
  printf 'ACE\t1\t83'
} >"$file"
{
  printf '\001\002\377\376\t1\t50\n'
  printf 'xxxxxxxxxxxxxxxxxxx\t1\t60\n'
  printf 'NULNAME\t1\t70\n'
  printf 'ACE\t1\t83\n'
  printf 'ABCDEFGHIJKLMNOPQRS\t1\t90\n'
  printf 'RED FOX\t1\t140\n'
} >"$WORK/sorted.txt"

start_to_menu
click "${MENU_HIGH[@]}"  # Plus, without replay
wait_browser
shows restart.gif "${BROWSER_REPLAY_BUTTON[@]}" && fail "the replay button is shown from the menu"
shot hostile-as-read
log "browser shown"
[ "$(browser_rows)" -eq 6 ] || fail "$(browser_rows) rows shown, expected the 6 with a time"

log "rows counted"
click "${BROWSER_NAME_X[1]}" "${BROWSER_NAME_Y[1]}"  # "Plus"
for i in $(seq 1 100); do
  cmp -s "$file" "$WORK/sorted.txt" && break
  sleep 0.1
done
cmp -s "$file" "$WORK/sorted.txt" || fail "rewritten file: $(od -c "$file" | head -20)"
wait_browser
shot hostile-sorted
[ "$(browser_rows)" -eq 6 ] || fail "$(browser_rows) rows after the rewrite"
game_running || fail "the game ended"
hold_esc
wait_menu
hold_esc
expect_exit 0

# No txtfiles/ at all: the browser shows an empty list and a click on a
# board's name changes nothing.
rm -rf "$PLAY/txtfiles"
start_to_menu
click "${MENU_HIGH[@]}"
wait_browser
[ "$(browser_rows)" -eq 0 ] || fail "rows shown without a score folder"
click "${BROWSER_NAME_X[1]}" "${BROWSER_NAME_Y[1]}"
frames 2 0.5  # the click taken and two frames drawn since
wait_browser
[ -e "$PLAY/txtfiles" ] && fail "the game made a score folder"
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
