#!/usr/bin/env bash
# Installs what Hoplar needs on Debian 12 (only what is missing), then
# configures and builds it. Usage: scripts/setup.sh play|test
set -euo pipefail

mode=${1:-test}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HOPLAR_BUILD:-$root/build}

# To build and play.
game_packages=(build-essential cmake pkg-config liballegro4-dev libfreetype-dev libgif-dev
  libpng-dev libasound2-dev libx11-dev libxrandr-dev
  fonts-lato fonts-dancingscript xdg-utils x11-utils)
# To run every test and benchmark as well.
test_packages=(googletest libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev libfuzzer-14-dev
  xvfb xdotool imagemagick alsa-utils python3 time valgrind
  appstream desktop-file-utils openbox wmctrl x11-xserver-utils libfaketime bash-builtins)
# To build the Debian packages and check them, here and in clean chroots.
test_packages+=(debhelper dpkg-dev lintian mmdebstrap ccache)

packages=("${game_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Names what is missing and how to install it, then stops.
explain_missing() {
  echo "Hoplar needs these packages, which are not installed: ${missing[*]}" >&2
  echo "$1 Install them with:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  echo "(as root, or with sudo), then run $0 ${mode} again." >&2
  exit 1
}

if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo that can ask for a password needs a terminal to ask on.
    if ! command -v sudo >/dev/null 2>&1; then
      explain_missing "This set-up is not running as root and there is no sudo."
    elif ! sudo -n true 2>/dev/null && ! [ -t 0 ]; then
      explain_missing "This set-up is not running as root and sudo cannot ask for a password here."
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  installing_since=$SECONDS
  "${as_root[@]}" apt-get update -qq || explain_missing "The package lists could not be updated."
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" || explain_missing "apt-get could not install them."
  echo "Installed in $((SECONDS - installing_since)) s."
fi

jobs=$(nproc)
if [ "$mode" = test ]; then
  # What the tests run, no more: the benchmarks are built by bench/run.sh.
  # Built with clang, whose sanitized build of the game serves the sanitized
  # tests and the fuzzers alike (the Debian packages and the game alone are
  # built with Debian's default compiler). A build folder set up with another
  # compiler is set up anew: CMake would forget the options given here.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_CXX_COMPILER:[A-Z]*=\(/usr/bin/\)\?clang++-14' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DHOPLAR_TESTS=ON -DHOPLAR_BENCH=OFF -DHOPLAR_FUZZ=ON -DHOPLAR_WERROR=ON >/dev/null
  cmake --build "$build" -j"$jobs"
else
  # A build made for the tests serves the game too; otherwise build only the game.
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHOPLAR_TESTS=OFF -DHOPLAR_BENCH=OFF -DHOPLAR_FUZZ=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target hoplar game_files
fi
