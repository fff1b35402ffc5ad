#!/usr/bin/env bash
# The intro's sound, heard through a file: ALSA's default device writes what
# Allegro mixes into $RAW (44100 Hz, stereo, unsigned 16-bit; see sound.py).
# The fanfare must play at twice its recorded speed while the intro runs, and
# everything must fall silent once a key ends the intro. M silences the
# intro, which goes on, and brings its sound back; the choice is kept for
# the next start.
source "$(dirname "$0")/lib.sh" "$@"
find_python
SOUND="python3 $HERE/sound.py"

SECOND=$((44100 * 4))  # bytes of capture per second of sound
RAW=$WORK/sound.raw
size() { stat -c %s "$RAW" 2>/dev/null || echo 0; }
# wait_size BYTES: waits until the capture holds that much sound.
wait_size() {
  local start=$SECONDS
  while [ "$(size)" -lt "$1" ]; do
    game_running || fail "the game ended while its sound was captured"
    ((SECONDS - start < 60)) || fail "the capture stopped growing at $(size) bytes (wanted $1)"
    sleep 0.2
  done
}

make_folder
echo "pcm.!default { type file slave.pcm \"null\" file \"$RAW\" format \"raw\" }" >"$WORK/home/.asoundrc"
start_game
wait_window >/dev/null

# Four seconds of intro sound, then a key.
onset=-1
started=$SECONDS
while [ "$onset" -lt 0 ]; do
  ((SECONDS - started < 30)) || fail "the intro made no sound within 30s"
  game_running || fail "the game ended before its intro made a sound"
  sleep 0.2
  onset=$($SOUND onset "$RAW")
done
wait_size $((onset + 4 * SECOND))
intro_shown() {
  local p
  for p in i.gif i1.gif i2.gif i3.gif; do shows "$p" 0 0 0.5 && return 0; done
  return 1
}
intro_shown || fail "the intro is not on screen while its sound plays"
key_at=$(size)
key space
wait_menu
log "intro sound from byte $onset, key at byte $key_at"

# Pitch: the dominant frequency of the intro's sound against the fanfare's own.
played=$($SOUND pitch "$RAW" "$onset" "$key_at") || fail "cannot measure the captured pitch"
recorded=$($SOUND wavpitch "$PLAY/sounds/fanfare.wav") || fail "cannot measure the fanfare's pitch"
ratio=$(python3 -c "print('%.3f' % ($played / $recorded))")
log "fanfare recorded at ${recorded} Hz, heard at ${played} Hz: ratio $ratio"
python3 -c "import sys; sys.exit(0 if 1.9 <= $ratio <= 2.1 else 1)" ||
  fail "the fanfare plays at $ratio times its recorded pitch, not twice"
read -r rms _ < <($SOUND level "$RAW" "$onset" $((onset + SECOND)))
python3 -c "import sys; sys.exit(0 if $rms > 500 else 1)" || fail "the intro's sound is faint (rms $rms)"

# Silence: two more seconds of capture once the menu is up; the last one is quiet.
menu_at=$(size)
wait_size $((menu_at + 2 * SECOND))
end=$(size)
end=$((end - end % 4))
read -r rms peak < <($SOUND level "$RAW" $((end - SECOND)) "$end")
log "after the intro: rms $rms, peak $peak"
[ "$peak" -le 64 ] || fail "still sounding after the intro ended (rms $rms, peak $peak)"

key Escape
expect_exit 0

# level_of_next_second: the rms and peak of the next second of sound.
level_of_next_second() {
  local from
  from=$(size)
  from=$((from - from % 4))
  wait_size $((from + SECOND))
  $SOUND level "$RAW" "$from" $((from + SECOND))
}
start_game
wait_window >/dev/null
wait_intro
sleep 1
key m
sleep 0.3
read -r rms peak < <(level_of_next_second)
log "the intro muted: rms $rms, peak $peak"
[ "$peak" -le 64 ] || fail "M did not silence the intro (rms $rms, peak $peak)"
intro_shown || fail "M ended the intro"
key m
sleep 0.3
read -r rms _ < <(level_of_next_second)
python3 -c "import sys; sys.exit(0 if $rms > 500 else 1)" || fail "M did not bring the sound back (rms $rms)"
key m
key Escape
expect_exit 0
grep -qx 'sound=off' "$WORK/home/.config/hoplar/hoplar.conf" || fail "the muted sound was not kept for the next start"
pass
