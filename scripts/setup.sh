#!/usr/bin/env bash
# Installs what Hoplar needs on Debian 12 (only what is missing), then
# configures and builds it. Usage: scripts/setup.sh play|test
set -euo pipefail

mode=${1:-test}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HOPLAR_BUILD:-$root/build}

# To build and play.
game_packages=(build-essential cmake pkg-config liballegro4-dev libfreetype-dev libgif-dev
  libpng-dev libasound2-dev libx11-dev
  fonts-lato fonts-dancingscript xdg-utils x11-utils)
# To run every test and benchmark as well.
test_packages=(googletest libgtest-dev libbenchmark-dev clang-14 libfuzzer-14-dev
  xvfb xdotool x11-apps imagemagick alsa-utils python3 time valgrind)

packages=("${game_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
if [ "$mode" = test ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOPLAR_TESTS=ON -DHOPLAR_BENCH=ON -DHOPLAR_FUZZ=ON >/dev/null
  cmake --build "$build" -j"$jobs"
else
  # A build made for the tests serves the game too; otherwise build only the game.
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOPLAR_TESTS=OFF -DHOPLAR_BENCH=OFF -DHOPLAR_FUZZ=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target hoplar game_files
fi
