#!/usr/bin/env python3
"""Pixel checks on screenshots of the game window (standard library only).

  pixels.py match SHOT PICTURE X Y [MIN]   exit 0 when PICTURE (gif/bmp/png) is shown
                                           with its top-left corner at (X, Y): at least
                                           MIN (default 0.97) of its opaque pixels equal
  pixels.py rgb SHOT X Y                   prints the pixel as RRGGBB
  pixels.py diff SHOT_A SHOT_B X0 Y0 X1 Y1 prints how many pixels differ in the box
  pixels.py count SHOT X0 Y0 X1 Y1 RRGGBB [TOL]  prints how many pixels are within TOL
  pixels.py screen SHOT PIC X Y [PIC X Y ...]     exit 0 when every PIC is shown at its
                                           place; !PIC must not be; PIC|PIC is shown
                                           when either is; PIC@0.9 needs 90 % (0.97)
  pixels.py blocks SHOT S W H              prints how many S x S blocks of the top-left
                                           W x H picture pixels are not one colour

With PIXELS_SCALE=S (> 1) in the environment, a screenshot is read as the
picture of a window that shows it S times enlarged: one pixel of each S x S
block (blocks reads the screenshot as it is). With PIXELS_ORIGIN=X,Y it is
read from (X, Y) on: the picture placed there (a centred window).
"""
import os
import struct
import sys


