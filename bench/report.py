#!/usr/bin/env python3
"""Prints the benchmark medians as ratios to the floor, with each goal.

Usage: report.py BENCH_JSON [PEAK_KB_FILE] [IDLE_PERCENT_FILE] [IDLE_BROWSER_PERCENT_FILE]
Exit status 1 when a goal is missed or a measurement is missing.
"""
import json
import sys

FLOOR = "floor/draw_sprite_800x600"
BROWSER = "frame/browser_20_rows"
LOAD = "load/resource_set"
SCREEN_GOAL, BROWSER_GOAL = 5.0, 10.0
LOAD_GOAL_MS = 150.0
PEAK_GOAL_KB = 64 * 1024
IDLE_GOAL_PERCENT = 6.0

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if "error_occurred" in b and b["error_occurred"]:
            out[b["run_name"].replace("/real_time", "")] = {"error": b.get("error_message", "error")}
            continue
        name = b["run_name"].replace("/real_time", "")
        if b.get("run_type") == "iteration" and name in out:
            continue  # a single run without aggregates: keep the first
        scale = UNIT_NS[b.get("time_unit", "ns")]
        out[name] = {"cpu": b["cpu_time"] * scale, "real": b["real_time"] * scale,
                     "real_timed": b["name"].endswith("/real_time") or "/real_time_" in b["name"]}
    return data.get("context", {}), out


def read_number(path):
    try:
        with open(path) as f:
            return float(f.read().split()[0])
    except (OSError, IndexError, ValueError):
        return None


def fmt_ns(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} us"
    return f"{ns:.0f} ns"


def main(argv):
    context, m = medians(argv[1])
    peak_kb = read_number(argv[2]) if len(argv) > 2 else None
    idle = read_number(argv[3]) if len(argv) > 3 else None
    idle_browser = read_number(argv[4]) if len(argv) > 4 else None
    missed = []

    print(f"Machine: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"load average at start {', '.join(f'{x:.1f}' for x in context.get('load_avg', []))}")
    floor = m.get(FLOOR)
    if not floor or "error" in floor:
        print(f"MISS: no floor measurement ({FLOOR})")
        return 1
    print(f"Floor (one 800x600 draw_sprite, memory to memory, 32 bits): "
          f"{fmt_ns(floor['cpu'])} CPU, {fmt_ns(floor['real'])} wall (medians)\n")
    print("Ratios are CPU-time medians over the floor's CPU-time median; wall-clock medians for reference.\n")
    print(f"| {'benchmark':<30} | {'CPU median':>11} | {'wall median':>11} | {'x floor':>8} | {'goal':>8} | result |")
    print(f"|{'-' * 32}|{'-' * 13}|{'-' * 13}|{'-' * 10}|{'-' * 10}|--------|")
    for name in sorted(m, key=lambda n: (not n.startswith("floor"), not n.startswith("frame"), n)):
        r = m[name]
        if "error" in r:
            print(f"| {name:<30} | {'error: ' + r['error']:<50} | MISS |")
            missed.append(name)
            continue
        ratio = r["cpu"] / floor["cpu"]
        goal, result = "", ""
        if name.startswith("frame/"):
            limit = BROWSER_GOAL if name == BROWSER else SCREEN_GOAL
            goal = f"<= {limit:g}x"
            result = "pass" if ratio <= limit else "MISS"
            if result == "MISS":
                missed.append(name)
        elif name == LOAD:
            goal = f"<= {LOAD_GOAL_MS:g} ms"
            result = "pass" if r["real"] / 1e6 <= LOAD_GOAL_MS else "MISS"
            if result == "MISS":
                missed.append(name)
        print(f"| {name:<30} | {fmt_ns(r['cpu']):>11} | {fmt_ns(r['real']):>11} | {ratio:>7.2f}x | {goal:>8} | {result:<6} |")

    print()
    load = m.get(LOAD)
    if load and "error" not in load:
        print(f"Whole resource set loaded: {load['real'] / 1e6:.1f} ms wall ({load['cpu'] / 1e6:.1f} ms CPU), "
              f"goal <= {LOAD_GOAL_MS:g} ms wall: {'pass' if load['real'] / 1e6 <= LOAD_GOAL_MS else 'MISS'}")
    else:
        print("Whole resource set: not measured: MISS")
        missed.append(LOAD)
    for label, value, goal, text in (
            ("peak memory", peak_kb, PEAK_GOAL_KB,
             lambda v: f"Peak resident memory of the game: {v / 1024:.1f} MB, goal <= 64 MB"),
            ("idle CPU", idle, IDLE_GOAL_PERCENT,
             lambda v: f"Idle main menu: {v:.2f} % of one core, goal <= {IDLE_GOAL_PERCENT:g} %"),
            ("idle CPU (browser)", idle_browser, IDLE_GOAL_PERCENT,
             lambda v: f"Idle high-score browser (20 rows): {v:.2f} % of one core, "
                       f"goal <= {IDLE_GOAL_PERCENT:g} %")):
        if value is None:
            print(f"{label}: not measured: MISS")
            missed.append(label)
            continue
        ok = value <= goal
        print(f"{text(value)}: {'pass' if ok else 'MISS'}")
        if not ok:
            missed.append(label)

    print("\nAll goals met." if not missed else f"\nMissed: {', '.join(missed)}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
