#!/usr/bin/python3
"""Checks salt through a weir and a culvert: nothing enters or leaves the reservoir and the basin but
through the two structures, so the salt sum(A h S) over both stays that of the start while salty water
runs into the basin. Arguments: the 1-thread and 4-thread run folders. Prints one line per metric; exits 1
on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DAM_J, DEPTH, NI  # noqa: E402

TOL_SALT = 2e-7   # relative; see README
MIN_SHARE = 0.09  # of the salt in the basin at the end; see README


def main():
    one, four = sys.argv[1], sys.argv[2]
    times, eta = casecheck.water_levels(one, "salt_sol.h5")
    s = h5py.File(os.path.join(one, "salt_sol.h5"), "r")["Simulation/Salinity/Values"][:].astype(np.float64)
    h = DEPTH + eta.astype(np.float64)
    cells = np.arange(h.shape[1])
    basin = cells < (DAM_J - 1) * NI
    dam = (cells >= (DAM_J - 1) * NI) & (cells < DAM_J * NI)
    h[:, dam] = 0.0  # the weir cell is out of the flow
    salt = (h * s).sum(axis=1)
    share = float((h[-1] * s[-1])[basin].sum() / salt[0])
    metric("salt reaches the basin", share >= MIN_SHARE, f"share {share:.3f} of the salt")
    drift = float(np.max(np.abs(salt / salt[0] - 1.0)))
    metric("salt sum(A h S) constant", drift <= TOL_SALT, f"max relative change {drift:.1e} (tolerance {TOL_SALT})")
    metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(one, four, "salt_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
