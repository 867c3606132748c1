#!/usr/bin/python3
"""The layered bank at the start and the end: the bed at the repose slope, every cell's layer column as much
thicker or thinner as its bed rose or fell, each class's volume in the layers kept, the cells that took the
slid sand covered by the mixture of the layers the crest gave (fine, medium and coarse), the crest dug down
to the coarse sand; the two thread counts bit for bit."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ, DX = 20, 3, 2.0
REPOSE = math.tan(math.radians(32.0))
NL, NK = 5, 3

for folder in sys.argv[1:]:
    sim = h5py.File(os.path.join(folder, "bank_sol.h5"), "r")["Simulation"]
    get = lambda name: sim[name]["Values"][:].astype(np.float64)
    zb = -get("Depth")
    thick = np.array([get(f"Thickness ({j})") for j in range(1, NL + 1)])  # layer, time, cell
    frac = np.array([[get(f"Fraction_{k:02d} ({j})") for j in range(1, NL + 1)] for k in range(1, NK + 1)])
    last = zb[-1].reshape(NJ, NI)
    steep = max(np.abs(np.diff(last, axis=1)).max(), np.abs(np.diff(last, axis=0)).max()) / DX
    casecheck.metric(f"{folder}: steepest face {steep:.6f} against {REPOSE:.6f} + 1e-4", steep <= REPOSE + 1e-4)
    dz = zb[-1] - zb[0]
    column = thick.sum(axis=0)
    err = np.abs((column[-1] - column[0]) - dz).max()
    casecheck.metric(f"{folder}: each column's thickness follows its bed change (largest bed change "
                     f"{np.abs(dz).max():.3f} m)", err <= 1e-6, f"(largest difference {err:.2e} m)")
    vol = (thick[None] * frac).sum(axis=1).sum(axis=-1) * DX * DX  # class, time
    moved = np.abs(dz[dz < 0]).sum() * DX * DX
    worst = np.abs(vol[:, -1] - vol[:, 0]).max()
    casecheck.metric(f"{folder}: each class's volume in the layers kept ({moved:.3f} m^3 slid)", worst <= 1e-6,
                     f"(largest change {worst:.2e} m^3; volumes {', '.join(f'{v:.3f}' for v in vol[:, 0])})")
    gained, lost = dz > 0.1, dz < -0.16
    top = frac[:, 0, -1, :]  # class, cell: the mixing layer at the end
    casecheck.metric(f"{folder}: {gained.sum()} cells that took over 0.1 m are covered by the slid mixture",
                     gained.any() and bool(np.all(top[1, gained] > 0.1) and np.all(top[2, gained] > 0.1)),
                     f"(medium {top[1, gained].min():.3f}, coarse {top[2, gained].min():.3f} at least)")
    casecheck.metric(f"{folder}: {lost.sum()} cells that gave over 0.16 m are dug down to the coarse sand",
                     lost.any() and bool(np.all(np.abs(top[:, lost] - np.array([[0.05], [0.05], [0.9]])) < 1e-5)))
casecheck.metric("1 and 4 threads bit for bit", casecheck.same_solution_bits(sys.argv[1], sys.argv[2], "bank_sol.h5"))
casecheck.finish()
