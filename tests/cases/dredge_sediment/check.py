#!/usr/bin/python3
"""Checks the dredging case with sediment transport: each size class's volume in the bed layers over the
source and the placement cells (sum of cell area x layer thickness x class fraction, from the thicknesses
and fractions of the ORVID bed-composition file, read with h5py) stays that of the start while the
operation moves material from the channel to the site; the logs through Python's csv module. Arguments: the
1-thread and 4-thread run folders. Prints one line per metric; exits 1 on a failure."""
import csv
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import AREA, CELLS, NI, NLAY, NSED  # noqa: E402

TOL_CLASS = 1e-5  # relative to the class's volume over the cells; see README
MIN_MOVED = 0.1   # m^3 of the finest class at least in the site's layers at the end; see README


def index(cells):
    return np.array([(j - 1) * NI + i - 1 for i, j in cells])


def class_volumes(folder, cells):
    """Per output time and class: the volume of the class in the layers of the cells (m^3)."""
    with h5py.File(os.path.join(folder, "dredge_bedcomp.h5"), "r") as f:
        g = f["Simulation"]
        v = 0.0
        vols = []
        for k in range(1, NSED + 1):
            v = sum(g[f"Thickness ({j})"]["Values"][:][:, cells].astype(np.float64) *
                    g[f"Fraction_{k:02d} ({j})"]["Values"][:][:, cells].astype(np.float64) for j in range(1, NLAY + 1))
            vols.append(v.sum(axis=1) * AREA)
        return np.array(vols).T  # (times, classes)


def removed_placed(folder):
    with open(os.path.join(folder, "DredgeDetailsOpNum_1.csv"), newline="") as f:
        data = np.array([[float(x) for x in r] for r in csv.reader(f) if r[0] != "time"])
    return data[:, 1].sum(), data[:, 2].sum()


def main():
    one, four = sys.argv[1], sys.argv[2]
    both = index(CELLS["channel"] + CELLS["site"])
    vols = class_volumes(one, both)
    drift = float(np.max(np.abs(vols / vols[0] - 1.0)))
    metric("each class's volume over source and placement constant", drift <= TOL_CLASS,
           f"max relative change {drift:.1e} (tolerance {TOL_CLASS})")
    site = class_volumes(one, index(CELLS["site"]))
    fine = float(site[-1, 0] - site[0, 0])
    removed, placed = removed_placed(one)
    metric("the operation moved material, the finest class with it", removed > 0 and abs(placed - removed) <= 1e-6 * removed
           and fine >= MIN_MOVED, f"removed {removed:.1f} m^3, placed {placed:.1f} m^3, finest class +{fine:.2f} m^3 in the site")
    for name in ("dredge_morph.h5", "dredge_bedcomp.h5"):
        metric(f"{name}: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, name))
    with open(os.path.join(one, "DredgeDetailsOpNum_1.csv")) as a, open(os.path.join(four, "DredgeDetailsOpNum_1.csv")) as b:
        metric("the log at 1 and 4 threads identical", a.read() == b.read())
    casecheck.finish()


if __name__ == "__main__":
    main()
