#!/usr/bin/python3
"""Checks the layered settling basin: each class's sand in the water and in the bed layers (thickness times
fraction of every layer), as the output file stores them, stays what it was at the start, relative to what
settled of it; each cell's layer column grows by its bed change; 1 and 4 threads write the same fields.
Arguments: the run folders at 1 and 4 threads."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DX, NK, NL  # noqa: E402

RHOSED, SOLID = 2650.0, 0.6  # kg/m^3 and 1 - porosity, the sediment's defaults
TOL_CLASS = 1e-5   # each class's water + layers against the start, relative to what settled; see README
TOL_COLUMN = 1e-6  # each cell's layer column against its bed change, m; see README

one, four = sys.argv[1], sys.argv[2]
sim = h5py.File(os.path.join(one, "basin_sol.h5"), "r")["Simulation"]
get = lambda name: sim[name]["Values"][:].astype(np.float64)
h = get("Water_Elevation") + get("Depth")
thick = np.array([get(f"Thickness ({j})") for j in range(1, NL + 1)])  # layer, time, cell
frac = np.array([[get(f"Fraction_{k:02d} ({j})") for j in range(1, NL + 1)] for k in range(1, NK + 1)])
for k in range(1, NK + 1):
    water = (h * get(f"Concentration_{k:02d}")).sum(axis=1) * DX * DX
    layers = (thick * frac[k - 1]).sum(axis=0).sum(axis=1) * DX * DX * SOLID * RHOSED
    total = water + layers
    settled = water[0] - water[-1]
    drift = float(np.max(np.abs(total - total[0]))) / settled
    metric(f"class {k}: sand of water and layers in the output file against the start", settled > 0.0 and drift <= TOL_CLASS,
           f"(largest change {drift:.2e} of the {settled:.1f} kg settled, tolerance {TOL_CLASS})")
morph = get("Morphology_Change")
column = thick.sum(axis=0)
err = float(np.abs((column - column[0]) - morph).max())
metric(f"each cell's layer column grows by its bed change ({morph[-1].min():.2e} to {morph[-1].max():.2e} m)",
       err <= TOL_COLUMN, f"(largest difference {err:.2e} m)")
metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(one, four, "basin_sol.h5"))
casecheck.finish()
