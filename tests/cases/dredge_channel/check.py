#!/usr/bin/python3
"""Checks the dredging case (run in the folder run.sh made): the operation logs through Python's csv
module, the bed through h5py ("Depth" and "Morphology_Change" of the solution file). Prints one line per
metric; exits 1 when any fails."""
import csv
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import AREA, CELLS, NI, full_id  # noqa: E402

# Volumes (measured at 1 and 4 threads alike): the sums of the logs against each other and against the
# bed agree to 8.2e-7 relative (placed vs removed; 2.2e-8 for the source's loss): the bed is stored in 4
# bytes, so each cut or fill of a few centimetres carries a rounding of about 1e-7 m per cell. A row's
# removed = placed + excess holds to 1.3e-7 of the removed volume, the 7 digits the log prints. The bed of
# the restarted run is identical to the straight run's: dredging does not depend on the flow, and the
# hot-start file keeps the bed in full.
TOL_VOLUME = 2e-6
TOL_ROW = 3e-7

OPERATIONS = {1: ("channel", ["site"]), 2: ("pocket", ["berm", "north"])}


def rows(path):
    """The data rows of a log as floats (header lines skipped), and the number of header lines."""
    data, headers = [], 0
    with open(path, newline="") as f:
        for r in csv.reader(f):
            if r[0] == "time":
                headers += 1
                continue
            data.append([float(x) for x in r])
    return np.array(data), headers


def bed(folder, name):
    with h5py.File(os.path.join(folder, "dredge_morph.h5"), "r") as f:
        g = f["Simulation/" + name]
        return g["Times"][:], g["Values"][:].astype(np.float64)


def index(cells):
    return np.array([full_id(i, j) - 1 for i, j in cells])


for n in (1, 4):
    full = f"full_t{n}"
    _, change = bed(full, "Morphology_Change")
    end = change[-1]
    for op, (src, areas) in OPERATIONS.items():
        log, headers = rows(os.path.join(full, f"DredgeDetailsOpNum_{op}.csv"))
        removed, placed, excess = log[:, 1], log[:, 2], log[:, 3]
        metric(f"t{n} op {op}: one header, 24 rows", headers == 1 and len(log) == 24, f"({headers}, {len(log)})")
        worst = np.max(np.abs(removed - placed - excess) / np.maximum(removed, 1.0))
        metric(f"t{n} op {op}: every row removed = placed + excess within {TOL_ROW}", worst <= TOL_ROW, f"({worst:.1e})")
        total = removed.sum()
        loss = -end[index(CELLS[src])].sum() * AREA
        gain = sum(end[index(CELLS[a])].sum() for a in areas) * AREA
        for name, v in (("placed", placed.sum()), ("source bed loss", loss), ("placement bed gain", gain)):
            rel = abs(v - total) / total
            metric(f"t{n} op {op}: sum removed {total:.1f} m^3 = {name} within {TOL_VOLUME}", rel <= TOL_VOLUME,
                   f"({rel:.1e})")
        metric(f"t{n} op {op}: totals column = sum of removed", abs(log[-1, 4] - total) <= TOL_VOLUME * total)
    # The berm (CELL, 0.5 m thick at most) filled before the northern site took the rest.
    berm = end[index(CELLS["berm"])]
    metric(f"t{n} berm filled to its 0.5 m limit", np.allclose(berm, 0.5, atol=1e-6), f"({berm.min():.6f})")
    # Nothing else moved.
    moved = np.zeros(NI * 10, dtype=bool)
    for cells in CELLS.values():
        moved[index(cells)] = True
    metric(f"t{n} bed unchanged outside the areas", np.all(end[~moved] == 0.0))

    # A run stopped at its hot start and continued from the file ends with the same bed.
    split = f"split_t{n}"
    t_full, d_full = bed(full, "Depth")
    t_split, d_split = bed(split, "Depth")
    diff = np.max(np.abs(d_full[-1] - d_split[-1]))
    metric(f"t{n} restarted run's bed at 4 h = straight run's, bit for bit",
           np.array_equal(t_full, t_split) and np.array_equal(d_full, d_split), f"({diff:.1e} m)")
    for op in OPERATIONS:
        a, _ = rows(os.path.join(full, f"DredgeDetailsOpNum_{op}.csv"))
        b, _ = rows(os.path.join(split, f"DredgeDetailsOpNum_{op}.csv"))
        metric(f"t{n} op {op}: the restarted run's log ends with the straight run's totals",
               np.array_equal(a[-1, 4:7], b[-1, 4:7]), f"({b[-1, 4:7]} against {a[-1, 4:7]})")
    first, _ = rows(os.path.join(split, "first_op1.csv"))
    both, headers = rows(os.path.join(split, "DredgeDetailsOpNum_1.csv"))
    metric(f"t{n} the continued log keeps the first part under its one header",
           headers == 1 and len(both) == 24 and np.array_equal(both[:len(first)], first))

    # Still water stays still: the flow follows the new bed.
    with h5py.File(os.path.join(full, "dredge_wse.h5"), "r") as f:
        eta = f["Simulation/Water_Elevation/Values"][:]
    with h5py.File(os.path.join(full, "dredge_vel.h5"), "r") as f:
        vel = f["Simulation/Current_Velocity/Values"][:]
    metric(f"t{n} still water: max |eta| = 0, max |u| = 0", np.all(eta == 0.0) and np.all(vel == 0.0),
           f"({np.abs(eta).max():.1e} m, {np.abs(vel).max():.1e} m/s)")

for name in ("DredgeDetailsOpNum_1.csv", "DredgeDetailsOpNum_2.csv"):
    with open(os.path.join("full_t1", name)) as a, open(os.path.join("full_t4", name)) as b:
        metric(f"{name}: 1 and 4 threads identical", a.read() == b.read())
for name in ("dredge_morph.h5", "dredge_wse.h5", "dredge_vel.h5"):
    metric(f"{name}: 1 and 4 threads identical", casecheck.same_solution_bits("full_t1", "full_t4", name))

casecheck.finish()
