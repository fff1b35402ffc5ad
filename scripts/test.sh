#!/usr/bin/env bash
# Sets up, builds and runs every test (logic, screens, the real game under Xvfb,
# and the score-file fuzzer). Fails when any test fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HOPLAR_BUILD:-$root/build}
"$root/scripts/setup.sh" test
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
