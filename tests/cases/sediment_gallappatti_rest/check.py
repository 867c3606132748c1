#!/usr/bin/python3
"""Every concentration and bed change of the basin at rest finite and zero, in every output, for each run."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

for folder in sys.argv[1:]:
    sim = h5py.File(os.path.join(folder, "basin_sol.h5"), "r")["Simulation"]
    for name in ("Concentration", "Morphology_Change"):
        v = sim[name]["Values"][:].astype(np.float64)
        casecheck.metric(f"{folder}: {name} finite and 0 at {len(v)} times", bool(np.all(np.isfinite(v))) and
                         float(np.abs(v).max()) == 0.0, f"(largest {np.nanmax(np.abs(v)):.3g})")
casecheck.finish()
