#!/usr/bin/python3
"""Checks salt through a culvert between two closed basins: water runs from the salty north basin into the
fresh south one, and the salt sum(A h S) over both stays that of the start. Arguments: the 1-thread and
4-thread run folders. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DEPTH, NI, WALL_J  # noqa: E402

TOL_SALT = 2e-7  # relative; see README
MIN_SHARE = 0.005  # of the salt in the south basin at the end; see README


def main():
    one, four = sys.argv[1], sys.argv[2]
    times, eta = casecheck.water_levels(one, "culvert_sol.h5")
    sal = h5py.File(os.path.join(one, "culvert_sol.h5"), "r")["Simulation/Salinity"]
    s = sal["Values"][:].astype(np.float64)
    h = DEPTH + eta.astype(np.float64)
    south = np.arange(h.shape[1]) < (WALL_J - 1) * NI
    wall = (np.arange(h.shape[1]) >= (WALL_J - 1) * NI) & (np.arange(h.shape[1]) < WALL_J * NI)
    h[:, wall] = 0.0
    salt = (h * s).sum(axis=1)
    into_south = float((h[-1] * s[-1])[south].sum() / salt[0])
    metric("salt reaches the south basin", into_south >= MIN_SHARE, f"share {into_south:.3f} of the salt")
    drift = float(np.max(np.abs(salt / salt[0] - 1.0)))
    metric("salt sum(A h S) constant", drift <= TOL_SALT, f"max relative change {drift:.1e}")
    metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(one, four, "culvert_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
