#!/usr/bin/python3
"""Writes a plane-beach case with radiation-stress output into the current folder.

Usage: make_inputs.py KIND IPROC
  shoaling: 1:100 beach from 20 m to 1 m, 10 m cells, 12 rows; Hs 1 m at 0.10 Hz, direction 0 deg.
  breaking: 1:50 beach from 10 m to 0 m (then dry), Hs 2 m at 0.10 Hz, direction 0 deg.
Three frequencies (0.09, 0.10, 0.11 Hz), 35 direction bins of 5 degrees; all energy in one bin.
No diffraction spreading, no bottom friction; radiation stresses on (irs 1), written to "rads.dat".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

kind, iproc = sys.argv[1], int(sys.argv[2])
dx, rows = 10.0, 12
if kind == "breaking":
    hs, depths = 2.0, [10.0 - 0.2 * i for i in range(0, 56)]
else:
    hs, depths = 1.0, [20.0 - 0.1 * i for i in range(0, 191)]
write_sim("beach", ["RADS  rads.dat"])
write_options("beach.opt", iprp=1, ibre=1, irs=1, iwet=0, ibf=0, akap=0, isolv=0, iproc=iproc)
write_depth("beach.dep", len(depths), rows, dx, lambda i, j: depths[i - 1], ".4f")
freqs = [0.09, 0.10, 0.11]
write_spectrum("beach.spc", freqs, one_bin(freqs, 0.10, hs), 0.1, ffmt=".2f")
