#!/usr/bin/python3
"""Checks the dredging case with sediment transport: each size class's stored volume, in the bed layers and
in the bed beneath them, stays that of the start while the operation moves material from the channel to
the site, also once the cut has gone below the stored layers; what the channel lost and the site gained
are the log's dredged and placed volumes; no layer is left empty or negative. The layer thicknesses and
class fractions come from the ORVID bed-composition file and the bed from the morphology file (h5py), the
log through Python's csv module. Arguments: the 1-thread and 4-thread run folders. Prints one line per
metric; exits 1 on a failure."""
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

TOL_CLASS = 1e-6   # of the class's volume moved; see README
TOL_LOG = 1e-6     # of the volume dredged; see README
MIN_BELOW = 0.3    # m the deepest cut goes below the layers the cell held at the start; see README
MIN_COLUMN = 0.99  # of a cell's column thickness at the start; see README


def index(cells):
    return np.array([(j - 1) * NI + i - 1 for i, j in cells])


def bed_state(folder):
    """Per output time and cell: the bed elevation, the layer thicknesses (layer, time, cell) and the class
    fractions (class, layer, time, cell), in 8 bytes."""
    with h5py.File(os.path.join(folder, "dredge_morph.h5"), "r") as f:
        zb = -f["Simulation/Depth/Values"][:].astype(np.float64)
    with h5py.File(os.path.join(folder, "dredge_bedcomp.h5"), "r") as f:
        g = f["Simulation"]
        db = np.array([g[f"Thickness ({j})"]["Values"][:] for j in range(1, NLAY + 1)], dtype=np.float64)
        pbk = np.array([[g[f"Fraction_{k:02d} ({j})"]["Values"][:] for j in range(1, NLAY + 1)]
                        for k in range(1, NSED + 1)], dtype=np.float64)
    return zb, db, pbk


def stored(zb, db, pbk):
    """Per class, time and cell: the volume (m^3) in the layers, and in the bed between the column's bottom
    and its bottom at the start, of the bottom layer's material (negative where the column reaches below
    its start, which the bed beneath has made good)."""
    bottom = zb - db.sum(axis=0)
    layers = (db[None] * pbk).sum(axis=1)
    beneath = (bottom - bottom[0])[None] * pbk[:, NLAY - 1]
    return (layers + beneath) * AREA


def log_totals(folder):
    """The log's times and running totals of dredged and placed volume."""
    with open(os.path.join(folder, "DredgeDetailsOpNum_1.csv"), newline="") as f:
        data = np.array([[float(x) for x in r] for r in csv.reader(f) if r[0] != "time"])
    return data[:, 0], data[:, 4], data[:, 5]


def at(times, t, values):
    """The running total at time t: the last event at or before t (0 before the first)."""
    k = np.searchsorted(times, t + 1e-4, side="right") - 1
    return values[k] if k >= 0 else 0.0


def main():
    one, four = sys.argv[1], sys.argv[2]
    zb, db, pbk = bed_state(one)
    with h5py.File(os.path.join(one, "dredge_morph.h5"), "r") as f:
        times = f["Simulation/Depth/Times"][:]
    vol = stored(zb, db, pbk)
    src, site = index(CELLS["channel"]), index(CELLS["site"])
    change = vol - vol[:, :1]  # (class, time, cell)

    moved = change[:, :, site].sum(axis=2)  # each class's gain in the site, per time
    drift = np.abs(change.sum(axis=2)) / np.maximum(np.abs(moved[:, -1:]), 1.0)
    metric("each class's stored volume (layers and bed beneath) constant over the basin", drift.max() <= TOL_CLASS,
           f"max change {drift.max():.1e} of the class moved (tolerance {TOL_CLASS})")

    lt, dredged, placed = log_totals(one)
    lost = -change[:, :, src].sum(axis=(0, 2))
    gained = change[:, :, site].sum(axis=(0, 2))
    want_lost = np.array([at(lt, t, dredged) for t in times])
    want_gained = np.array([at(lt, t, placed) for t in times])
    err = max(np.abs(lost - want_lost).max(), np.abs(gained - want_gained).max()) / dredged[-1]
    metric("the channel loses the log's dredged volume, the site gains its placed volume", err <= TOL_LOG,
           f"max difference {err:.1e} of the volume dredged, {dredged[-1]:.1f} m^3 (tolerance {TOL_LOG})")

    below = float(np.max((zb[0, src] - db[:, 0, src].sum(axis=0)) - zb[-1, src]))
    metric("the cut went below the stored layers", below >= MIN_BELOW,
           f"deepest cut {below:.3f} m below the start's column (at least {MIN_BELOW})")

    column = db.sum(axis=0)
    thinnest = float((column[:, src] / column[0, src]).min())
    metric("no layer negative, the cut cells' columns kept", db.min() >= 0.0 and thinnest >= MIN_COLUMN,
           f"thinnest layer {db.min():.3g} m, thinnest column {thinnest:.4f} of its start (at least {MIN_COLUMN})")

    fine = float(moved[0, -1])
    metric("the finest class moved to the site", fine > 0.0 and abs(placed[-1] - dredged[-1]) <= 1e-6 * dredged[-1],
           f"removed {dredged[-1]:.1f} m^3, placed {placed[-1]:.1f} m^3, finest class +{fine:.2f} m^3 in the site")

    for name in ("dredge_morph.h5", "dredge_bedcomp.h5"):
        metric(f"{name}: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, name))
    with open(os.path.join(one, "DredgeDetailsOpNum_1.csv")) as a, open(os.path.join(four, "DredgeDetailsOpNum_1.csv")) as b:
        metric("the log at 1 and 4 threads identical", a.read() == b.read())
    casecheck.finish()


if __name__ == "__main__":
    main()
