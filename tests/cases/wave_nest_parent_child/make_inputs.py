#!/usr/bin/python3
"""Writes the parent or the child run of a nested wave case into the current folder.

Usage: make_inputs.py parent IPROC | make_inputs.py child IPROC IBND
Both grids lie at azimuth 30 degrees with cells of 20 m. The parent (18 x 12 cells, origin (1000, 2000))
has a bottom that rises shorewards faster in the upper rows: depth 12 m at the offshore column, falling
by 0.5 (j - 1)/11 m a column, so that shoaling and refraction make the heights differ from row to row.
One JONSWAP record (Hs 1 m, peak 0.1 Hz, gamma 3.3) of 17 frequencies 0.075 .. 0.155 Hz on 35 bins of
5 degrees, spread as cos^2s about the grid's x axis with s = 10; no wind. The parent writes "nest.out"
at the 12 cells of its column 16. The child (10 x 12 cells) starts on the centre line of that column:
its row j lies on the parent's nest point (16, j), and its depth is the parent's depth of that row at
column 16 everywhere, so nothing changes along its first columns. The child reads its records from
"nest.dat" (the parent's "nest.out").
"""
import math
import sys

G, HS, FP, GAMMA, S = 9.806, 1.0, 0.1, 3.3, 10
AZIM, DX, NJ, IC = 30.0, 20.0, 12, 16
X0, Y0 = 1000.0, 2000.0
freqs = [0.075 + 0.005 * k for k in range(17)]
ndir, dtheta = 35, math.pi / 36


def depth(i, j):
    return 12.0 - 0.5 * (i - 1) * (j - 1) / (NJ - 1)


def jonswap(f):
    sigma = 0.07 if f <= FP else 0.09
    r = math.exp(-((f - FP) ** 2) / (2 * sigma * sigma * FP * FP))
    return G * G * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (FP / f) ** 4) * GAMMA ** r


def spread(k):
    a = k * dtheta - math.pi / 2  # bin k points at k dtheta - 90 degrees
    return math.cos(a / 2) ** (2 * S)


def widths(f):
    d = [0.5 * (f[k + 1] - f[k - 1]) for k in range(1, len(f) - 1)]
    return [d[0]] + d + [d[-1]]


def write_grid(name, ni, dep):
    with open(name, "w") as f:
        f.write(f"{ni} {NJ} {DX} {DX}\n")
        for j in range(NJ, 0, -1):
            f.write(" ".join(f"{dep(i, j):.3f}" for i in range(1, ni + 1)) + "\n")


role, iproc = sys.argv[1], int(sys.argv[2])
options = f"0 !iprp\n0 !icur\n0 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iproc} !iproc\n"
if role == "parent":
    with open("parent.sim", "w") as f:
        f.write(f"ZEFRIN    {X0} {Y0} {AZIM}\nOPTS  parent.opt\nDEP   parent.dep\nSPEC  parent.spc\n"
                "WAVE  field.wav\nNEST  nest.out\n")
    with open("parent.opt", "w") as f:
        f.write(options + f"{NJ} !inest\n" + "".join(f"{IC} {j}\n" for j in range(1, NJ + 1)))
    write_grid("parent.dep", 18, depth)
    df = widths(freqs)
    raw = [[jonswap(f) * spread(k) for k in range(1, ndir + 1)] for f in freqs]
    c = (HS / 4) ** 2 / (sum(sum(row) * w for row, w in zip(raw, df)) * dtheta)
    with open("parent.spc", "w") as f:
        f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.3f}" for v in freqs) + "\n")
        f.write(f"1 0.0 0.0 {FP} 0.0\n")
        for row in raw:
            f.write(" ".join(f"{c * v:.6e}" for v in row) + "\n")
else:
    ibnd = int(sys.argv[3])
    a = math.radians(AZIM)
    x0, y0 = X0 + (IC - 0.5) * DX * math.cos(a), Y0 + (IC - 0.5) * DX * math.sin(a)
    with open("child.sim", "w") as f:
        f.write(f"ZEFRIN    {x0:.4f} {y0:.4f} {AZIM}\nOPTS  child.opt\nDEP   child.dep\nSPEC  nest.dat\n"
                "WAVE  field.wav\n")
    with open("child.opt", "w") as f:
        f.write(options + f"{ibnd} !ibnd\n")
    write_grid("child.dep", 10, lambda i, j: depth(IC, j))
