#!/usr/bin/python3
"""Writes a flat-bottom wave case with a reflecting wall or breakwater into the current folder.

Usage: make_inputs.py GEOMETRY IARKR ARKR IPROC
Flat 10 m bottom, 60 columns of 10 m and 120 rows. GEOMETRY "wall": columns 51 to 60 are land, so column
50 is a wall across the whole grid; "breakwater": the cells of column 51 in rows 31 to 90 are land, a
breakwater of 600 m with open water beside and behind it. The wall cells reflect backwards with the
coefficient ARKR (IARKR 1) or not at all (IARKR 0). Hs 1.0 m at 0.125 Hz (T 8 s) travelling along +x:
three frequencies, 35 direction bins of 5 degrees, all energy in the middle bin; the default diffraction
(akap 1), no friction, no wind. The results go to the ORVID file "field_out.h5" (4-byte heights).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

geometry, iarkr, arkr, iproc = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
ni, nj, dx, depth, wall = 60, 120, 10.0, 10.0, 50


def land(i, j):
    return i > wall if geometry == "wall" else i == wall + 1 and 31 <= j <= 90


write_sim("refl")
write_options("refl.opt", iprp=1, irs=0, iwet=0, ibf=0, isolv=0, iarkr=iarkr, arkr=arkr, iproc=iproc, iorvid=1)
write_depth("refl.dep", ni, nj, dx, lambda i, j: -1.0 if land(i, j) else depth, ".2f")
freqs = [0.115, 0.125, 0.135]
write_spectrum("refl.spc", freqs, one_bin(freqs, 0.125, 1.0), 0.125)
