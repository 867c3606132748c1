#!/usr/bin/python3
"""Writes a plane-beach wave case into the current folder.

Usage: make_inputs.py KIND IPROC [IBRE]
  shoaling:   1:100 beach from 20 m to 1 m, 10 m cells, 20 rows; Hs 0.2 m at 0.10 Hz, direction 0 deg.
  refraction: the same beach with 120 rows; the waves arrive at 30 degrees.
  breaking:   1:50 beach from 10 m to 0 m (then dry), Hs 2 m at 0.10 Hz, direction 0 deg.
Three frequencies (0.09, 0.10, 0.11 Hz), 35 direction bins of 5 degrees; all energy in one bin.
No diffraction spreading (akap 0), no bottom friction (ibf 0), Gauss-Seidel solver (isolv 0).
"""
import math
import sys

kind, iproc = sys.argv[1], int(sys.argv[2])
ibre = int(sys.argv[3]) if len(sys.argv) > 3 else 1  # 1 breaking flags, 2 dissipation
dx = 10.0
if kind == "breaking":
    slope, d0, rows, hs, direction = 1 / 50, 10.0, 20, 2.0, 0.0
    depths = [d0 - slope * dx * i for i in range(0, 56)]  # 10 m down to -1 m
else:
    slope, d0, hs = 1 / 100, 20.0, 0.2
    rows = 120 if kind == "refraction" else 20
    direction = 30.0 if kind == "refraction" else 0.0
    depths = [d0 - slope * dx * i for i in range(0, 191)]  # 20 m down to 1 m
ni = len(depths)

with open("beach.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nWAVE  field.wav\n"
            "BREAK  break.wav\n")
with open("beach.opt", "w") as f:
    f.write(f"1 !iprp\n{ibre} !ibre\n0 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n{iproc} !iproc\n")
with open("beach.dep", "w") as f:
    f.write(f"{ni} {rows} {dx} {dx}\n")
    line = " ".join(f"{d:.4f}" for d in depths)
    for _ in range(rows):
        f.write(line + "\n")

freqs = [0.09, 0.10, 0.11]
ndir, dtheta = 35, math.pi / 36
dfreq = 0.01
bin_k = round((math.radians(direction) + math.pi / 2) / dtheta)  # theta(k) = k dtheta - pi/2
density = (hs / 4) ** 2 / (dfreq * dtheta)
with open("beach.spc", "w") as f:
    f.write(f"{len(freqs)} {ndir}\n" + " ".join(f"{v:.2f}" for v in freqs) + "\n")
    f.write("1 0.0 0.0 0.1 0.0\n")
    for v in freqs:
        f.write(" ".join(f"{density:.6e}" if (v == 0.10 and k == bin_k) else "0" for k in range(1, ndir + 1)) + "\n")
