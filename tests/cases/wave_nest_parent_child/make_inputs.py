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
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import jonswap, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

HS, FP = 1.0, 0.1
AZIM, DX, NJ, IC = 30.0, 20.0, 12, 16
X0, Y0 = 1000.0, 2000.0
freqs = [0.075 + 0.005 * k for k in range(17)]


def depth(i, j):
    return 12.0 - 0.5 * (i - 1) * (j - 1) / (NJ - 1)


role, iproc = sys.argv[1], int(sys.argv[2])
options = dict(iprp=0, icur=0, irs=0, iwet=0, ibf=0, akap=0, isolv=0, iproc=iproc)
if role == "parent":
    write_sim("parent", ["NEST  nest.out"], origin=f"{X0} {Y0} {AZIM}")
    write_options("parent.opt", **options, inest=(NJ, [f"{IC} {j}" for j in range(1, NJ + 1)]))
    write_depth("parent.dep", 18, NJ, DX, depth, ".3f")
    write_spectrum("parent.spc", freqs, jonswap(freqs, HS, FP, gamma=3.3, s=10), FP)
else:
    ibnd = int(sys.argv[3])
    a = math.radians(AZIM)
    x0, y0 = X0 + (IC - 0.5) * DX * math.cos(a), Y0 + (IC - 0.5) * DX * math.sin(a)
    write_sim("child", origin=f"{x0:.4f} {y0:.4f} {AZIM}", spec="nest.dat")
    write_options("child.opt", **options, ibnd=ibnd)
    write_depth("child.dep", 10, NJ, DX, lambda i, j: depth(IC, j), ".3f")
