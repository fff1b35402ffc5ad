# The game played by a player who is not root (sourced after lib.sh and
# acceptance_lib.sh). Run as root, as CI does, the player is a user made for
# the test (root ignores file modes), with a second user who may only read
# the player's folders; both are removed at the end. Run as anyone else, the
# player is that user and the second user's steps are left out.

PLAYER=$(id -un) READER=""
PLAYER_HOME=$WORK/account-home  # the player's home in the password database
if [ "$(id -u)" = 0 ]; then
  open_to_others "$BIN" "$GAME"
  PLAYER=hoplar-p$$ READER=hoplar-r$$
  useradd -M -N -d "$PLAYER_HOME" -s /usr/sbin/nologin "$PLAYER" || fail "cannot add the test user $PLAYER"
  useradd -M -N -d /nonexistent -s /usr/sbin/nologin "$READER" || { userdel "$PLAYER"; fail "cannot add $READER"; }
fi
MOUNTS=()
end_as_player() {
  local m
  for m in "${MOUNTS[@]}"; do umount -l "$m" 2>/dev/null; done
  [ -n "$GAME_PID" ] && pkill -9 -P "$GAME_PID" 2>/dev/null
  # The test users' own processes (a lock holder) end with them.
  if [ -n "$READER" ]; then
    pkill -9 -u "$PLAYER" 2>/dev/null
    pkill -9 -u "$READER" 2>/dev/null
    sleep 0.2
    userdel "$PLAYER" 2>/dev/null
    userdel "$READER" 2>/dev/null
  fi
  cleanup
}
trap end_as_player EXIT

# as_player CMD...: runs CMD as the player; as_reader as the other user.
as_player() { if [ -n "$READER" ]; then runuser -u "$PLAYER" -- "$@"; else "$@"; fi; }
as_reader() { runuser -u "$READER" -- "$@"; }

# The game folder, the player's: $PLAY with txtfiles/ the player's own.
player_folder() {
  make_folder
  chmod 755 "$WORK"
  mkdir -p "$PLAYER_HOME"
  chown -R "$PLAYER" "$PLAY/txtfiles" "$PLAYER_HOME"
}

# start_player [DIR [HOME]]: the game started by the player in DIR ($PLAY
# unless given) with HOME ($PLAYER_HOME unless given).
start_player() {
  [ -n "${DISPLAY:-}" ] || start_xvfb
  local dir=${1:-$PLAY} home=${2-$PLAYER_HOME}
  local as=()
  [ -n "$READER" ] && as=(runuser -u "$PLAYER" --)
  (cd "$dir" && exec "${as[@]}" env DISPLAY="$DISPLAY" HOME="$home" "$BIN") >>"$OUT/game.log" 2>&1 &
  GAME_PID=$!
  log "game started by $PLAYER, pid $GAME_PID, HOME=$home"
}

# finish_as NAME: from the main menu, Small Cross won and NAME typed; the
# results screen shown.
finish_as() {
  win_small_cross
  wait_name_entry
  xdotool key --delay 80 $(echo "$1" | sed 's/./& /g') Return
  sleep 0.1
  wait_results
}

# Results kept aside for board 0, in folder $1.
kept_results() { find "$1" -maxdepth 1 -name '.hoplar0.txt.result-*' | wc -l; }

# Back to the main menu from the results screen.
results_to_menu() { hold_esc; wait_menu; }
