#!/usr/bin/python3
"""The sediment example at datum 0 and at +500 m: the bed change of every cell, as the output file stores
it, alike at both datums, and the mean bed change too. Arguments: the two run folders."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

TOL_MEAN = 1e-4  # m, the mean bed change; see README
TOL_CELL = 1e-3  # m, each cell's


def change(folder):
    f = h5py.File(os.path.join(folder, "channel_morph.h5"), "r")["Simulation"]
    return f["Morphology_Change"]["Values"][-1].astype(np.float64)


a, b = change(sys.argv[1]), change(sys.argv[2])
metric("the bed moves at datum 0", float(np.abs(a).max()) > 1e-3,
       f"(largest change {np.abs(a).max():.4f} m, mean {a.mean() * 1000:.3f} mm)")
dm = abs(float(a.mean() - b.mean()))
metric("mean bed change at +500 m against datum 0", dm <= TOL_MEAN,
       f"({b.mean() * 1000:.4f} mm against {a.mean() * 1000:.4f} mm, difference {dm:.2e} m, tolerance {TOL_MEAN} m)")
dc = float(np.abs(a - b).max())
metric("each cell's bed change at +500 m against datum 0", dc <= TOL_CELL,
       f"(largest difference {dc:.2e} m at cell {int(np.abs(a - b).argmax()) + 1}, tolerance {TOL_CELL} m)")
casecheck.finish()
