#!/usr/bin/python3
"""Writes a plane-beach wave case into the current folder.

Usage: make_inputs.py KIND IPROC [IBRE]
  shoaling:   1:100 beach from 20 m to 1 m, 10 m cells, 20 rows; Hs 0.2 m at 0.10 Hz, direction 0 deg.
  refraction: the same beach with 120 rows; the waves arrive at 30 degrees.
  breaking:   1:50 beach from 10 m to 0 m (then dry), Hs 2 m at 0.10 Hz, direction 0 deg.
Three frequencies (0.09, 0.10, 0.11 Hz), 35 direction bins of 5 degrees; all energy in one bin.
No diffraction spreading (akap 0), no bottom friction (ibf 0), Gauss-Seidel solver (isolv 0).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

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

write_sim("beach", ["BREAK  break.wav"])
write_options("beach.opt", iprp=1, ibre=ibre, irs=0, iwet=0, ibf=0, akap=0, isolv=0, iproc=iproc)
write_depth("beach.dep", len(depths), rows, dx, lambda i, j: depths[i - 1], ".4f")
freqs = [0.09, 0.10, 0.11]
write_spectrum("beach.spc", freqs, one_bin(freqs, 0.10, hs, direction), 0.1, ffmt=".2f")
