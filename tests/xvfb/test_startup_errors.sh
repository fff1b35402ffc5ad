#!/usr/bin/env bash
# Start-up with damaged game folders: one message naming every missing or
# damaged file, then exit status 1; a damaged board picture answered on the
# play screen; and the one sound message when sound cannot start.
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

# A datafile cut short, and one that claims to be packed: refused before the
# library reads it (which crashed), with the same message.
reset_folder
truncate -s 5000 "$PLAY/images/test1.dat"
start_game
wait_message "images/test1.dat"
expect_exit 1
reset_folder
printf 'slh!' | dd of="$PLAY/images/test1.dat" bs=1 conv=notrunc status=none
start_game
wait_message "images/test1.dat"
expect_exit 1

# A main font cut short: it opens, but draws nothing.
reset_folder
font="$PLAY/images/Garrison Sans BOLD.ttf"
truncate -s $(($(stat -c %s "$font") / 8)) "$font"
start_game
wait_message "images/Garrison Sans BOLD.ttf"
expect_exit 1

# A board picture with a negative width: the play screen's own message, then
# the main menu again.
reset_folder
printf '\xf1\xff\xff\xff' | dd of="$PLAY/images/asmallcross.bmp" bs=1 seek=18 conv=notrunc status=none
start_to_menu
click "${MENU_BOARD_X[0]}" "${MENU_BOARD_Y[0]}"
wait_message "Couldn't load images/asmallcross.bmp!"
away
menu_shown 10 || fail "no main menu after the damaged board"
key Escape
expect_exit 0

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
