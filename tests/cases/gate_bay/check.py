#!/usr/bin/python3
"""Checks the gate-bay runs: no step halved; the bay's water against the gate's discharge file (what the
gate moved); the discharge file against the gate law at the levels of the gate's two neighbours, at heads
above 5 cm; the same bits at 1 and 4 threads. Argument: the work folder with one folder per run."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, GATE_I, GATE_J = 10, 14, 5, 4    # make_inputs.py
CF, OPENING, BED = 0.6, 0.1, -3.0
DT, STEPS = 60.0, 780
# Water: the bay's change against the discharge file's sum, over the bay's volume. Pinned near the
# measurement (README.md): what is left is the rounding of 4-byte levels.
TOL_WATER = {100: 1e-7, 10: 1e-6}
# Gate law at heads above 5 cm: measured at most 3.4e-7 (README.md); 1e-5.
TOL_LAW, MIN_HEAD = 1e-5, 0.05


def check(root, name, dx):
    folder = os.path.join(root, name)
    console = open(os.path.join(folder, "console.txt")).read()
    metric(f"{name}: no step halved", "Time Step Reduced" not in console,
           f"{console.count('Time Step Reduced')} halvings")
    times, values = casecheck.water_levels(folder, "bay_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    flow = np.loadtxt(os.path.join(folder, "fort.107"))
    metric(f"{name}: one discharge line per step", len(flow) == STEPS and len(times) == STEPS + 1,
           f"{len(flow)} lines, {len(times)} level records")
    area = dx * dx
    bay = ((eta[:, GATE_J:, :] - BED) * area).sum(axis=(1, 2))
    moved = np.concatenate([[0.0], np.cumsum(flow[:, 1]) * DT])
    err = np.abs(bay - bay[0] + moved).max() / bay[0]
    metric(f"{name}: bay's water against the discharge file", err <= TOL_WATER[dx],
           f"largest departure {err:.2e} of the bay's volume (tolerance {TOL_WATER[dx]:.0e}); "
           f"{moved[-1]:.0f} m^3 passed in all")
    zb, zs = eta[1:, GATE_J, GATE_I - 1], eta[1:, GATE_J - 2, GATE_I - 1]
    head = zb - zs
    law = np.sign(head) * CF * OPENING * dx * np.sqrt(2.0 * 9.81 * np.abs(head))
    q = flow[:, 1]
    use = (np.abs(head) > MIN_HEAD) & (q != 0.0)
    rel = np.abs(q[use] / law[use] - 1.0)
    worst = rel.max() if rel.size else 0.0
    metric(f"{name}: discharge against the gate law at heads above 5 cm", rel.size > 0 and worst <= TOL_LAW,
           f"{rel.size} steps, largest {worst:.2e} (tolerance {TOL_LAW}); heads {head.min():.3f} to {head.max():.3f} m")
    return flow


def main():
    root = sys.argv[1]
    for dx in (100, 10):
        for s in ("open", "ebb"):
            flow = check(root, f"{s}_{dx}", dx)
            if s == "ebb":
                # No landward water at all, also in the step in which the sea rises past the bay.
                q = flow[:, 1]
                metric(f"{s}_{dx}: the ebb gate passes water seaward only", (q < 0.0).sum() == 0,
                       f"{(q < 0.0).sum()} steps landward, least {q.min():.2e} m^3/s; {(q > 0.0).sum()} steps seaward")
    same = casecheck.same_solution_bits(os.path.join(root, "open_100"), os.path.join(root, "open_100_t4"),
                                        "bay_sol.h5") and np.array_equal(
        np.loadtxt(os.path.join(root, "open_100", "fort.107")), np.loadtxt(os.path.join(root, "open_100_t4", "fort.107")))
    metric("1 and 4 threads give the same bits", same)
    casecheck.finish()


if __name__ == "__main__":
    main()
