#!/usr/bin/python3
"""Writes a flat-bottom wave case with a reflecting wall into the current folder.

Usage: make_inputs.py IARKR IPROC
Flat 10 m bottom, 60 columns of 10 m and 12 rows; columns 51 to 60 are land, so column 50 is a wall
reflecting backwards with the coefficient 0.3 (IARKR 1) or not at all (IARKR 0). Hs 0.5 m at 0.125 Hz
(T 8 s) travelling along +x: three frequencies, 35 direction bins of 5 degrees, all energy in the middle
bin; no diffraction spreading, friction or wind.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

iarkr, iproc = int(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, depth, wall = 60, 120, 10.0, 10.0, 50

write_sim("refl")
write_options("refl.opt", iprp=1, irs=0, iwet=0, ibf=0, akap=0, isolv=0, iarkr=iarkr, arkr=0.3, iproc=iproc)
write_depth("refl.dep", ni, nj, dx, lambda i, j: depth if i <= wall else -1.0, ".2f")
freqs = [0.115, 0.125, 0.135]
write_spectrum("refl.spc", freqs, one_bin(freqs, 0.125, 0.5), 0.125)
