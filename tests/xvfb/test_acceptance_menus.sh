#!/usr/bin/env bash
# Acceptance walk over the menus: the intro to the main menu by a key; the
# instructions, the credits and the high-score browser there and back by their
# menu buttons and by Esc; a board's name in the browser; the web links; the
# menu's exit button (status 1), Esc in the menu (status 0) and the browser's
# exit button (status 0).
source "$(dirname "$0")/lib.sh" "$@"
source "$HERE/acceptance_lib.sh"

make_folder
fake_opener
printf 'PLUSONE\t1\t75\n' >"$PLAY/txtfiles/hoplar1.txt"
printf 'CARL\t1\t300\nANNA\t1\t100\nBERT\t1\t200\n' >"$PLAY/txtfiles/hoplar5.txt"

# Intro: its sky, no menu, until a key.
start_game "PATH=$WORK/bin:$PATH"
wait_window >/dev/null
wait_intro
shot intro
key x
wait_menu
shot menu

web_link "${MENU_WEB[@]}"
wait_menu 5

# Instructions: by the menu button, then by Esc.
tap "${MENU_INSTRUCTIONS[@]}"
wait_instructions
shot instructions
web_link "${WEB[@]}"
wait_instructions 5
tap "${INFO_MENU[@]}"
wait_menu
tap "${MENU_INSTRUCTIONS[@]}"
wait_instructions
hold_esc
wait_menu

# Credits: by the menu button, then by Esc.
tap "${MENU_CREDITS[@]}"
wait_credits
shot credits
web_link "${WEB[@]}"
wait_credits 5
tap "${INFO_MENU[@]}"
wait_menu
tap "${MENU_CREDITS[@]}"
wait_credits
hold_esc
wait_menu

# The browser from the menu: Plus's list, no replay button, and its area does nothing.
tap "${MENU_HIGH[@]}"
wait_browser
shot browser-plus
[ "$(browser_rows)" -eq 1 ] || fail "Plus's list shows $(browser_rows) rows, expected 1"
tap "${BROWSER_REPLAY[@]}"
wait_browser 5
screen_is !restart.gif "${PLAY_RESTART_BUTTON[@]}" || fail "the replay area opened the play screen from the menu's browser"

# A board's name: that board's list, its file sorted and written back.
browser_name 5
start=$SECONDS
until [ "$(browser_rows)" -eq 3 ]; do
  ((SECONDS - start < 10)) || fail "Diamond's list shows $(browser_rows) rows, expected 3"
done
wait_browser 5
shot browser-diamond
[ "$(cut -f1 "$PLAY/txtfiles/hoplar5.txt" | tr '\n' ' ')" = "ANNA BERT CARL " ] ||
  fail "Diamond's file was not sorted: $(cat "$PLAY/txtfiles/hoplar5.txt")"
web_link "${WEB[@]}"
wait_browser 5
tap "${BROWSER_MENU[@]}"
wait_menu
tap "${MENU_HIGH[@]}"
wait_browser
hold_esc
wait_menu

# The menu's exit button: status 1.
tap "${MENU_EXIT[@]}"
expect_exit 1
[ "$(wc -l <"$WEBLOG")" -eq 4 ] || fail "web links opened: $(cat "$WEBLOG")"

# Esc in the menu: status 0.
start_to_menu
hold_esc
expect_exit 0

# The browser's exit button: status 0.
start_to_menu
tap "${MENU_HIGH[@]}"
wait_browser
tap "${BROWSER_EXIT[@]}"
expect_exit 0
pass
