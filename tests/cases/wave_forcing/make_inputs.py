#!/usr/bin/python3
"""Writes a plane-beach case with radiation-stress output into the current folder.

Usage: make_inputs.py KIND IPROC
  shoaling: 1:100 beach from 20 m to 1 m, 10 m cells, 12 rows; Hs 1 m at 0.10 Hz, direction 0 deg.
  breaking: 1:50 beach from 10 m to 0 m (then dry), Hs 2 m at 0.10 Hz, direction 0 deg.
Three frequencies (0.09, 0.10, 0.11 Hz), 35 direction bins of 5 degrees; all energy in one bin.
No diffraction spreading, no bottom friction; radiation stresses on (irs 1), written to "rads.dat".
"""
import math
import sys

kind, iproc = sys.argv[1], int(sys.argv[2])
dx, rows = 10.0, 12
if kind == "breaking":
    hs, depths = 2.0, [10.0 - 0.2 * i for i in range(0, 56)]
else:
    hs, depths = 1.0, [20.0 - 0.1 * i for i in range(0, 191)]
ni = len(depths)
with open("beach.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nWAVE  field.wav\n"
            "RADS  rads.dat\n")
with open("beach.opt", "w") as f:
    f.write(f"1 !iprp\n1 !ibre\n1 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iproc} !iproc\n")
with open("beach.dep", "w") as f:
    f.write(f"{ni} {rows} {dx} {dx}\n")
    for _ in range(rows):
        f.write(" ".join(f"{d:.4f}" for d in depths) + "\n")
freqs = [0.09, 0.10, 0.11]
ndir, dtheta, dfreq = 35, math.pi / 36, 0.01
bin_k = round((math.pi / 2) / dtheta)
density = (hs / 4) ** 2 / (dfreq * dtheta)
with open("beach.spc", "w") as f:
    f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.2f}" for v in freqs) + "\n")
    f.write("1 0.0 0.0 0.1 0.0\n")
    for v in freqs:
        f.write(" ".join(f"{density:.6e}" if (v == 0.10 and k == bin_k) else "0" for k in range(1, ndir + 1)) + "\n")
