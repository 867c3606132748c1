#!/usr/bin/python3
"""Writes a flat-bottom wave case with a reflecting wall into the current folder.

Usage: make_inputs.py IARKR IPROC
Flat 10 m bottom, 60 columns of 10 m and 12 rows; columns 51 to 60 are land, so column 50 is a wall
reflecting backwards with the coefficient 0.3 (IARKR 1) or not at all (IARKR 0). Hs 0.5 m at 0.125 Hz
(T 8 s) travelling along +x: three frequencies, 35 direction bins of 5 degrees, all energy in the middle
bin; no diffraction spreading, friction or wind.
"""
import math
import sys

iarkr, iproc = int(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, depth, wall = 60, 120, 10.0, 10.0, 50

with open("refl.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  refl.opt\nDEP   refl.dep\nSPEC  refl.spc\nWAVE  field.wav\n")
with open("refl.opt", "w") as f:
    f.write(f"1 !iprp\n0 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iarkr} !iarkr\n0.3 !arkr\n{iproc} !iproc\n")
with open("refl.dep", "w") as f:
    f.write(f"{ni} {nj} {dx} {dx}\n")
    for _ in range(nj):
        f.write(" ".join(f"{depth:.2f}" if i <= wall else "-1.00" for i in range(1, ni + 1)) + "\n")

freqs = [0.115, 0.125, 0.135]
ndir, dtheta, dfreq, hs = 35, math.pi / 36, 0.01, 0.5
bin_k = round((math.pi / 2) / dtheta)  # direction 0: theta(k) = k dtheta - pi/2
density = (hs / 4) ** 2 / (dfreq * dtheta)
with open("refl.spc", "w") as f:
    f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.3f}" for v in freqs) + "\n")
    f.write("1 0.0 0.0 0.125 0.0\n")
    for v in freqs:
        f.write(" ".join(f"{density:.6e}" if (v == 0.125 and k == bin_k) else "0" for k in range(1, ndir + 1))
                + "\n")
