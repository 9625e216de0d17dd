#!/usr/bin/env python3
"""Tone lengths in a recording of SDL's disk audio driver (32-bit float, mono, 48000 Hz).

    tone_lengths.py FILE EXPECTED_MS

A tone runs from the first sample above the silence threshold to the last one before at
least 2 ms of silence. Prints: count, worst error, largest and smallest length, and the
onset-to-onset spacing (worst error against twice EXPECTED_MS), all in ms.
"""
import struct
import sys

RATE = 48000
path, expected = sys.argv[1], float(sys.argv[2])
data = open(path, "rb").read()
samples = struct.unpack("<%df" % (len(data) // 4), data[: len(data) // 4 * 4])
quiet_run = RATE * 2 // 1000
tones = []
start = None
last_loud = None
for i, s in enumerate(samples):
    if abs(s) > 0.01:
        if start is None:
            start = i
        last_loud = i
    elif start is not None and i - last_loud > quiet_run:
        tones.append((start, last_loud + 1))
        start = None
if start is not None:
    tones.append((start, last_loud + 1))
if not tones:
    print("no tones found")
    sys.exit(1)
lengths = [(b - a) * 1000.0 / RATE for a, b in tones]
spacing = [(tones[i + 1][0] - tones[i][0]) * 1000.0 / RATE for i in range(len(tones) - 1)]
worst = max(abs(x - expected) for x in lengths)
worst_gap = max((abs(x - 2 * expected) for x in spacing), default=0.0)
within = sum(1 for x in lengths if abs(x - expected) <= 1.0)
print("%d tones, %d within 1 ms of %.0f ms; worst error %.2f ms (lengths %.2f..%.2f ms); "
      "onset spacing worst error %.2f ms" % (len(tones), within, expected, worst, min(lengths),
                                            max(lengths), worst_gap))
