#!/usr/bin/env bash
# Sets up and builds the game if needed, then plays it in the player's game folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HOPLAR_BUILD:-$root/build}
"$root/scripts/setup.sh" play
exec "$root/scripts/hoplar-launch.sh" "$build/hoplar" "$build/game" "$@"
