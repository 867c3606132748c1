#!/usr/bin/python3
"""Writes a wave case whose offshore column holds one observation cell and one nest output point.

Usage: make_inputs.py IPRP IPROC
Flat 20 m bottom, 12 columns and 7 rows of 25 m; one JONSWAP record (Hs 2 m, peak 0.1 Hz, gamma 3.3) of
17 frequencies 0.075 .. 0.155 Hz (fewer than 18: the run never merges them; every one above 5 % of
the peak: the run keeps them all) on 35 direction bins of 5
degrees, spread as cos^2s about 10 degrees with s = 10. No wind. IPRP -1 asks for the fast mode
(35 bins merged into 5). The selected cell and the nest point are cell (1, 4) of the offshore column.
"""
import math
import sys

iprp, iproc = int(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, depth = 12, 7, 25.0, 20.0
G, HS, FP, GAMMA, S, DIR = 9.806, 2.0, 0.1, 3.3, 10, 10.0
freqs = [0.075 + 0.005 * k for k in range(17)]
ndir, dtheta = 35, math.pi / 36


def jonswap(f):
    sigma = 0.07 if f <= FP else 0.09
    r = math.exp(-((f - FP) ** 2) / (2 * sigma * sigma * FP * FP))
    return G * G * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (FP / f) ** 4) * GAMMA ** r


def spread(k):
    # Bin k points at k dtheta - 90 degrees.
    a = k * dtheta - math.pi / 2 - math.radians(DIR)
    return math.cos(a / 2) ** (2 * S) if abs(a) < math.pi else 0.0


def widths(f):
    n = len(f)
    d = [0.5 * (f[k + 1] - f[k - 1]) for k in range(1, n - 1)]
    return [d[0]] + d + [d[-1]]


# Scaled so that the record's m0 is (Hs/4)^2 on the model's bins.
df = widths(freqs)
raw = [[jonswap(f) * spread(k) for k in range(1, ndir + 1)] for f in freqs]
m0 = sum(sum(row) * w for row, w in zip(raw, df)) * dtheta
c = (HS / 4) ** 2 / m0

with open("rt.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  rt.opt\nDEP   rt.dep\nSPEC  rt.spc\nWAVE  field.wav\n"
            "OBSE  obs.spc\nSELHT  selhts.out\nNEST  nest.out\n")
with open("rt.opt", "w") as f:
    f.write(f"{iprp} !iprp\n0 !icur\n0 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iproc} !iproc\n"
            "1 !kout\n1 4\n1 !inest\n1 4\n")
with open("rt.dep", "w") as f:
    f.write(f"{ni} {nj} {dx} {dx}\n")
    for _ in range(nj):
        f.write(" ".join(f"{depth:.2f}" for _ in range(ni)) + "\n")
with open("rt.spc", "w") as f:
    f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.3f}" for v in freqs) + "\n")
    f.write(f"1 0.0 0.0 {FP} 0.0\n")
    for row in raw:
        f.write(" ".join(f"{c * v:.6e}" for v in row) + "\n")
