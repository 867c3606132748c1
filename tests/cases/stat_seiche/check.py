#!/usr/bin/python3
"""Checks the statistics files of the case (run in the folder run.sh made) with h5py. One line per metric;
exits 1 when any fails."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "restart_seiche"))
from make_inputs import PEAK_U  # noqa: E402

# The window is 384 s, two seiche periods of 2L/sqrt(gh) = 191.6 s. The seiche is damped by bed friction
# and the window is 0.8 s longer than two periods, so the mean current is not quite 0: measured 0.045 of the
# peak current sqrt(g/h)*A (0.039 after a restart); pinned at 0.06.
TOL_RESIDUAL = 0.06


def stat(folder, name):
    with h5py.File(os.path.join(folder, "seiche_stat.h5"), "r") as f:
        g = f["Simulation/" + name]
        return g["Times"][:], g["Values"][:]


for folder in ("t1", "t4", "split"):
    t, hyd = stat(folder, "Hydroperiod")
    metric(f"{folder}: a step at 0 h (one update) and at 384 s, none twice",
           np.allclose(t * 3600.0, [0.0, 384.0], atol=0.01), f"({t * 3600.0})")
    metric(f"{folder}: Hydroperiod 1 at every cell (all wet)", np.all(hyd == 1.0))
    _, res = stat(folder, "Current_Residual_Mag")
    metric(f"{folder}: residual current over two periods near 0", res[-1].max() <= TOL_RESIDUAL * PEAK_U,
           f"({res[-1].max() / PEAK_U:.3f} of the peak)")

# The maxima against the solution files, which hold every sixth step: never below, at most a few % above.
for folder in ("t1", "t4"):
    _, vmax = stat(folder, "Current_Velocity_Max_Mag")
    with h5py.File(os.path.join(folder, "seiche_vel.h5"), "r") as f:
        sv = f["Simulation/Current_Velocity/Values"][1:]
    smax = np.sqrt((sv.astype(np.float64) ** 2).sum(axis=2)).max(axis=0)
    metric(f"{folder}: Current_Velocity_Max_Mag >= the solution files' largest speed",
           np.all(vmax[-1] >= smax * (1 - 1e-6)) and np.all(vmax[-1] <= smax * 1.05 + 1e-6))
    _, fx = stat(folder, "Froude_Max_X")
    _, cx = stat(folder, "Current_Velocity_Max")
    metric(f"{folder}: Froude_Max_X is a signed maximum (>= 0 after the reset, below the speed's Froude number)",
           np.all(fx[-1] >= 0.0) and np.all(fx[-1] <= vmax[-1] / np.sqrt(9.81 * 3.9) + 1e-6))

# The threads do not change the statistics.
with h5py.File("t1/seiche_stat.h5", "r") as a, h5py.File("t4/seiche_stat.h5", "r") as b:
    names = list(a["Simulation"].keys())
    same = names == list(b["Simulation"].keys()) and all(
        a["Simulation/" + n + "/Values"][:].tobytes() == b["Simulation/" + n + "/Values"][:].tobytes() for n in names)
metric("1 and 4 threads identical", same, f"({len(names)} datasets)")

console = open("split/console_rest.txt").read()
metric("restart inside the window reads the statistics file", "Could not open simulation statistics" not in console)
casecheck.finish()
