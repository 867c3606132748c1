#!/usr/bin/python3
"""Checks the weir drain against the emptying of a reservoir of constant area A through a free broad-crested
weir, A dH/dt = -cf sqrt(g) b H^1.5, whose solution is H(t) = (H0^-1/2 + c t / 2)^-2 with c = cf sqrt(g) b / A;
the volume the weir's discharge file records against the reservoir's loss; and the same bits at 1 and 4
threads. Arguments: the run folders at 1 and 4 threads. Prints one line per metric; exits 1 on a failure."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX = 10, 14, 100.0            # make_inputs.py
CF, B, AREA, H0 = 0.5443, 100.0, 1.0e6, 1.0
DT = 30.0
C = CF * math.sqrt(9.81) * B / AREA
# Head over the crest at 0.5, 1 and 2 h: the reservoir's mean stands 3.2, 3.5 and 2.8 mm above the law (the
# weir sees the level of the cell beside it, drawn down below the mean); 0.02 m.
TOL_HEAD = 0.02
# Volume: the file's discharges times the step against the mean level's fall; measured below 0.001 %; 0.5 %.
TOL_VOLUME = 0.005


def head(t_hours):
    return (H0 ** -0.5 + C * t_hours * 3600.0 / 2.0) ** -2


def main():
    one, four = sys.argv[1:3]
    metric("reference head at 0.5 h is 0.7517 m", abs(head(0.5) - 0.7517) < 5e-5, f"{head(0.5):.5f}")
    times, values = casecheck.water_levels(one, "drain_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    reservoir = eta[:, 4:, :].mean(axis=(1, 2))
    for t in (0.5, 1.0, 2.0):
        k = int(np.argmin(np.abs(times - t)))
        err = reservoir[k] - head(t)
        metric(f"reservoir head at {t} h", abs(err) <= TOL_HEAD,
               f"{reservoir[k]:.4f} m against {head(t):.4f} m (tolerance {TOL_HEAD})")
    flow = np.loadtxt(os.path.join(one, "fort.108"))
    metric("one discharge line per step", len(flow) == round(2.0 * 3600.0 / DT), f"{len(flow)} lines")
    passed = flow[:, 1].sum() * DT
    lost = (reservoir[0] - reservoir[-1]) * AREA
    metric("discharge file's volume against the reservoir's loss", abs(passed / lost - 1.0) <= TOL_VOLUME,
           f"{passed:.0f} m^3 against {lost:.0f} m^3 (tolerance {TOL_VOLUME})")
    # The weir's neighbours (bay side, row 5; sea side, row 3) against the unit discharge over their depth:
    # reported, not checked (README.md).
    vel = h5py.File(os.path.join(one, "drain_sol.h5"), "r")["Simulation/Current_Velocity/Values"][:]
    k = int(np.argmin(np.abs(times - 0.5)))
    q = flow[int(np.argmin(np.abs(flow[:, 0] - 0.5))), 1] / B
    for name, row in (("bay", 4), ("sea", 2)):
        c = row * NI + 4
        print(f"{name}-side neighbour's speed at 0.5 h / (q / h): {abs(vel[k, c, 1]) / (q / (eta[k, row, 4] + 5.0)):.3f}")
    same = casecheck.same_solution_bits(one, four, "drain_sol.h5") and np.array_equal(
        flow, np.loadtxt(os.path.join(four, "fort.108")))
    metric("1 and 4 threads give the same bits", same)
    casecheck.finish()


if __name__ == "__main__":
    main()
