#!/usr/bin/python3
"""Checks the weir channel: in steady flow the weir passes the river, and each of its two neighbours runs at
the weir's unit discharge over its own depth (the water crossing the neighbour is the water the weir
passes); the same bits at 1 and 4 threads. Arguments: the run folders at 1 and 4 threads."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DEPTH, DX, INFLOW, NI, NJ, WEIR_I  # noqa: E402

# Pinned near the measurements (README.md).
TOL_RIVER = 0.01       # the weir's discharge against the river, steady
TOL_NEIGHBOUR = 0.10   # each neighbour's velocity against q / h


def main():
    one, four = sys.argv[1:3]
    times, values = casecheck.water_levels(one, "channel_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    vel = h5py.File(os.path.join(one, "channel_sol.h5"), "r")["Simulation/Current_Velocity/Values"][:]
    u = vel[:, :, 0].astype(np.float64).reshape(len(times), NJ, NI)
    flow = np.loadtxt(os.path.join(one, "fort.108"))
    q = flow[-1, 1]
    metric("the weir passes the river", abs(q / INFLOW - 1.0) <= TOL_RIVER,
           f"{q:.4f} m^3/s against {INFLOW} (tolerance {TOL_RIVER})")
    for name, i in (("bay", WEIR_I - 1), ("sea", WEIR_I + 1)):
        h = eta[-1, :, i - 1] + DEPTH
        ratio = u[-1, :, i - 1] / (q / (NJ * DX) / h)
        worst = float(np.abs(ratio - 1.0).max())
        metric(f"{name}-side neighbours' velocities against q / h", worst <= TOL_NEIGHBOUR,
               f"{np.round(ratio, 3).tolist()} (tolerance {TOL_NEIGHBOUR})")
    same = casecheck.same_solution_bits(one, four, "channel_sol.h5") and np.array_equal(
        flow, np.loadtxt(os.path.join(four, "fort.108")))
    metric("1 and 4 threads give the same bits", same)
    casecheck.finish()


if __name__ == "__main__":
    main()
