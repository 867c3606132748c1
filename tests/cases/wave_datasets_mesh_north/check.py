#!/usr/bin/python3
"""Checks the mesh case (folders t1 and t4 of run.sh): the two thread counts alike, and every cell's wave
direction within 1 degree of 0 at the outputs after the start. One line per metric; exits 1 when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
TOL_DEG = 1.0

metric("channel_sol.h5: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, "channel_sol.h5"))
with h5py.File(os.path.join(one, "channel_sol.h5"), "r") as f:
    times = f["Simulation/Wave_Height/Times"][:]
    vec = f["Simulation/Wave_Height_Vec/Values"][:].astype(np.float64)
    hgt = f["Simulation/Wave_Height/Values"][:]
# The mesh's output holds node values, the means of the cells around each node (vectors by components); the
# ramp starts the heights from 0, so the outputs after the start are checked. A mean of plain degrees would
# give its squares 180 degrees and its triangles about 120 or 240.
later = times > 0.0
metric("outputs at 0.25 and 0.5 h with waves at all 35 nodes", later.sum() == 2 and vec.shape[1] == 35 and
       bool((hgt[later] > 0.29).all()))
angle = np.degrees(np.arctan2(vec[later][..., 1], vec[later][..., 0]))
metric(f"every direction within {TOL_DEG} degree of 0", np.abs(angle).max() <= TOL_DEG,
       f"(largest {np.abs(angle).max():.3f} degrees)")
casecheck.finish()
