#!/usr/bin/python3
"""The example's sediment and morphology files at 1 and 4 threads bit for bit, and sediment moving in both."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
for name in ("channel_sed.h5", "channel_morph.h5", "channel_vel.h5"):
    casecheck.metric(f"{name} at 1 and 4 threads bit for bit", casecheck.same_solution_bits(one, four, name))
sed = h5py.File(os.path.join(one, "channel_sed.h5"), "r")["Simulation/Concentration/Values"][-1]
morph = h5py.File(os.path.join(one, "channel_morph.h5"), "r")["Simulation/Morphology_Change/Values"][-1]
casecheck.metric("sediment in the water and the bed moving", float(np.min(sed)) > 0.0 and float(np.abs(morph).max()) > 0.0,
                 f"(least concentration {np.min(sed):.3g} kg/m^3, largest bed change {np.abs(morph).max():.3g} m)")
casecheck.finish()
