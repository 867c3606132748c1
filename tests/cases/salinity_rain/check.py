#!/usr/bin/python3
"""Checks the salinity of a closed basin under rain: the salt stays, so in every wet cell the salinity is
30 h0/h, and the salt sum(A h S) is that of the start. Arguments: the 1-thread and 4-thread run folders.
Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DEPTH, SAL0  # noqa: E402

TOL_SAL = 1e-5   # ppt; see README
TOL_SALT = 3e-7  # relative; see README


def main():
    one, four = sys.argv[1], sys.argv[2]
    times, eta = casecheck.water_levels(one, "rain_sol.h5")
    sal = h5py.File(os.path.join(one, "rain_sol.h5"), "r")["Simulation/Salinity"]
    st, s = sal["Times"][:], sal["Values"][:].astype(np.float64)
    h = DEPTH + eta.astype(np.float64)
    metric("salinity listed with the levels", np.array_equal(times, st) and len(st) == 9)
    err = float(np.max(np.abs(s - SAL0 * DEPTH / h)))
    metric("salinity is 30 h0/h in every cell", err <= TOL_SAL, f"max error {err:.1e} ppt")
    salt = (h * s).sum(axis=1)
    drift = float(np.max(np.abs(salt / salt[0] - 1.0)))
    metric("salt sum(A h S) constant", drift <= TOL_SALT and float(h[-1].mean()) > DEPTH + 0.3,
           f"max relative change {drift:.1e}")
    metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(one, four, "rain_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
