#!/usr/bin/python3
"""Checks the salt estuary example: 1 and 4 threads write the same bits; salinity and temperature are
passive, so the flow is bit for bit that of the run without them; the salinity stays between the river's
0 ppt and the sea's 30 ppt, and the river freshens the head. Arguments: the 1-thread, 4-thread and
transport-off run folders. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI = 40


def main():
    one, four, off = sys.argv[1:4]
    files = ("salt_estuary_wse.h5", "salt_estuary_vel.h5", "salt_estuary_salt.h5", "salt_estuary_temp.h5")
    metric("1 and 4 threads write identical fields", all(casecheck.same_solution_bits(one, four, n) for n in files))
    metric("the flow is that of the run without transport",
           all(casecheck.same_solution_bits(one, off, n) for n in files[:2]))
    metric("no salinity or temperature written without transport",
           not any(os.path.exists(os.path.join(off, n)) for n in files[2:]))
    sal = h5py.File(os.path.join(one, "salt_estuary_salt.h5"), "r")["Simulation/Salinity/Values"][:]
    lo, hi = float(sal.min()), float(sal.max())
    # Exponential-scheme coefficients are positive, so no new extremes: bounded by 0 and 30 to rounding.
    metric("salinity within 0 and 30 ppt", lo >= -1e-5 and hi <= 30.0 + 1e-4, f"{lo:.5f} .. {hi:.5f}")
    head = float(sal[-1].reshape(-1, NI)[:, 0].mean())
    metric("the river freshens the head", head < 1.0, f"{head:.3f} ppt")
    casecheck.finish()


if __name__ == "__main__":
    main()
