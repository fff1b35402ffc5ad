#!/bin/bash
# Builds the game and its benchmarks in Release, runs every measurement and
# prints each as a ratio to the floor, with pass or MISS per goal.
#
#   bench/run.sh [BUILD_DIR]          (default: build-bench in the repository)
#
# REPS (default 10) repetitions of each benchmark, MIN_TIME (default 0.2 s)
# each; IDLE_RUNS (default 3) idle runs of 10 s against their floor (the
# main menu at window scales 1 and 3, the high-score browser at 1, the main
# menu full screen on 3840x2160 under a window manager), the
# median ratio counted; peak memory at scales 1 and 3;
# instruction counts of each benchmark under callgrind (bench/instructions.sh).
# The hint's quality on the strategy boards against the solver's long
# search (bench/hint_quality.cpp; a minute or less).
# Results: BUILD_DIR/bench-results/ (bench.json, report.txt, hint_quality.txt, logs).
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
cmake --build "$BUILD" -j2 --target hoplar hoplar_bench hoplar_idle_floor hoplar_hint_quality game_files \
  hoplar_dump_items hoplar_close_window hoplar_screen_points hoplar_screen_check \
  >"$OUT/build.log" 2>&1 || { tail -40 "$OUT/build.log"; exit 2; }

echo "== benchmarks: $REPS repetitions, medians"
"$BUILD/bench/hoplar_bench" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true --benchmark_min_time="$MIN_TIME" \
  --benchmark_out="$OUT/bench.json" --benchmark_out_format=json | tee "$OUT/bench.txt" | grep -E "_median|^Run on|^Load"

echo "== the hint's quality on the strategy boards, against the solver's 60-s results (bench/hint_reference.txt)"
quality=0
"$BUILD/bench/hoplar_hint_quality" "$REPO/bench/hint_reference.txt" >"$OUT/hint_quality.txt" 2>&1 || quality=1
grep -E "pass|MISS|MB" "$OUT/hint_quality.txt"

echo "== instructions per iteration (callgrind, repeatable)"
bash "$REPO/bench/instructions.sh" "$BUILD" 20 || echo "instruction count failed"

echo "== peak memory of the game (Xvfb, scripted run), window scales 1 and 3, full screen"
for s in 1 3; do
  if bash "$REPO/bench/memory.sh" "$BUILD/hoplar" "$BUILD/game" "$OUT" "$s" >"$OUT/memory_x$s.log" 2>&1; then
    cp "$OUT/memory/peak_kb" "$OUT/peak_kb_x$s"
    echo "scale $s: $(cat "$OUT/peak_kb_x$s") kB"
  else
    echo "memory run at scale $s failed:"; tail -20 "$OUT/memory_x$s.log"
  fi
done
# Full screen filled on 3840x2160, a hint asked on Full Cross and on Big Round.
if MEMORY_BOARD="6 12" bash "$REPO/bench/memory.sh" "$BUILD/hoplar" "$BUILD/game" "$OUT" full >"$OUT/memory_full.log" 2>&1; then
  cp "$OUT/memory/peak_kb" "$OUT/peak_kb_full"
  peak=$(cat "$OUT/peak_kb_full")
  echo "full screen, hints on Full Cross and Big Round: $peak kB, goal <= 65536 kB: $([ "$peak" -le 65536 ] && echo pass || echo MISS)"
else
  echo "memory run full screen failed:"; tail -20 "$OUT/memory_full.log"
fi

# idle_runs SCREEN SCALE NAME: IDLE_RUNS idle runs of 10 s of the screen (menu
# or browser) against its floor; the run with the median ratio ("GAME FLOOR
# RATIO") goes to OUT/NAME.
idle_runs() {
  local runs=() i log
  for i in $(seq 1 "$IDLE_RUNS"); do
    log=$OUT/$3_$i.log
    if bash "$REPO/bench/idle_cpu.sh" "$BUILD/hoplar" "$BUILD/game" "$OUT" 10 "$2" "$1" >"$log" 2>&1; then
      runs+=("$(tail -n1 "$log")")
    else
      echo "idle $1 run $i at scale $2 failed:"; tail -20 "$log"
    fi
  done
  if [ ${#runs[@]} -gt 0 ]; then
    echo "$1 at scale $2 (game % floor % ratio): $(printf '%s; ' "${runs[@]}")"
    printf '%s\n' "${runs[@]}" | sort -n -k3 | awk '{v[NR] = $0} END {print v[int((NR + 1) / 2)]}' >"$OUT/$3"
  fi
}

echo "== idle screens against their floor: $IDLE_RUNS runs of 10 s each"
idle_runs menu 1 idle_x1
idle_runs menu 3 idle_x3
idle_runs browser 1 idle_browser
idle_runs fullscreen 3 idle_full

echo "== report"
python3 "$REPO/bench/report.py" "$OUT/bench.json" "$OUT/peak_kb_x1" "$OUT/peak_kb_x3" "$OUT/idle_x1" "$OUT/idle_x3" \
  "$OUT/idle_browser" "$OUT/idle_full" |
  tee "$OUT/report.txt"
report=${PIPESTATUS[0]}
[ "$quality" -eq 0 ] || echo "MISS: the hint's quality ($OUT/hint_quality.txt)"
exit $((report | quality))
