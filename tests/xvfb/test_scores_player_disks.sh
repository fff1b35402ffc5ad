#!/usr/bin/env bash
# Lists that cannot take a result, with a player who is not root: a
# read-only list and a full disk tell the player on the results screen and
# leave the list whole. A relative HOME is the account's home; a HOME that
# does not exist is not made. A hand-edited list with a 5,000-character name
# is shown with the name cut, and rewritten as 20 sorted lines.
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"
source "$HERE/player_lib.sh"

player_folder
lists=$PLAY/txtfiles
list=$lists/hoplar0.txt
old=$(printf 'OLD\t1\t900\n')

# 1. A read-only list.
printf '%s\n' "$old" >"$list"
chown "$PLAYER" "$list"
chmod 444 "$list"
start_player
leave_intro
finish_as RO
wait_note 3 10
shot read-only-list
grep -q "is read-only: txtfiles/hoplar0.txt" "$OUT/game.log" ||
  fail "not told the list is read-only: $(cat "$OUT/game.log")"
[ "$(cat "$list")" = "$old" ] || fail "the read-only list changed: $(cat "$list")"
[ "$(kept_results "$lists")" = 1 ] || fail "the result was not kept aside"
results_to_menu
chmod 644 "$list"

# 2. A full disk: the score folder on a small file system filled up.
full=$WORK/full
mkdir -p "$full"
if mount -t tmpfs -o size=64k,uid="$(id -u "$PLAYER")",mode=0755 tmpfs "$full" 2>/dev/null; then
  MOUNTS+=("$full")
  printf '%s\n' "$old" >"$full/hoplar0.txt"
  chown "$PLAYER" "$full/hoplar0.txt"
  dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
  mv "$lists" "$WORK/lists-aside"
  ln -s "$full" "$lists"
  finish_as FULL
  wait_note 3 10
  shot full-disk
  grep -q "The disk is full" "$OUT/game.log" || fail "not told the disk is full: $(cat "$OUT/game.log")"
  [ "$(cat "$full/hoplar0.txt")" = "$old" ] || fail "the list on the full disk changed: $(cat "$full/hoplar0.txt")"
  [ -z "$(find "$full" -name 'hoplar0.txt.new-*')" ] || fail "a temporary file was left on the full disk"
  results_to_menu
  rm "$lists"
  mv "$WORK/lists-aside" "$lists"
else
  log "no tmpfs can be mounted here: the full disk is left to the in-process tests"
fi
# The list writable again: its next write (the browser's sort of Small
# Cross) takes in the result kept from the read-only list.
click "${MENU_HIGH[@]}"
wait_browser
browser_name 0
wait_browser
grep -qP '^RO\t1\t' "$list" && grep -q '^OLD' "$list" || fail "the kept result did not go in: $(cat "$list")"
[ "$(kept_results "$lists")" = 0 ] || fail "the kept result stayed beside the list"
hold_esc
wait_menu
hold_esc
expect_exit 0

# 3. A relative HOME is no home: the account's home is used, never the
# installed data folder and never a folder named by the relative path.
elsewhere=$WORK/elsewhere
mkdir -p "$elsewhere"
chown "$PLAYER" "$elsewhere"
if [ -z "$READER" ]; then
  log "not root: the account's own home is not the test's to fill; the relative HOME is left to the in-process tests"
else
  start_player "$elsewhere" homerel
  leave_intro
  finish_as REL
  results_to_menu
  hold_esc
  expect_exit 0
  mine=$PLAYER_HOME/.local/share/hoplar/txtfiles/hoplar0.txt
  grep -qP '^REL\t1\t' "$mine" 2>/dev/null || fail "not stored in the account's home: $(ls -R "$PLAYER_HOME")"
  [ -e "$elsewhere/homerel" ] && fail "a folder named by the relative HOME was made"
  [ -e "$GAME/txtfiles" ] && fail "the game wrote into its data folder"
fi

# 4. A HOME that does not exist is not made; the player is told the result
# could not be kept.
gone=$WORK/no-such-home
start_player "$elsewhere" "$gone"
leave_intro
finish_as GONE
wait_note 3 10
shot home-missing
results_to_menu
hold_esc
expect_exit 0
[ -e "$gone" ] && fail "the game made the missing home $gone"
grep -q "does not exist" "$OUT/game.log" || fail "start-up did not say the home is missing"

# 5. A hand-edited list with a 5,000-character name among 25 lines, slowest
# first: shown with 20 rows and the name cut; a click on the board's name
# rewrites it as its first 20 lines, sorted.
: >"$WORK/sorted.txt"
{
  for i in $(seq 0 24); do
    if [ "$i" = 12 ]; then printf '%s' "$(head -c 5000 /dev/zero | tr '\0' Q)"; else printf 'P%s' "$i"; fi
    printf '\t1\t%s\n' $((500 - i))
  done
} >"$list"
chown "$PLAYER" "$list"
for i in $(seq 19 -1 0); do
  if [ "$i" = 12 ]; then printf 'QQQQQQQQQQQQQQQQQQQ'; else printf 'P%s' "$i"; fi
  printf '\t1\t%s\n' $((500 - i))
done >"$WORK/sorted.txt"
start_player
leave_intro
click "${MENU_HIGH[@]}"
wait_browser
browser_name 0
wait_browser
cmp -s "$list" "$WORK/sorted.txt" || fail "the long-line list was not rewritten sorted: $(head -c 600 "$list")"
[ "$(browser_rows)" = 20 ] || fail "$(browser_rows) rows shown, expected 20"
shot long-line-list
hold_esc
wait_menu
hold_esc
expect_exit 0
pass
