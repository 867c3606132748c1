#!/usr/bin/python3
"""Checks "Vol_Per_Err" against the volume balance of each step formed here from the stored depths.
Arguments: the 1-thread and 4-thread folders of the wind-and-rain run; the rest and rain runs lie beside
them. Prints one line per metric; exits 1 on a failure."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DT, DX, RAIN, RAMP  # noqa: E402

AREA = DX * DX
# One unit in the last place of a 4-byte depth below 8 m (4.8e-7 m) times the cell area is 4.8e-3 m^3:
# the rounding of the volume terms each residual is formed from. Measured at most 4.7e-3 m^3: 1e-2 m^3.
TOL_CELL = 1.0e-2
# Rain alone moves no water between cells, so each cell's residual is its depth change less the rain of the
# step, formed here; they differ by the rounding of the percentage: measured 1.9e-6 m^3, 1e-5 m^3.
TOL_RAIN = 1.0e-5
# Over the closed basin the fluxes cancel: the summed residuals are the summed depth changes less the rain.
# Measured 2.4e-4 m^3 over 120 cells (the rounding above, added up): 1e-3 m^3.
TOL_SUM = 1.0e-3


def load(folder, name):
    """Times (h), Vol_Per_Err (percent) and total depth (m) of every listed step."""
    sim = h5py.File(os.path.join(folder, name), "r")["Simulation"]
    t = sim["Vol_Per_Err/Times"][:]
    return t, sim["Vol_Per_Err/Values"][:].astype(np.float64), sim["Total_Water_Depth/Values"][:].astype(np.float64)


def ramp(t):
    return 0.5 - 0.5 * math.cos(math.pi * min(t, RAMP) / RAMP)


def balances(t, h, rain):
    """Per listed step after the first: the depth change times the area less the rain of the step (m^3)."""
    return [(h[n] - h[n - 1]) * AREA - AREA * rain * ramp(t[n]) * DT / 3600.0 for n in range(1, len(t))]


def main():
    one, four = sys.argv[1], sys.argv[2]
    work = os.path.dirname(os.path.abspath(one))

    t, pct, h = load(os.path.join(work, "rest"), "rest_sol.h5")
    metric("basin at rest: every residual 0", len(t) == 21 and not np.any(pct), f"max {np.abs(pct).max():.1e} %")

    t, pct, h = load(os.path.join(work, "rain"), "rain_sol.h5")
    res = pct * AREA * h / 100.0
    err = max(float(np.abs(res[n] - b).max()) for n, b in enumerate(balances(t, h, RAIN), start=1))
    metric("rain: each cell's residual is its depth change less the step's rain", err <= TOL_RAIN,
           f"max difference {err:.1e} m^3 (rain {AREA * RAIN * DT / 3600.0:.0f} m^3 a step)")
    metric("rain: no residual beyond the rounding", float(np.abs(res).max()) <= TOL_CELL,
           f"max {np.abs(res).max():.1e} m^3")

    t, pct, h = load(one, "windrain_sol.h5")
    res = pct * AREA * h / 100.0
    moved = max(float(np.abs(b).max()) for b in balances(t, h, RAIN))
    metric("wind and rain: the water moves between cells", moved > 10.0, f"up to {moved:.0f} m^3 a step in a cell")
    metric("wind and rain: 0 before the first step and no dry cell", not np.any(pct[0]) and pct.min() > -900.0)
    cell = float(np.abs(res).max())
    metric("wind and rain: each cell's residual within the rounding", cell <= TOL_CELL, f"max {cell:.1e} m^3")
    total = max(abs(float(res[n].sum() - b.sum())) for n, b in enumerate(balances(t, h, RAIN), start=1))
    metric("wind and rain: summed residuals are the basin's depth change less the rain", total <= TOL_SUM,
           f"max difference {total:.1e} m^3")
    t4, pct4, _ = load(four, "windrain_sol.h5")
    metric("1 and 4 threads write identical residuals", np.array_equal(t, t4) and np.array_equal(pct, pct4))
    casecheck.finish()


if __name__ == "__main__":
    main()
