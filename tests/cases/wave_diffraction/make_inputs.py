#!/usr/bin/python3
"""Writes waves diffracted behind a semi-infinite breakwater into the current folder.

Usage: make_inputs.py AKAP IPROC
Flat 10 m bottom, 100 columns of 10 m along the waves and 120 rows; the cells of column 20 in rows 1 to 60
are land: a thin breakwater from the grid's lower side to its tip at the upper edge of row 60, with open
water behind it. Hs 1.0 m at 0.125 Hz (T 8 s, wavelength 70.9 m) travelling along +x: three frequencies,
35 direction bins of 5 degrees, all energy in the middle bin; the diffraction coefficient AKAP, no
reflection, friction or wind. The results go to the ORVID file "field_out.h5".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import one_bin, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

akap, iproc = float(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, column, tip = 100, 120, 10.0, 20, 60

write_sim("dif")
write_options("dif.opt", iprp=1, irs=0, iwet=0, ibf=0, akap=akap, isolv=0, iproc=iproc, iorvid=1)
write_depth("dif.dep", ni, nj, dx, lambda i, j: -1.0 if i == column and j <= tip else 10.0, ".2f")
freqs = [0.115, 0.125, 0.135]
write_spectrum("dif.spc", freqs, one_bin(freqs, 0.125, 1.0), 0.125)
