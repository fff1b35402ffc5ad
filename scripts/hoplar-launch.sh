#!/usr/bin/env bash
# Runs Hoplar in the player's own game folder, where the high scores live:
# ${XDG_DATA_HOME:-$HOME/.local/share}/hoplar. The game files there are
# refreshed from FILES; txtfiles/ is made once; score files are never touched.
# Usage: hoplar-launch.sh BINARY FILES [game arguments]
set -euo pipefail
bin=$1
files=$2
shift 2
folder=${XDG_DATA_HOME:-$HOME/.local/share}/hoplar
mkdir -p "$folder/txtfiles"
for d in images sounds; do
  mkdir -p "$folder/$d"
  cp -r -u "$files/$d/." "$folder/$d/"
done
cd "$folder"
exec "$bin" "$@"