def load_xwd(path, s=1, ox=0, oy=0):
    """An XWD dump of a 24-bit screen (what `xwd -root` writes under Xvfb) as
    RGBA. Pixels of 3 or 4 bytes; a DirectColor visual's colour map applied.
    With s > 1, only one pixel of each s x s block: the picture behind a
    window that shows it s times enlarged."""
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, width, height = h[0], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line, visual_class, ncolors = h[7], h[11], h[12], h[13], h[19]
    step = bits_per_pixel // 8
    if step not in (3, 4):
        raise SystemExit(f"{path}: {step} bytes per pixel not handled")
    start = header_size + 12 * ncolors
    # The part from the origin on, read as a screen of its own.
    ox, oy = max(0, min(ox, width - 1)), max(0, min(oy, height - 1))
    start += oy * bytes_per_line + ox * step
    width, height = width - ox, height - oy
    pixels = bytearray()
    view = memoryview(data)
    for y in range(0, height - height % s, s):
        base = start + y * bytes_per_line
        if s == 1:
            pixels += view[base:base + step * width]
        elif step == 4:
            pixels += view[base:base + 4 * width].cast("I")[0:s * (width // s):s].tobytes()
        else:
            pixels += b"".join(view[base + step * x:base + step * (x + 1)] for x in range(0, s * (width // s), s))
    width, height = width // s, height // s
    if byte_order == 0:   # least significant byte first: B G R [X]
        r, g, b = pixels[2::step], pixels[1::step], pixels[0::step]
    else:                 # [X] R G B
        o = step - 3
        r, g, b = pixels[o::step], pixels[o + 1::step], pixels[o + 2::step]
    if visual_class == 5 and ncolors >= 256:  # DirectColor: each channel through the map
        cmap = [struct.unpack(">IHHHBB", data[header_size + 12 * i:header_size + 12 * i + 12])
                for i in range(256)]
        r = bytes(r).translate(bytes(c[1] >> 8 for c in cmap))
        g = bytes(g).translate(bytes(c[2] >> 8 for c in cmap))
        b = bytes(b).translate(bytes(c[3] >> 8 for c in cmap))
    rgba = bytearray(4 * width * height)
    rgba[0::4], rgba[1::4], rgba[2::4] = r, g, b
    rgba[3::4] = b"\xff" * (width * height)
    return width, height, bytes(rgba)


def uneven_blocks(img, s, w, h):
    """How many s x s blocks of the first w x h picture pixels hold more than one colour."""
    iw, _, raw = img
    bad = 0
    for by in range(h):
        rows = [memoryview(raw)[4 * iw * (by * s + k):4 * (iw * (by * s + k) + w * s)].cast("I")
                for k in range(s)]
        first = rows[0][0::s].tolist()
        if all(row[k::s].tolist() == first for row in rows for k in range(s)):
            continue
        for bx in range(w):
            if any(row[bx * s + k] != first[bx] for row in rows for k in range(s)):
                bad += 1
    return bad


def load(path):
    """Returns (w, h, rgba bytes): XWD dumps directly, pictures through ImageMagick
    (cached beside the picture's cache key in $PIXELS_CACHE when set)."""
    if path.endswith(".xwd"):
        ox, oy = (int(v) for v in (os.environ.get("PIXELS_ORIGIN", "0,0") or "0,0").split(","))
        return load_xwd(path, int(os.environ.get("PIXELS_SCALE", "1") or 1), ox, oy)
    cache = os.environ.get("PIXELS_CACHE")
    key = None
    if cache:
        os.makedirs(cache, exist_ok=True)
        key = os.path.join(cache, path.replace("/", "_"))
        if os.path.exists(key):
            with open(key, "rb") as f:
                w, h = struct.unpack("<II", f.read(8))
                return w, h, f.read()
    import subprocess  # only here: its import is a third of a quick check's time
    w, h = subprocess.run(["identify", "-format", "%w %h\n", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split("\n")[0].split()
    raw = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    if key:
        with open(key, "wb") as f:
            f.write(struct.pack("<II", int(w), int(h)) + raw)
    return int(w), int(h), raw


def px(img, x, y):
    w, _, raw = img
    i = 4 * (y * w + x)
    return raw[i], raw[i + 1], raw[i + 2], raw[i + 3]


def match(shot, picture, x0, y0, minimum=0.97, quiet=False):
    s = shot if isinstance(shot, tuple) else load(shot)
    p = load(picture)
    sw, sh, sraw = s
    pw, ph, praw = p
    total = same = 0
    for yy in range(ph):
        sy = y0 + yy
        if sy >= sh:
            break
        w = min(pw, sw - x0)
        prow = praw[4 * pw * yy:4 * (pw * yy + w)]
        srow = sraw[4 * (sw * sy + x0):4 * (sw * sy + x0 + w)]
        opaque_row = b"\xff\x00\xff" not in prow and all(a >= 128 for a in prow[3::4])
        if opaque_row and prow[0::4] == srow[0::4] and prow[1::4] == srow[1::4] and prow[2::4] == srow[2::4]:
            total += w
            same += w
            continue
        for xx in range(w):
            r, g, b, a = prow[4 * xx:4 * xx + 4]
            if a < 128 or (r, g, b) == (255, 0, 255):
                continue
            total += 1
            if srow[4 * xx:4 * xx + 3] == bytes((r, g, b)):
                same += 1
    ratio = same / total if total else 0.0
    if not quiet:
        print(f"{same}/{total} = {ratio:.3f}")
    return ratio >= minimum


def screen(shot, args):
    s = load(shot)
    for k in range(0, len(args), 3):
        wanted, want = args[k], True
        if wanted.startswith("!"):
            wanted, want = wanted[1:], False
        x0, y0 = int(args[k + 1]), int(args[k + 2])
        seen = False
        for alt in wanted.split("|"):
            path, _, minimum = alt.partition("@")
            if match(s, path, x0, y0, float(minimum or 0.97), quiet=True):
                seen = True
                break
        if seen != want:
            return False
    return True


def main(argv):
    cmd = argv[1]
    if cmd == "match":
        minimum = float(argv[6]) if len(argv) > 6 else 0.97
        return 0 if match(argv[2], argv[3], int(argv[4]), int(argv[5]), minimum) else 1
    if cmd == "screen":
        return 0 if screen(argv[2], argv[3:]) else 1
    if cmd == "blocks":
        print(uneven_blocks(load_xwd(argv[2]), *map(int, argv[3:6])))
        return 0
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
