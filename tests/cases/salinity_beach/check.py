#!/usr/bin/python3
"""Checks that a uniform salinity stays uniform while a tide of the same water wets and dries a beach.
Arguments: the 1-thread and 4-thread run folders. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

TOL = 0.0  # relative: identical to 30 ppt; see README


def main():
    one, four = sys.argv[1], sys.argv[2]
    g = h5py.File(os.path.join(one, "beach_sol.h5"), "r")["Simulation/Salinity"]
    times, sal = g["Times"][:], g["Values"][:].astype(np.float64)
    wet = sal > -900.0  # dry cells are written as -999
    dev = float(np.max(np.abs(sal[wet] / 30.0 - 1.0)))
    metric("salinity listed to 12 h", len(times) == 25 and abs(float(times[-1]) - 12.0) < 1e-4)
    _, eta = casecheck.water_levels(one, "beach_sol.h5")
    wet_counts = (eta > -900.0).sum(axis=1)
    metric("the tide wets and dries cells", int(wet_counts.max()) > int(wet_counts.min()),
           f"wet cells {int(wet_counts.min())} .. {int(wet_counts.max())}")
    metric("salinity stays 30 ppt in every wet cell", dev <= TOL, f"max relative deviation {dev:.1e}")
    metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(one, four, "beach_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
