#!/usr/bin/env bash
# Sets up, builds and runs every test (logic, screens, the sanitized build, the
# real game under Xvfb, the fuzzers' corpora). Fails when any test fails.
# Arguments go to ctest; without any, the timed fuzzing (-L fuzz-long) and the
# package build in clean chroots (-L debian-chroot) are left out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HOPLAR_BUILD:-$root/build}
started=$SECONDS
"$root/scripts/setup.sh" test
echo "set-up and build: $((SECONDS - started)) s"
cd "$build"
if [ $# -eq 0 ]; then
  set -- -LE 'fuzz-long|debian-chroot'
fi
# One test more than there are processors: the Xvfb tests spend a third of
# their time waiting for the game's frames, which another test fills.
ctest --output-on-failure -j"$(($(nproc) + 1))" "$@"
