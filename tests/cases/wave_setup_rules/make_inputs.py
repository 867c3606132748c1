#!/usr/bin/python3
"""Writes the set-up case into the current folder.

Usage: make_inputs.py IPROC
A 14 x 5 grid of 10 m cells: a 1:25 beach from 3.0 m to 0.2 m (columns 1 to 8), run-up cells in column 9
(tops 0.2, 0.2, 0.2 and 0.5 m for rows 1 to 4; row 5 is plain land 1 m high there), a flat dry backshore
at -0.2 m (columns 10 to 12) and land at -1 m (columns 13, 14). Water level 0.2 m, so the backshore lies exactly at the water
line. Hs 1 m at 0.10 Hz travelling along the columns; three frequencies, 35 bins of 5 degrees, all energy
in one bin. Set-up on (irs 2), breaking flags (ibre 1), no friction, no diffraction spreading.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

iproc = int(sys.argv[1])
dx, rows = 10.0, 5
depths = [3.0 - 0.4 * i for i in range(8)] + [0.0] + [-0.2] * 3 + [-1.0] * 2
tops = [0.2, 0.2, 0.2, 0.5]
write_sim("beach", ["RADS  rads.dat", "BREAK brk.dat", "STRUC beach.str"])
write_options("beach.opt", iprp=1, ibre=1, irs=2, iwet=0, ibf=0, akap=0, isolv=0, iproc=iproc, irunup=0)
write_depth("beach.dep", len(depths), rows, dx, lambda i, j: -1.0 if (j == 5 and i == 9) else depths[i - 1], ".1f")
with open("beach.str", "w") as f:
    f.write(f"{len(tops)}\n" + "".join(f"9 {j} 2 {t}\n" for j, t in enumerate(tops, start=1)))
freqs = [0.09, 0.10, 0.11]
write_spectrum("beach.spc", freqs, one_bin(freqs, 0.10, 1.0), 0.1, level=0.2, ffmt=".2f")
