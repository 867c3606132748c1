#!/usr/bin/python3
"""Checks the no-breaking dataset beach (folders t1 and t4 of run.sh): the two thread counts alike and no
current anywhere. One line per metric; exits 1 when any fails."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
TOL_SPEED = 1e-3  # m/s

for name in ("beach_datasets_wse.h5", "beach_datasets_vel.h5", "beach_datasets_wave.h5"):
    metric(f"{name}: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, name))

with h5py.File(os.path.join(one, "beach_datasets_vel.h5"), "r") as f:
    vel = f["Simulation/Current_Velocity/Values"][:].astype(np.float64)
with h5py.File(os.path.join(one, "beach_datasets_wave.h5"), "r") as f:
    hgt = f["Simulation/Wave_Height/Values"][:]
wet = (vel[..., 0] != -999.0) & (vel[..., 1] != -999.0)
speed = np.where(wet, np.hypot(vel[..., 0], vel[..., 1]), 0.0)
metric("waves reach the beach (heights above 0.5 m at the last output)", (hgt[-1] > 0.5).sum() > 0)
metric(f"no current at any wet cell and output (largest speed under {TOL_SPEED} m/s)", speed.max() < TOL_SPEED,
       f"({speed.max():.2e} m/s)")

casecheck.finish()
