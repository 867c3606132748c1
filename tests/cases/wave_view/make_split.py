#!/usr/bin/env python3
"""Inputs of the sea-and-swell check of the two-sided view mode: an 8 x 5 grid whose depth falls along x and
changes across y (no symmetry to hide a wrong cell pairing); a first spectrum of swell alone (0.07 Hz,
coming in 25 degrees off the normal) and a second of sea (0.15 Hz) with some swell, turned the other way.
Argument: the folder to write into."""
import math
import os
import sys

out = sys.argv[1]
ni, nj, dx = 8, 5, 10.0
freqs = [0.06, 0.07, 0.08, 0.10, 0.15, 0.20]
ndir = 35
dtheta = math.pi / 36


def write(name, text):
    with open(os.path.join(out, name), "w") as f:
        f.write(text)


def record(stamp, fp, parts):  # parts: (frequency, Hs, mean direction in degrees)
    lines = [f"{stamp} 0.0 0.0 {fp} 0.0"]
    for f in freqs:
        row = [0.0] * ndir
        for fq, hs, mean in parts:
            if abs(f - fq) > 1e-6:
                continue
            spread = [max(math.cos(k * dtheta - math.pi / 2 - math.radians(mean)), 0.0) ** 2 for k in range(1, ndir + 1)]
            total = sum(spread) * dtheta * 0.01
            row = [r + hs * hs / 16 * s / total for r, s in zip(row, spread)]
        lines.append(" ".join(f"{v:.6e}" for v in row))
    return lines


head = [f"{len(freqs)} {ndir}", " ".join(f"{f:.3f}" for f in freqs)]
calm = ["1 0.0 0.0 0.07 0.0"] + [" ".join(["0.0"] * ndir) for _ in freqs]
write("swell.spc", "\n".join(head + record(1, 0.07, [(0.07, 0.4, 25.0)])) + "\n")
write("calm.spc", "\n".join(head + calm) + "\n")
write("wave.spc", "\n".join(head + record(1, 0.15, [(0.15, 0.5, -20.0), (0.07, 0.2, 10.0)])) + "\n")
rows = []
for j in range(nj, 0, -1):
    rows.append(" ".join(f"{6.0 - 0.4 * (i - 1) + 0.6 * (j - 1) * (i % 3):.3f}" for i in range(1, ni + 1)))
write("split.dep", f"{ni} {nj} {dx} {dx}\n" + "\n".join(rows) + "\n")
write("split.opt", "0 !iprp\n0 !ibre\n0 !irs\n-1 !iwet\n1 !iproc\n")
