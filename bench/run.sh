#!/bin/bash
# Builds the game and its benchmarks in Release, runs every measurement and
# prints each as a ratio to the floor, with pass or MISS per goal.
#
#   bench/run.sh [BUILD_DIR]          (default: build-bench in the repository)
#
# REPS (default 10) repetitions of each benchmark, MIN_TIME (default 0.2 s)
# each; IDLE_RUNS (default 3) idle runs of 10 s on the main menu and on the
# high-score browser, the median of each counted;
# instruction counts of each benchmark under callgrind (bench/instructions.sh).
# Results: BUILD_DIR/bench-results/ (bench.json, report.txt, logs).
# Exit status 1 when a goal is missed.
set -u
REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(mkdir -p "${1:-$REPO/build-bench}" && cd "${1:-$REPO/build-bench}" && pwd)
REPS=${REPS:-10}
MIN_TIME=${MIN_TIME:-0.2}
IDLE_RUNS=${IDLE_RUNS:-3}
OUT=$BUILD/bench-results
rm -rf "$OUT"
mkdir -p "$OUT"

echo "== building (Release) in $BUILD"
cmake -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DHOPLAR_TESTS=ON -DHOPLAR_BENCH=ON -DHOPLAR_FUZZ=OFF \
  >"$OUT/cmake.log" 2>&1 || { cat "$OUT/cmake.log"; exit 2; }
cmake --build "$BUILD" -j2 --target hoplar hoplar_bench game_files hoplar_dump_items hoplar_close_window \
  >"$OUT/build.log" 2>&1 || { tail -40 "$OUT/build.log"; exit 2; }

echo "== benchmarks: $REPS repetitions, medians"
"$BUILD/bench/hoplar_bench" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true --benchmark_min_time="$MIN_TIME" \
  --benchmark_out="$OUT/bench.json" --benchmark_out_format=json | tee "$OUT/bench.txt" | grep -E "_median|^Run on|^Load"

echo "== instructions per iteration (callgrind, repeatable)"
bash "$REPO/bench/instructions.sh" "$BUILD" 20 || echo "instruction count failed"

echo "== peak memory of the game (Xvfb, scripted run)"
bash "$REPO/bench/memory.sh" "$BUILD/hoplar" "$BUILD/game" "$OUT" >"$OUT/memory.log" 2>&1 ||
  { echo "memory run failed:"; tail -20 "$OUT/memory.log"; }

# idle_runs SCREEN MEDIAN_FILE: IDLE_RUNS idle runs of 10 s on the screen
# (menu or browser); their median goes to MEDIAN_FILE.
idle_runs() {
  local values=() i
  echo "== idle $1: $IDLE_RUNS runs of 10 s"
  for i in $(seq 1 "$IDLE_RUNS"); do
    if bash "$REPO/bench/idle_cpu.sh" "$BUILD/hoplar" "$BUILD/game" "$OUT" 10 "$1" >"$OUT/idle_$1_$i.log" 2>&1; then
      values+=("$(cat "$OUT/idle_cpu/percent")")
    else
      echo "idle $1 run $i failed:"; tail -20 "$OUT/idle_$1_$i.log"
    fi
  done
  if [ ${#values[@]} -gt 0 ]; then
    echo "runs: ${values[*]} (% of one core)"
    printf '%s\n' "${values[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}' >"$2"
  fi
}
idle_runs menu "$OUT/idle_median_percent"
idle_runs browser "$OUT/idle_browser_median_percent"

echo "== report"
python3 "$REPO/bench/report.py" "$OUT/bench.json" "$OUT/memory/peak_kb" "$OUT/idle_median_percent" \
  "$OUT/idle_browser_median_percent" |
  tee "$OUT/report.txt"
exit "${PIPESTATUS[0]}"
