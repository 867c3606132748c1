#!/usr/bin/python3
"""Writes a flat-bottom wave case on a current into the current folder.

Usage: make_inputs.py U IPROC
Flat 10 m bottom, 120 columns of 10 m, 12 rows; Hs 0.2 m at 0.125 Hz (T 8 s) travelling along +x.
The current file holds one field whose U (along x) is 0 over the first 10 columns, ramps linearly to
U over the next 40 and stays at U beyond; V is 0. Three frequencies, 35 direction bins of 5 degrees,
all energy in the middle bin; no diffraction spreading, friction or breaking in reach.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

u, iproc = float(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, depth = 120, 12, 10.0, 10.0


def current(i):
    return u * min(max((i - 10) / 40.0, 0.0), 1.0)


write_sim("cur", ["CURR  cur.cur"])
write_options("cur.opt", iprp=1, icur=1, irs=0, iwet=0, ibf=0, akap=0, isolv=0, iproc=iproc)
write_depth("cur.dep", ni, nj, dx, lambda i, j: depth, ".2f")
with open("cur.cur", "w") as f:
    f.write(f"{ni} {nj}\n1\n")
    for _ in range(nj):
        f.write(" ".join(f"{current(i):.5f} 0" for i in range(1, ni + 1)) + "\n")
freqs = [0.115, 0.125, 0.135]
write_spectrum("cur.spc", freqs, one_bin(freqs, 0.125, 0.2), 0.125)
