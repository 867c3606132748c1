#!/usr/bin/python3
"""Checks the settling basin at three datums: the sediment of water and bed, as the output file stores
them, stays what it was at the start; the budget's last "Net" row closes and agrees with its last
"Cumulative" row; the bed change is the same at every datum; 1 and 4 threads write the same fields.
Arguments: the run folders at 0.5, 10 and 100 m, and the one at 100 m on 4 threads."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DX  # noqa: E402

RHOSED, SOLID = 2650.0, 0.6  # kg/m^3 and 1 - porosity, the sediment's defaults
TOL_STORED = 1e-5  # sediment of water and bed against the start, relative to the settled mass; see README
TOL_NET = 1e-3     # the "Net" row's % error, per cent
TOL_DATUM = 2e-6   # the settled bed against the one at 0.5 m, relative; see README


def stored(folder):
    """The sediment in the water and in the bed (kg) at every output time, and the last bed change (m)."""
    f = h5py.File(os.path.join(folder, "basin_sol.h5"), "r")["Simulation"]
    get = lambda name: f[name]["Values"][:].astype(np.float64)
    eta, conc, depth, morph = get("Water_Elevation"), get("Concentration"), get("Depth"), get("Morphology_Change")
    water = ((eta + depth) * conc).sum(axis=1) * DX * DX
    bed = morph.sum(axis=1) * DX * DX * SOLID * RHOSED
    return water, bed, morph[-1]


def last_row(folder, name):
    """The last budget row `name` of the console: storage, efflux, erosion, deposition, balance, % error."""
    rows = [line for line in open(os.path.join(folder, "console.txt")) if line.startswith(f" {name} ")]
    return [float(x) for x in rows[-1].split()[1:]]


def main():
    folders = sys.argv[1:4]
    first = None
    for folder in folders:
        water, bed, morph = stored(folder)
        total = water + bed
        drift = float(np.max(np.abs(total - total[0]))) / bed[-1]
        metric(f"{folder}: sediment of water and bed in the output file against the start", drift <= TOL_STORED,
               f"(largest change {drift:.2e} of the settled {bed[-1]:.3f} kg, tolerance {TOL_STORED})")
        net, cum = last_row(folder, "Net"), last_row(folder, "Cumulative")
        metric(f"{folder}: the last \"Net\" row closes", abs(net[5]) <= TOL_NET,
               f"({net[5]:.2e} %, deposition {net[3]:.2e} m^3, tolerance {TOL_NET} %)")
        # Printed with three digits: the two rows alike to those digits.
        metric(f"{folder}: \"Net\" and \"Cumulative\" deposition alike", net[3] == cum[3] and net[0] == cum[0],
               f"({net[3]:.2e} and {cum[3]:.2e} m^3, storage {net[0]:.2e} and {cum[0]:.2e} m^3)")
        if first is None:
            first = morph
            metric(f"{folder}: sand settled", float(morph.min()) > 0.0, f"(least bed change {morph.min():.3e} m)")
        else:
            diff = float(np.max(np.abs(morph - first))) / float(np.max(first))
            metric(f"{folder}: each cell's bed change against the one at {folders[0]}", diff <= TOL_DATUM,
                   f"(largest difference {diff:.2e} of the change, tolerance {TOL_DATUM})")
    metric("1 and 4 threads write identical fields", casecheck.same_solution_bits(folders[2], sys.argv[4], "basin_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
