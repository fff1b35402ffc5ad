#!/usr/bin/env python3
"""Prints the benchmark medians as ratios to the floor, with each goal.

Usage: report.py BENCH_JSON [PEAK_KB_X1] [PEAK_KB_X3] [IDLE_X1] [IDLE_X3] [IDLE_BROWSER]
(peak memory in kB at window scales 1 and 3; the idle runs' "GAME FLOOR
RATIO" lines: the main menu at scales 1 and 3, the high-score browser at 1)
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
# Frames in a larger window: only the cursor moved at scale 3 and full
# screen (the picture filling 3840x2160 and 1920x1080 smoothly), every pixel
# changed at scale 2 and filling 1920x1080 (1440x1080).
WINDOW_GOALS = {"window/menu_cursor_moved/3": 2.0, "window/full_screen_menu_cursor_moved": 2.0,
                "window/filled_1440x1080_menu_cursor_moved": 2.0,
                "window/all_changed/2": 6.0, "window/filled_1440x1080_all_changed": 6.0}
# The idle menu's CPU over its floor's, by window scale.
IDLE_GOALS = {1: 1.3, 3: 1.3}
# The idle menu full screen (the picture filling a 3840x2160 display) over a
# bare window of the screen's size, in one run.
IDLE_FULL_SCREEN_GOAL = 1.3
# The idle high-score browser (20 rows), in percent of one core.
IDLE_BROWSER_GOAL_PERCENT = 6.0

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


def read_numbers(path):
    try:
        with open(path) as f:
            return [float(v) for v in f.read().split()]
    except (OSError, ValueError):
        return None


def read_number(path):
    values = read_numbers(path)
    return values[0] if values else None


def fmt_ns(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} us"
    return f"{ns:.0f} ns"


def main(argv):
    context, m = medians(argv[1])
    peaks = {s: read_number(argv[1 + i]) if len(argv) > 1 + i else None for i, s in ((1, 1), (2, 3))}
    idles = {s: read_numbers(argv[4 + i]) if len(argv) > 4 + i else None for i, s in ((0, 1), (1, 3))}
    idle_browser = read_numbers(argv[6]) if len(argv) > 6 else None
    idle_full = read_numbers(argv[7]) if len(argv) > 7 else None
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
    print(f"| {'benchmark':<34} | {'CPU median':>11} | {'wall median':>11} | {'x floor':>8} | {'goal':>8} | result |")
    print(f"|{'-' * 36}|{'-' * 13}|{'-' * 13}|{'-' * 10}|{'-' * 10}|--------|")
    for name in sorted(m, key=lambda n: (not n.startswith("floor"), not n.startswith("frame"),
                                         not n.startswith("window"), n)):
        r = m[name]
        if "error" in r:
            print(f"| {name:<34} | {'error: ' + r['error']:<50} | MISS |")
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
        elif name in WINDOW_GOALS:
            goal = f"<= {WINDOW_GOALS[name]:g}x"
            result = "pass" if ratio <= WINDOW_GOALS[name] else "MISS"
            if result == "MISS":
                missed.append(name)
        elif name == LOAD:
            goal = f"<= {LOAD_GOAL_MS:g} ms"
            result = "pass" if r["real"] / 1e6 <= LOAD_GOAL_MS else "MISS"
            if result == "MISS":
                missed.append(name)
        print(f"| {name:<34} | {fmt_ns(r['cpu']):>11} | {fmt_ns(r['real']):>11} | {ratio:>7.2f}x | {goal:>8} | {result:<6} |")

    print()
    load = m.get(LOAD)
    if load and "error" not in load:
        print(f"Whole resource set loaded: {load['real'] / 1e6:.1f} ms wall ({load['cpu'] / 1e6:.1f} ms CPU), "
              f"goal <= {LOAD_GOAL_MS:g} ms wall: {'pass' if load['real'] / 1e6 <= LOAD_GOAL_MS else 'MISS'}")
    else:
        print("Whole resource set: not measured: MISS")
        missed.append(LOAD)
    for s, kb in peaks.items():
        if kb is None:
            print(f"peak memory at scale {s}: not measured: MISS")
            missed.append(f"peak memory x{s}")
            continue
        ok = kb <= PEAK_GOAL_KB
        print(f"Peak resident memory of the game, window scale {s}: {kb / 1024:.1f} MB, goal <= 64 MB: "
              f"{'pass' if ok else 'MISS'}")
        if not ok:
            missed.append(f"peak memory x{s}")
    for s, run in idles.items():
        if not run or len(run) < 3:
            print(f"idle CPU at scale {s}: not measured: MISS")
            missed.append(f"idle CPU x{s}")
            continue
        game, floor_cpu, ratio = run[:3]
        ok = ratio <= IDLE_GOALS[s]
        print(f"Idle main menu, window scale {s}: {game:.2f} % of one core, its floor {floor_cpu:.2f} %: "
              f"{ratio:.2f}x, goal <= {IDLE_GOALS[s]:g}x: {'pass' if ok else 'MISS'}")
        if not ok:
            missed.append(f"idle CPU x{s}")

    if not idle_full or len(idle_full) < 3:
        print("idle CPU full screen: not measured: MISS")
        missed.append("idle CPU full screen")
    else:
        game, floor_cpu, ratio = idle_full[:3]
        ok = ratio <= IDLE_FULL_SCREEN_GOAL
        print(f"Idle main menu full screen on 3840x2160 (filled, 2880x2160): {game:.2f} % of one core, its floor "
              f"(a bare window of the screen's size) {floor_cpu:.2f} %: {ratio:.2f}x, "
              f"goal <= {IDLE_FULL_SCREEN_GOAL:g}x: {'pass' if ok else 'MISS'}")
        if not ok:
            missed.append("idle CPU full screen")

    if not idle_browser or len(idle_browser) < 3:
        print("idle CPU of the browser: not measured: MISS")
        missed.append("idle CPU browser")
    else:
        game, floor_cpu, ratio = idle_browser[:3]
        ok = game <= IDLE_BROWSER_GOAL_PERCENT and ratio <= IDLE_GOALS[1]
        print(f"Idle high-score browser (20 rows), window scale 1: {game:.2f} % of one core "
              f"({ratio:.2f}x its floor {floor_cpu:.2f} %), goal <= {IDLE_BROWSER_GOAL_PERCENT:g} % "
              f"and <= {IDLE_GOALS[1]:g}x: "
              f"{'pass' if ok else 'MISS'}")
        if not ok:
            missed.append("idle CPU browser")

    print("\nAll goals met." if not missed else f"\nMissed: {', '.join(missed)}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
