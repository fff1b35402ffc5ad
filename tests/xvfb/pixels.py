#!/usr/bin/env python3
"""Pixel checks on screenshots of the game window (standard library only).

  pixels.py match SHOT PICTURE X Y [MIN]   exit 0 when PICTURE (gif/bmp/png) is shown
                                           with its top-left corner at (X, Y): at least
                                           MIN (default 0.97) of its opaque pixels equal
  pixels.py rgb SHOT X Y                   prints the pixel as RRGGBB
  pixels.py diff SHOT_A SHOT_B X0 Y0 X1 Y1 prints how many pixels differ in the box
  pixels.py count SHOT X0 Y0 X1 Y1 RRGGBB [TOL]  prints how many pixels are within TOL
"""
import subprocess
import sys


def load(path):
    """Returns (w, h, rgba bytes) through ImageMagick."""
    w, h = subprocess.run(["identify", "-format", "%w %h\n", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split("\n")[0].split()
    raw = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    return int(w), int(h), raw


def px(img, x, y):
    w, _, raw = img
    i = 4 * (y * w + x)
    return raw[i], raw[i + 1], raw[i + 2], raw[i + 3]


def match(shot, picture, x0, y0, minimum=0.97):
    s = load(shot)
    p = load(picture)
    total = same = 0
    for yy in range(p[1]):
        for xx in range(p[0]):
            r, g, b, a = px(p, xx, yy)
            if a < 128 or (r, g, b) == (255, 0, 255):
                continue
            sx, sy = x0 + xx, y0 + yy
            if sx >= s[0] or sy >= s[1]:
                continue
            total += 1
            if px(s, sx, sy)[:3] == (r, g, b):
                same += 1
    ratio = same / total if total else 0.0
    print(f"{same}/{total} = {ratio:.3f}")
    return ratio >= minimum


def main(argv):
    cmd = argv[1]
    if cmd == "match":
        minimum = float(argv[6]) if len(argv) > 6 else 0.97
        return 0 if match(argv[2], argv[3], int(argv[4]), int(argv[5]), minimum) else 1
    if cmd == "rgb":
        r, g, b, _ = px(load(argv[2]), int(argv[3]), int(argv[4]))
        print(f"{r:02x}{g:02x}{b:02x}")
        return 0
    if cmd == "diff":
        a, b = load(argv[2]), load(argv[3])
        x0, y0, x1, y1 = map(int, argv[4:8])
        n = sum(1 for yy in range(y0, y1 + 1) for xx in range(x0, x1 + 1)
                if px(a, xx, yy)[:3] != px(b, xx, yy)[:3])
        print(n)
        return 0
    if cmd == "count":
        img = load(argv[2])
        x0, y0, x1, y1 = map(int, argv[3:7])
        want = int(argv[7], 16)
        tol = int(argv[8]) if len(argv) > 8 else 0
        wr, wg, wb = want >> 16, (want >> 8) & 255, want & 255
        n = 0
        for yy in range(y0, y1 + 1):
            for xx in range(x0, x1 + 1):
                r, g, b, _ = px(img, xx, yy)
                if abs(r - wr) <= tol and abs(g - wg) <= tol and abs(b - wb) <= tol:
                    n += 1
        print(n)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
