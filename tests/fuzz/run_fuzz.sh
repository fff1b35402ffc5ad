#!/bin/bash
# Runs a fuzzer for a while (a minute unless told) on a fresh copy of its
# seed corpus, or with 0 seconds replays the corpus once, every input run a
# single time; any further arguments go to the fuzzer.
# Usage: run_fuzz.sh FUZZER CORPUS WORKDIR [SECONDS [FUZZER OPTIONS...]]
# By hand, for longer (font seeds are made by the font test, or font_seeds.sh):
#   run_fuzz.sh build/tests/fuzz/font_fuzzer build/tests/fuzz/font-seeds /tmp/f 1800 -max_len=65536
set -u
fuzzer=$1 corpus=$2 work=$3 seconds=${4:-60}
shift $(($# < 4 ? $# : 4))
if [ ! -x "$fuzzer" ]; then
  echo "FAIL: fuzzer $fuzzer is not built (needs clang and its libFuzzer, e.g. clang-14 and libfuzzer-14-dev)" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$corpus"/* "$work/corpus/"
if [ "$seconds" -eq 0 ]; then
  length=(-runs=0)
else
  length=(-max_total_time="$seconds")
fi
"$fuzzer" "${length[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" > "$work/fuzz.log" 2>&1
status=$?
tail -n 20 "$work/fuzz.log"
if [ $status -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
  grep -m 5 -E "ERROR|SUMMARY|deadly signal" "$work/fuzz.log" >&2
  echo "FAIL: the fuzzer found a crashing input (status $status): $(ls "$work/artifacts")" >&2
  exit 1
fi
if [ "$seconds" -eq 0 ]; then
  echo "PASS: no crash replaying $(ls "$corpus" | wc -l) inputs"
else
  echo "PASS: no crash in ${seconds}s"
fi
