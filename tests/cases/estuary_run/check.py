#!/usr/bin/python3
"""Checks the estuary runs named on the command line (folders holding estuary_wse.h5 and console.txt):
the summary names both strings, the level at the mouth follows the sea series, and the runs agree bit for
bit."""
import math
import sys

import h5py
import numpy as np

MOUTH = 59  # 0-based index of the cell beside the open face
TOL = 1.0e-3  # m; measured 0.44 mm (the cell centre lies 100 m inside the open face)

values = []
for run in sys.argv[1:]:
    console = open(f"{run}/console.txt").read().splitlines()
    for line in ("    Flux Boundary:               1", "    Single Water Level Boundary:  1",
                 "  END OF SIMULATION "):
        assert line in console, f"{run}: missing on the console: {line}"
    w = h5py.File(f"{run}/estuary_wse.h5", "r")["Simulation/Water_Elevation"]
    t, v = w["Times"][:], w["Values"][:]
    assert list(t) == [float(h) for h in range(25)], t
    worst = 0.0
    for k in range(3, 25):
        sea = 0.5 * math.cos(2.0 * math.pi * t[k] / 12.42)
        worst = max(worst, abs(float(v[k, MOUTH]) - sea))
    print(f"{run}: largest departure of the mouth level from the sea series after 3 h: {worst * 1000:.3f} mm")
    assert worst < TOL, (run, worst)
    values.append(v)
for run, v in zip(sys.argv[2:], values[1:]):
    assert np.array_equal(v.view(np.uint32), values[0].view(np.uint32)), f"{run} differs from {sys.argv[1]}"
    print(f"{run}: levels identical to {sys.argv[1]}")
