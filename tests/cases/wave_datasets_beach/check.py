#!/usr/bin/python3
"""Checks the waves-from-datasets case (folders t1 and t4 of run.sh): the two thread counts, and what the
flow's wave output and currents made of the example's datasets. One line per metric; exits 1 when any
fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
NI, NJ = 60, 40
TOL_DIR = 1e-5  # unit-vector components, 4-byte arithmetic

for name in ("beach_datasets_wse.h5", "beach_datasets_vel.h5", "beach_datasets_wave.h5"):
    metric(f"{name}: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, name))

with h5py.File(os.path.join(one, "beach_datasets.h5"), "r") as f:
    h_in = f["Waves/Height/Values"][:]
    theta = np.radians(f["Waves/Direction/Values"][:].astype(np.float64))
    x_in = f["Waves/Forcing/Values"][:]
with h5py.File(os.path.join(one, "beach_datasets_wave.h5"), "r") as f:
    times = f["Simulation/Wave_Height/Times"][:].astype(np.float64)
    hgt = f["Simulation/Wave_Height/Values"][:]
    vec = f["Simulation/Wave_Height_Vec/Values"][:].astype(np.float64)
with h5py.File(os.path.join(one, "beach_datasets_vel.h5"), "r") as f:
    vel = f["Simulation/Current_Velocity/Values"][:].astype(np.float64)


def at(hours):
    return int(np.argmin(np.abs(times - hours)))


# Steps 1 and 2 (0 and 1 h) are the same waves: after the 15-minute ramp the heights are the dataset's.
ok = True
for k in (at(0.5), at(1.0)):
    wet = hgt[k] != -999.0
    ok = ok and wet.sum() > 0 and np.array_equal(hgt[k][wet], h_in[0][wet])
metric("heights at 0.5 and 1 h equal the datasets' at every wet cell", ok)

# Directions: at 1 h those of the step; in the second hour the blend of the unit vectors of +theta and
# -theta with weight w, renormalised: (cos, (1 - 2w) sin) / norm.
for hours in (1.0, 4.0 / 3.0, 1.5):
    k = at(hours)
    w = hours - 1.0
    wet = (hgt[k] != -999.0) & (hgt[k] > 0.0)
    cx = (1.0 - w) * np.cos(theta[1]) + w * np.cos(theta[2])
    cy = (1.0 - w) * np.sin(theta[1]) + w * np.sin(theta[2])
    n = np.hypot(cx, cy)
    safe = np.where(wet, hgt[k], 1.0)
    ux, uy = vec[k][:, 0] / safe, vec[k][:, 1] / safe
    err = max(np.abs(ux - cx / n)[wet].max(), np.abs(uy - cy / n)[wet].max())
    metric(f"direction at {hours:.3f} h: the blend of the steps' unit vectors within {TOL_DIR}", err <= TOL_DIR,
           f"({err:.1e})")

# The forcing of the surf zone drives a current along the beach that turns round with the waves.
surf = np.abs(x_in[1][:, 1]).reshape(NJ, NI)[0] > 0.0
v = vel[:, :, 1].reshape(len(times), NJ, NI)[:, 5:35, :][:, :, surf].mean(axis=(1, 2))
metric("longshore current in the surf zone northward at 1 h, southward at the end", v[at(1.0)] > 0.2 and
       v[-1] < -0.1, f"({v[at(1.0)]:.3f} m/s at 1 h, {v[-1]:.3f} m/s at {times[-1]:.2f} h)")

casecheck.finish()
