#!/usr/bin/python3
"""Writes a flat-bottom wave case on a current into the current folder.

Usage: make_inputs.py U IPROC
Flat 10 m bottom, 120 columns of 10 m, 12 rows; Hs 0.2 m at 0.125 Hz (T 8 s) travelling along +x.
The current file holds one field whose U (along x) is 0 over the first 10 columns, ramps linearly to
U over the next 40 and stays at U beyond; V is 0. Three frequencies, 35 direction bins of 5 degrees,
all energy in the middle bin; no diffraction spreading, friction or breaking in reach.
"""
import math
import sys

u, iproc = float(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, depth = 120, 12, 10.0, 10.0


def current(i):
    return u * min(max((i - 10) / 40.0, 0.0), 1.0)


with open("cur.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  cur.opt\nDEP   cur.dep\nSPEC  cur.spc\nWAVE  field.wav\n"
            "CURR  cur.cur\n")
with open("cur.opt", "w") as f:
    f.write(f"1 !iprp\n1 !icur\n0 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iproc} !iproc\n")
with open("cur.dep", "w") as f:
    f.write(f"{ni} {nj} {dx} {dx}\n")
    for _ in range(nj):
        f.write(" ".join(f"{depth:.2f}" for _ in range(ni)) + "\n")
with open("cur.cur", "w") as f:
    f.write(f"{ni} {nj}\n1\n")
    for _ in range(nj):
        f.write(" ".join(f"{current(i):.5f} 0" for i in range(1, ni + 1)) + "\n")

freqs = [0.115, 0.125, 0.135]
ndir, dtheta, dfreq, hs = 35, math.pi / 36, 0.01, 0.2
bin_k = round((math.pi / 2) / dtheta)  # direction 0: theta(k) = k dtheta - pi/2
density = (hs / 4) ** 2 / (dfreq * dtheta)
with open("cur.spc", "w") as f:
    f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.3f}" for v in freqs) + "\n")
    f.write("1 0.0 0.0 0.125 0.0\n")
    for v in freqs:
        f.write(" ".join(f"{density:.6e}" if (v == 0.125 and k == bin_k) else "0" for k in range(1, ndir + 1))
                + "\n")
