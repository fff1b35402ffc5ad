#!/usr/bin/env bash
# Sets up and builds the game if needed, then plays it with the build's game
# files. The high scores live in the player's own folder,
# ${XDG_DATA_HOME:-$HOME/.local/share}/hoplar/txtfiles/, shared with an
# installed copy of the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HOPLAR_BUILD:-$root/build}

# A build folder that is not the player's own is played as it is.
if [ ! -e "$build" ] || [ -w "$build" ]; then
  "$root/scripts/setup.sh" play
fi

# Older versions copied the game's pictures and sounds into the player's
# folder; those copies are no longer read. They go, the scores stay. (A copy
# of the game installed under ~/.local keeps its files in that same folder:
# its about page tells it apart, and it is left alone.)
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
folder=$data_home/hoplar
if [ ! -e "$folder/about.html" ] && [ ! -e "$folder/hoplar-launch.sh" ]; then
  for d in images sounds; do
    if [ -d "$folder/$d" ] && [ ! -L "$folder/$d" ]; then
      chmod -R u+w "$folder/$d" 2>/dev/null || true
      rm -rf "${folder:?}/$d" 2>/dev/null || echo "Could not remove the old copies in $folder/$d" >&2
    fi
  done
fi

cd "$build"
HOPLAR_DATA=$build/game exec "$build/hoplar" "$@"
