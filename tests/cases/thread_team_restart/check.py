#!/usr/bin/python3
"""Compares the seiche restarted in place (folder split) with the run straight through (folder full), and the
run with the fitting switched off (folder asked) with the fitted one. Prints one line per metric; exits 1
when any fails."""
import os
import sys

import h5py
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "lib"))
sys.path.insert(0, os.path.join(here, "..", "restart_seiche"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402
from make_inputs import HOT_S  # noqa: E402


def dataset(folder, file, name):
    with h5py.File(os.path.join(folder, file), "r") as f:
        return f[name]["Times"][:], f[name]["Values"][:]


for file, name in [("seiche_wse.h5", "Simulation/Water_Elevation"), ("seiche_vel.h5", "Simulation/Current_Velocity")]:
    ft, fv = dataset("full", file, name)
    st, sv = dataset("split", file, name)
    at, av = dataset("asked", file, name)
    metric(f"{name}: the restarted files hold the straight run's times, none twice",
           np.array_equal(ft, st) and np.all(np.diff(st) > 0), f"({len(st)} times)")
    before = ft * 3600.0 <= HOT_S + 0.5
    metric(f"{name}: identical up to the hot start", fv[before].tobytes() == sv[before].tobytes())
    # The restart goes on from the step its file holds, whatever teams the two parts had.
    metric(f"{name}: after the restart identical to the run straight through",
           fv[~before].tobytes() == sv[~before].tobytes())
    # The team does not change the result.
    metric(f"{name}: the team as asked gives the fitted team's bits", fv.tobytes() == av.tobytes())
casecheck.finish()
