#!/usr/bin/python3
"""Checks the wind-driven basin: a uniform salinity stays uniform, and the salt of a front stays in the
basin, both measured on the stored salinity and water levels; 1 and 4 threads write the same bits.
Arguments: the uniform run at 1 and 4 threads, the front run at 1 and 4 threads. Prints one line per
metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402
from make_inputs import DX, NI, ROW_DEPTH  # noqa: E402

UNIFORM_TOL = 0.0   # relative to 30 ppt: identical; see README
SALT_TOL = 2e-8     # relative to the salt at the start
SOL = "basin_sol.h5"  # the solution file: water level, velocity and salinity


def stored(folder):
    """Times (h), salinity (ppt) and water depth (m) of every listed step, in double."""
    f = h5py.File(os.path.join(folder, SOL), "r")["Simulation"]
    sal, wse = f["Salinity"], f["Water_Elevation"]
    depth = np.repeat(np.array(ROW_DEPTH), NI)  # grid-file order: along x first
    return sal["Times"][:], sal["Values"][:].astype(np.float64), wse["Values"][:].astype(np.float64) + depth


def main():
    u1, u4, f1, f4 = sys.argv[1:5]
    metric("1 and 4 threads write identical fields",
           all(casecheck.same_solution_bits(a, b, SOL) for a, b in ((u1, u4), (f1, f4))))
    t, s, h = stored(u1)
    metric("the hours 0 to 12", np.allclose(t, np.arange(13.0)), f"({t})")
    moved = float(np.abs(h[-1] - h[0]).max())
    metric("the wind sets the water up", moved > 5e-3, f"(level moved {moved:.3f} m)")
    drift = float(np.abs(s / 30.0 - 1.0).max())
    metric("a uniform salinity stays uniform", drift <= UNIFORM_TOL, f"(largest {drift:.2e} of 30 ppt)")
    t, s, h = stored(f1)
    area = DX * DX
    salt = (area * h * s).sum(axis=1)
    water = (area * h).sum(axis=1)
    err = float(np.abs(salt / salt[0] - 1.0).max())
    werr = float(np.abs(water / water[0] - 1.0).max())
    metric("the salt of a front stays", err <= SALT_TOL, f"(largest change {err:.2e} of the salt; water {werr:.2e})")
    mixed = float(s[-1].max() - s[-1].min())
    metric("the front has mixed", 0.0 < mixed < 30.0 - 0.5, f"(range at 12 h {mixed:.2f} ppt)")
    casecheck.finish()


if __name__ == "__main__":
    main()
