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
# To build the tests as well.
test_build_packages=(googletest libgtest-dev clang-14 libclang-rt-14-dev libfuzzer-14-dev)
# To run every test and benchmark, and to build the Debian packages and check
# them, here and in clean chroots. Nothing of the build needs them: they are
# installed while it runs.
test_run_packages=(libbenchmark-dev xvfb xdotool imagemagick alsa-utils python3 time valgrind
  appstream desktop-file-utils openbox wmctrl x11-xserver-utils xserver-xephyr libfaketime bash-builtins
  debhelper dpkg-dev lintian mmdebstrap ccache)

# missing_of PACKAGE...: those of them not installed.
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
packages=("${game_packages[@]}")
[ "$mode" = test ] && packages+=("${test_build_packages[@]}")
mapfile -t missing_first < <(missing_of "${packages[@]}")
missing_later=()
[ "$mode" = test ] && mapfile -t missing_later < <(missing_of "${test_run_packages[@]}")
missing=("${missing_first[@]}" "${missing_later[@]}")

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
  apt_install() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
  }
  installing_since=$SECONDS
  "${as_root[@]}" apt-get update -qq || explain_missing "The package lists could not be updated."
  if [ ${#missing_first[@]} -gt 0 ]; then
    echo "Installing: ${missing_first[*]}"
    apt_install "${missing_first[@]}" || explain_missing "apt-get could not install them."
    echo "Installed in $((SECONDS - installing_since)) s."
  fi
  if [ ${#missing_later[@]} -gt 0 ]; then
    echo "Installing while the build runs: ${missing_later[*]}"
    installing_later=$(mktemp)
    apt_install "${missing_later[@]}" >"$installing_later" 2>&1 &
    installer=$!
    # The build failing, the set-up still waits for apt-get to end.
    trap 'wait "$installer" 2>/dev/null; rm -f "$installing_later"' EXIT
  fi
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

if [ -n "${installer:-}" ]; then
  installing_since=$SECONDS
  if ! wait "$installer"; then
    cat "$installing_later" >&2
    explain_missing "apt-get could not install them."
  fi
  echo "Installed beside the build (waited $((SECONDS - installing_since)) s more for it)."
fi
