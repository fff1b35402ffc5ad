#!/bin/bash
# Instructions per iteration of each benchmark, counted by callgrind: unlike
# times, these repeat exactly on a shared machine. Each benchmark runs a fixed
# number of iterations once; callgrind zeroes its counters when a benchmark's
# timed loop starts and dumps them when it ends.
# Usage: bash bench/instructions.sh BUILD_DIR [ITERATIONS]   (default 20)
# Writes BUILD_DIR/bench-results/instructions/table.txt and prints it.
set -u
BUILD=$(cd "$1" && pwd)
N=${2:-20}
OUT=$BUILD/bench-results/instructions
rm -rf "$OUT"
mkdir -p "$OUT"
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package: valgrind)"; exit 2; }

count() {  # count NAME ITERATIONS FILTER
  HOPLAR_BENCH_ITERATIONS=$2 valgrind --tool=callgrind --callgrind-out-file="$OUT/$1.cg" \
    --zero-before='*StartKeepRunning*' --dump-before='*FinishKeepRunning*' \
    "$BUILD/bench/hoplar_bench" --benchmark_filter="$3" \
    --benchmark_out="$OUT/$1.json" --benchmark_out_format=json >"$OUT/$1.txt" 2>"$OUT/$1.valgrind.log" ||
    { echo "callgrind run $1 failed: see $OUT/$1.valgrind.log"; exit 2; }
}
count frames "$N" '^(floor|frame|window|text|scores)/'
count load 2 '^load/resource_set'

python3 - "$OUT" <<'PY' | tee "$OUT/table.txt"
import glob, json, re, sys
out = sys.argv[1]
rows = []
for part in ("frames", "load"):
    with open(f"{out}/{part}.json") as f:
        runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    # One dump per benchmark, in the order they ran (the file without a
    # number is the rest of the program at exit).
    dumps = sorted(glob.glob(f"{out}/{part}.cg.*"), key=lambda p: int(p.rsplit(".", 1)[1]))
    if len(dumps) != len(runs):
        sys.exit(f"{part}: {len(dumps)} dumps for {len(runs)} benchmarks")
    for run, dump in zip(runs, dumps):
        with open(dump) as f:
            total = int(re.search(r"^totals: (\d+)", f.read(), re.M).group(1))
        name = re.sub(r"/(iterations:\d+|real_time)", "", run["name"])
        rows.append((name, total / run["iterations"]))
floor = dict(rows)["floor/draw_sprite_800x600"]
# Every frame of a screen costs at most this many floors.
FRAME_GOAL = 1.5
print("Instructions per iteration (callgrind), and as a ratio to the floor's:\n")
print(f"| {'benchmark':<30} | {'instructions':>14} | {'x floor':>8} | {'goal':>8} |")
print(f"|{'-' * 32}|{'-' * 16}|{'-' * 10}|{'-' * 10}|")
missed = []
for name, ir in rows:
    goal = ""
    if name.startswith("frame/"):
        ok = ir / floor <= FRAME_GOAL
        goal = "pass" if ok else "MISS"
        if not ok:
            missed.append(name)
    print(f"| {name:<30} | {ir:>14,.0f} | {ir / floor:>7.2f}x | {goal:>8} |")
print(f"\nEvery frame at most {FRAME_GOAL}x the floor: " + ("pass" if not missed else "MISS: " + ", ".join(missed)))
PY
