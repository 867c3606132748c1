#!/usr/bin/python3
"""Checks the culvert-basins runs: the levels beside the structures settle without a swing, the recorded
discharges (the culvert lines of the console, "fort.108") against the water basin A lost in each step, the
water of both basins kept, and the same bits at 1 and 4 threads. Argument: the work folder."""
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, DAM_J, WEIR_I = 10, 21, 10.0, 11, 5    # make_inputs.py
BED, DT, STEPS = -2.0, 30.0, 120
SETTLED = 20          # steps: the first 10 min are the start
NOISE = 1e-6          # m: level changes below this are the last digits of 4-byte levels
# Pinned near the measurements (README.md).
TOL_STEP = {"culvert": 8e-4, "weir": 5e-4}   # m^3 per step (README.md: 4-byte levels, the culvert line's decimals)
TOL_WATER = 1e-6


def check(root, name, weir):
    folder = os.path.join(root, name)
    times, values = casecheck.water_levels(folder, "basins_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    metric(f"{name}: one level record per step", len(times) == STEPS + 1, f"{len(times)} records")
    a = ((eta[:, DAM_J:, :] - BED) * DX * DX).sum(axis=(1, 2))
    b = ((eta[:, :DAM_J - 1, :] - BED) * DX * DX).sum(axis=(1, 2))
    total = a + b
    err = np.abs(total - total[0]).max() / total[0]
    metric(f"{name}: water of both basins kept", err <= TOL_WATER, f"largest departure {err:.2e} of the water")
    console = open(os.path.join(folder, "console.txt")).read()
    q = np.array([float(x) for x in re.findall(r"Culvert +1 Flow +(\S+) m\^3/s", console)])
    metric(f"{name}: one culvert line per step", len(q) == STEPS, f"{len(q)} lines")
    if weir:
        q = q + np.loadtxt(os.path.join(folder, "fort.108"))[:, 1]
    moved = -(a[1:] - a[:-1])
    diff = np.abs(q * DT - moved).max()
    kind = "weir" if weir else "culvert"
    metric(f"{name}: recorded discharge x step against the water moved", diff <= TOL_STEP[kind],
           f"largest {diff:.2e} m^3 per step (tolerance {TOL_STEP[kind]:.1e}); {moved.sum():.3f} m^3 moved in all")
    cells = [(DAM_J, 0), (DAM_J - 2, 0)] + ([(DAM_J, WEIR_I - 1), (DAM_J - 2, WEIR_I - 1)] if weir else [])
    swings = 0
    for j, i in cells:
        d = np.diff(eta[:, j, i])[SETTLED:]
        big = np.abs(d) > NOISE
        swings += int(np.sum((d[1:] * d[:-1] < 0) & big[1:] & big[:-1]))
    metric(f"{name}: no swing of the levels beside the structures after 10 min", swings == 0,
           f"{swings} alternations; final difference {eta[-1, DAM_J, 0] - eta[-1, DAM_J - 2, 0]:.2e} m")


def main():
    root = sys.argv[1]
    for kind in ("culvert", "weir"):
        check(root, f"{kind}_t1", kind == "weir")
        same = casecheck.same_solution_bits(os.path.join(root, f"{kind}_t1"), os.path.join(root, f"{kind}_t4"),
                                            "basins_sol.h5")
        metric(f"{kind}: 1 and 4 threads give the same bits", same)
    casecheck.finish()


if __name__ == "__main__":
    main()
