#!/usr/bin/python3
"""Writes a wave case whose offshore column holds one observation cell and one nest output point.

Usage: make_inputs.py IPRP IPROC
Flat 20 m bottom, 12 columns and 7 rows of 25 m; one JONSWAP record (Hs 2 m, peak 0.1 Hz, gamma 3.3) of
17 frequencies 0.075 .. 0.155 Hz (fewer than 18: the run never merges them; every one above 5 % of
the peak: the run keeps them all) on 35 direction bins of 5
degrees, spread as cos^2s about 10 degrees with s = 10. No wind. IPRP -1 asks for the fast mode
(35 bins merged into 5). The selected cell and the nest point are cell (1, 4) of the offshore column.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import jonswap, write_depth, write_options, write_sim, write_spectrum  # noqa: E402

iprp, iproc = int(sys.argv[1]), int(sys.argv[2])
ni, nj, dx, depth = 12, 7, 25.0, 20.0
HS, FP, DIR = 2.0, 0.1, 10.0
freqs = [0.075 + 0.005 * k for k in range(17)]

write_sim("rt", ["OBSE  obs.spc", "SELHT  selhts.out", "NEST  nest.out"])
write_options("rt.opt", iprp=iprp, icur=0, irs=0, iwet=0, ibf=0, akap=0, isolv=0, iproc=iproc,
              kout=(1, ["1 4"]), inest=(1, ["1 4"]))
write_depth("rt.dep", ni, nj, dx, lambda i, j: depth, ".2f")
write_spectrum("rt.spc", freqs, jonswap(freqs, HS, FP, gamma=3.3, s=10, direction=DIR), FP)
