#!/usr/bin/env python3
"""What the game sent to the sound card, from an ALSA file capture (standard library only).

The capture is what Allegro's ALSA driver writes: 44100 frames a second, two
channels interleaved, unsigned 16-bit little-endian samples (silence is 0x8000).
Positions are byte offsets into the capture file.

  sound.py onset RAW [THRESHOLD]     first byte offset whose frame is louder than THRESHOLD
                                     (default 256); -1 when the capture is silent
  sound.py level RAW FROM TO         "rms peak" over both channels of [FROM, TO)
  sound.py pitch RAW FROM TO         dominant frequency in Hz of the left channel in [FROM, TO)
  sound.py wavpitch WAV              dominant frequency in Hz of a 16-bit PCM WAV file
"""
import cmath
import math
import struct
import sys
import wave

RATE = 44100
FRAME_BYTES = 4
# Dominant frequency: averaged power spectrum (Hann windows, half overlap)
# with bins of about 2.7 Hz, searched between these bounds.
LOW_HZ, HIGH_HZ = 100.0, 2500.0
MAX_WINDOWS = 24


def capture(path, start, end):
    """Signed left and right channels of the frames in [start, end)."""
    with open(path, "rb") as f:
        f.seek(start - start % FRAME_BYTES)
        data = f.read(max(0, end - start))
    data = data[: len(data) - len(data) % FRAME_BYTES]
    raw = struct.unpack("<%dH" % (len(data) // 2), data)
    return [v - 32768 for v in raw[0::2]], [v - 32768 for v in raw[1::2]]


def fft(values):
    """In-place iterative radix-2 FFT of a list of complex numbers."""
    a = list(values)
    n = len(a)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    length = 2
    while length <= n:
        half = length // 2
        twiddles = [cmath.exp(-2j * math.pi * k / length) for k in range(half)]
        for start in range(0, n, length):
            for k in range(half):
                u = a[start + k]
                v = a[start + k + half] * twiddles[k]
                a[start + k] = u + v
                a[start + k + half] = u - v
        length <<= 1
    return a


def dominant_frequency(samples, rate):
    win = 1
    while rate / win > 2.7:
        win <<= 1
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / win) for i in range(win)]
    power = [0.0] * (win // 2)
    used = 0
    for start in range(0, len(samples) - win + 1, win // 2):
        seg = samples[start : start + win]
        if max(abs(v) for v in seg) < 64:
            continue  # a silent stretch says nothing about the pitch
        spectrum = fft([complex(seg[i] * hann[i]) for i in range(win)])
        for i in range(win // 2):
            power[i] += abs(spectrum[i]) ** 2
        used += 1
        if used == MAX_WINDOWS:
            break
    if used == 0:
        sys.exit("no sound to measure")
    step = rate / win
    lo, hi = int(LOW_HZ / step), int(HIGH_HZ / step)
    k = max(range(lo, hi), key=lambda i: power[i])
    a, b, c = power[k - 1], power[k], power[k + 1]
    curve = a - 2 * b + c
    shift = 0.5 * (a - c) / curve if curve else 0.0
    return (k + shift) * step


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    cmd, path = argv[1], argv[2]
    if cmd == "onset":
        threshold = int(argv[3]) if len(argv) > 3 else 256
        chunk = 1 << 20
        start = 0
        while True:
            left, right = capture(path, start, start + chunk)
            if not left:
                break
            for i, (l, r) in enumerate(zip(left, right)):
                if abs(l) > threshold or abs(r) > threshold:
                    print(start + i * FRAME_BYTES)
                    return
            start += chunk
        print(-1)
    elif cmd == "level":
        left, right = capture(path, int(argv[3]), int(argv[4]))
        both = left + right
        if not both:
            sys.exit("empty stretch")
        rms = math.sqrt(sum(v * v for v in both) / len(both))
        print("%.1f %d" % (rms, max(abs(v) for v in both)))
    elif cmd == "pitch":
        left, _ = capture(path, int(argv[3]), int(argv[4]))
        print("%.2f" % dominant_frequency(left, RATE))
    elif cmd == "wavpitch":
        with wave.open(path) as w:
            if w.getsampwidth() != 2:
                sys.exit("not 16-bit PCM")
            data = w.readframes(w.getnframes())
            channels, rate = w.getnchannels(), w.getframerate()
        samples = struct.unpack("<%dh" % (len(data) // 2), data)[0::channels]
        print("%.2f" % dominant_frequency(list(samples), rate))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
