#!/usr/bin/python3
"""The bank's bed at the start and the end: no face steeper than the repose slope and the trigger margin,
the volume kept; the two thread counts bit for bit."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ, DX = 20, 3, 2.0
REPOSE = math.tan(math.radians(32.0))

for folder in sys.argv[1:]:
    d = h5py.File(os.path.join(folder, "bank_sol.h5"), "r")["Simulation/Depth"]
    zb = -d["Values"][:].astype(np.float64)
    first, last = zb[0].reshape(NJ, NI), zb[-1].reshape(NJ, NI)
    steep0 = np.abs(np.diff(first, axis=1)).max() / DX
    steep = max(np.abs(np.diff(last, axis=1)).max(), np.abs(np.diff(last, axis=0)).max()) / DX
    casecheck.metric(f"{folder}: steepest face {steep:.6f} (from {steep0:.4f}) against {REPOSE:.6f} + 1e-4",
                     steep <= REPOSE + 1e-4 and steep0 > REPOSE + 0.1)
    v0, v1 = first.sum() * DX * DX, last.sum() * DX * DX
    casecheck.metric(f"{folder}: bed volume {v1:.6f} m^3 against {v0:.6f} m^3", abs(v1 - v0) <= 1e-5)
casecheck.metric("1 and 4 threads bit for bit", casecheck.same_solution_bits(sys.argv[1], sys.argv[2], "bank_sol.h5"))
casecheck.finish()
