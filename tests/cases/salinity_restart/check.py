#!/usr/bin/python3
"""Checks a restart of the salt estuary: the run continued from its hot-start file lists the hours 0 to 12
once each and is bit for bit the run straight through: level, current, salinity and temperature. Arguments:
the full and the split run folders. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric  # noqa: E402


def series(folder, name, ds):
    g = h5py.File(os.path.join(folder, name), "r")["Simulation/" + ds]
    return g["Times"][:], g["Values"][:].astype(np.float64)


def main():
    full, split = sys.argv[1], sys.argv[2]
    for name, ds in (("salt_estuary_wse.h5", "Water_Elevation"), ("salt_estuary_vel.h5", "Current_Velocity"),
                     ("salt_estuary_salt.h5", "Salinity"), ("salt_estuary_temp.h5", "Temperature")):
        tf, vf = series(full, name, ds)
        ts, vs = series(split, name, ds)
        metric(f"{ds}: the hours 0 to 12 once each", np.array_equal(tf, ts) and len(ts) == 13)
        # The hot-start file carries the step of its run: the continuation is that run, bit for bit.
        metric(f"{ds}: identical to the run straight through, before the hot start and after it",
               vf.tobytes() == vs.tobytes())
    finish()


if __name__ == "__main__":
    main()
