#!/usr/bin/python3
"""Checks sediment through a weir and a culvert: once the river has stopped, nothing enters or leaves the
reservoir and the basin but through the two structures, so the sediment in the water, sum(A h C), and in
the bed, sum(A dzb) (1 - porosity) rho_s, stay together what they were while the reservoir drains.
Arguments: the 1-thread and 4-thread run folders. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DAM_J, DX, FILL_HOURS, LOAD, NI  # noqa: E402

RHOSED, SOLID = 2650.0, 0.6  # kg/m^3 and 1 - porosity, the sediment's defaults
TOL_TOTAL = 5e-5   # relative; see README
MIN_PASSED = 0.01  # share of the sediment that reaches the basin after the river stops; see README


def masses(folder):
    """Times (h) and, per output time and cell, the sediment in the water and in the bed change (kg)."""
    f = h5py.File(os.path.join(folder, "res_sol.h5"), "r")["Simulation"]
    get = lambda name: f[name]["Values"][:].astype(np.float64)
    eta, conc, depth, morph = get("Water_Elevation"), get("Concentration"), get("Depth"), get("Morphology_Change")
    wet = (eta > -900.0) & (conc > -900.0)
    water = np.where(wet, (eta + depth) * np.where(wet, conc, 0.0), 0.0) * DX * DX
    bed = np.where(morph > -900.0, morph, 0.0) * DX * DX * SOLID * RHOSED
    return f["Concentration"]["Times"][:], water, bed


def main():
    one, four = sys.argv[1], sys.argv[2]
    times, water, bed = masses(one)
    total = water.sum(axis=1) + bed.sum(axis=1)
    drain = times >= FILL_HOURS - 1e-6
    start = total[drain][0]
    # Reported, not checked: the river's face also takes in sediment by diffusion, on top of the given rate.
    print(f"sediment in place when the river stops: {start:.1f} kg, the river's rate gives "
          f"{LOAD * FILL_HOURS * 3600.0:.1f} kg")
    drift = float(np.max(np.abs(total[drain] / start - 1.0)))
    metric("sediment in water and bed constant while the reservoir drains", drift <= TOL_TOTAL,
           f"max relative change {drift:.1e} (tolerance {TOL_TOTAL})")
    basin = np.arange(water.shape[1]) < (DAM_J - 1) * NI
    held = (water[:, basin] + bed[:, basin]).sum(axis=1)
    passed = float((held[-1] - held[drain][0]) / start)
    metric("sediment reaches the basin through the structures after the river stopped", passed >= MIN_PASSED,
           f"share {passed:.3f}")
    metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(one, four, "res_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
