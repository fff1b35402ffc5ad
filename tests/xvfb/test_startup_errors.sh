#!/usr/bin/env bash
# Start-up with damaged game folders: one message naming every missing file,
# then exit status 1; and the one sound message when sound cannot start.
source "$(dirname "$0")/lib.sh" "$@"
start_xvfb
make_folder
pristine=$WORK/pristine
cp -r "$PLAY" "$pristine"
reset_folder() { rm -rf "$PLAY"; cp -r "$pristine" "$PLAY"; }

# A missing picture of the sprite set.
rm "$PLAY/images/star.gif"
start_game
wait_message "images/star.gif"
expect_exit 1
grep -qF "images/star.gif" "$OUT/game.log" || fail "the missing file is not named on standard error"

# A datafile with 6 items.
reset_folder
names=$(dat -l "$PLAY/images/test1.dat" | awk '$1=="-" && $3=="-" {print $4}' | tail -n 2)
[ -n "$names" ] || fail "cannot list the datafile's items"
# shellcheck disable=SC2086
dat -d "$PLAY/images/test1.dat" $names >/dev/null
start_game
wait_message "images/test1.dat"
expect_exit 1

# A missing main font, and an intro picture besides.
reset_folder
rm "$PLAY/images/Garrison Sans BOLD.ttf" "$PLAY/images/fly2.gif"
start_game
wait_message "images/Garrison Sans BOLD.ttf"
expect_exit 1
grep -qF "images/fly2.gif" "$OUT/game.log" || fail "the missing intro picture is not named"

# Sound that cannot start (ALSA asked for by name on a machine without a sound
# card): one message with the library's reason, then the
# game goes on silent to the menu.
reset_folder
printf '[sound]\ndigi_card = ALSA\n' >"$WORK/home/.allegrorc"
start_game
wait_message "Error initialising sound"
wait_window >/dev/null
key space
wait_menu
[ -z "$(message_text)" ] || fail "a second message: $(message_text)"
key Escape
expect_exit 0

pass
