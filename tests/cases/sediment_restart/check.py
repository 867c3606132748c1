#!/usr/bin/python3
"""The restarted run's state at 6 h against what the first run wrote there, its bed change at 12 h against
the continuous run's, and the restart's messages."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402


def sets(name):
    return h5py.File(name, "r")["Simulation"]


# The restart's first output (6 h, before any step) holds what the first run wrote at 6 h, bit for bit.
for group, names in (("morph", ["Depth"]), ("sed", ["Concentration"]),
                     ("bedcomp", [f"Thickness ({j})" for j in range(1, 6)] +
                      [f"Fraction_0{k} ({j})" for k in range(1, 4) for j in range(1, 6)])):
    first, again = sets(f"mixed_{group}.h5"), sets(f"mixed_restart_{group}.h5")
    for name in names:
        a, b = first[name], again[name]
        ok = a["Times"][-1] == 6.0 and b["Times"][0] == 6.0 and np.array_equal(a["Values"][-1], b["Values"][0])
        casecheck.metric(f"{name} at 6 h read back as written", ok)

# The continued bed change at 12 h against the continuous run's.
cont, rest = sets("continuous_morph.h5")["Morphology_Change"], sets("mixed_restart_morph.h5")["Morphology_Change"]
ok_times = cont["Times"][-1] == 12.0 and rest["Times"][-1] == 12.0
c, r = cont["Values"][-1].astype(np.float64), rest["Values"][-1].astype(np.float64)
scale = np.abs(c).max()
diff = np.abs(r - c).max() / scale
casecheck.metric("bed change at 12 h against the continuous run", ok_times and diff <= 1e-5,
                 f"(largest difference {100 * diff:.4f} % of the largest change {1000 * scale:.2f} mm)")

log = open("mixed_restart.txt").read()
casecheck.metric("the restart reads every sediment dataset",
                 "Unable to find" not in log and "Problem reading" not in log and "Read sediment concentration" in log)
casecheck.finish()
