#!/usr/bin/python3
"""Writes the set-up case into the current folder.

Usage: make_inputs.py IPROC
A 14 x 5 grid of 10 m cells: a 1:25 beach from 3.0 m to 0.2 m (columns 1 to 8), run-up cells in column 9
(tops 0.2, 0.2, 0.2 and 0.5 m for rows 1 to 4; row 5 is plain land 1 m high there), a flat dry backshore
at -0.2 m (columns 10 to 12) and land at -1 m (columns 13, 14). Water level 0.2 m, so the backshore lies exactly at the water
line. Hs 1 m at 0.10 Hz travelling along the columns; three frequencies, 35 bins of 5 degrees, all energy
in one bin. Set-up on (irs 2), breaking flags (ibre 1), no friction, no diffraction spreading.
"""
import math
import sys

iproc = int(sys.argv[1])
dx, rows = 10.0, 5
depths = [3.0 - 0.4 * i for i in range(8)] + [0.0] + [-0.2] * 3 + [-1.0] * 2
tops = [0.2, 0.2, 0.2, 0.5]
ni = len(depths)
with open("beach.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nWAVE  field.wav\n"
            "RADS  rads.dat\nBREAK brk.dat\nSTRUC beach.str\n")
with open("beach.opt", "w") as f:
    f.write(f"1 !iprp\n1 !ibre\n2 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iproc} !iproc\n0 !irunup\n")
with open("beach.dep", "w") as f:
    f.write(f"{ni} {rows} {dx} {dx}\n")
    for j in range(rows, 0, -1):
        f.write(" ".join(f"{-1.0 if (j == 5 and i == 9) else d:.1f}" for i, d in enumerate(depths, start=1)) + "\n")
with open("beach.str", "w") as f:
    f.write(f"{len(tops)}\n" + "".join(f"9 {j} 2 {t}\n" for j, t in enumerate(tops, start=1)))
freqs = [0.09, 0.10, 0.11]
ndir, dtheta, dfreq = 35, math.pi / 36, 0.01
bin_k = round((math.pi / 2) / dtheta)
density = (1.0 / 4) ** 2 / (dfreq * dtheta)
with open("beach.spc", "w") as f:
    f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.2f}" for v in freqs) + "\n")
    f.write("1 0.0 0.0 0.1 0.2\n")
    for v in freqs:
        f.write(" ".join(f"{density:.6e}" if (v == 0.10 and k == bin_k) else "0" for k in range(1, ndir + 1)) + "\n")
