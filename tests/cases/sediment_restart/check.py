#!/usr/bin/python3
"""The restarted run's state at 6 h against what the first run wrote there, its outputs from 6 to 12 h and its
sediment budget against the continuous run's, and the restart's messages."""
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

# From 6 to 12 h every dataset of every group the restart writes is the continuous run's, bit for bit: the
# hot-start file carries the bed and layers in 8 bytes and the step of its run.
for group in ("wse", "vel", "sed", "morph", "bedcomp"):
    cont, rest = sets(f"continuous_{group}.h5"), sets(f"mixed_restart_{group}.h5")
    same = sorted(rest) == sorted(cont)
    for name in rest:
        tc, tr = cont[name]["Times"][:], rest[name]["Times"][:]
        after = tc >= 6.0 - 1e-6
        same = same and np.array_equal(tc[after], tr) and cont[name]["Values"][:][after].tobytes() == \
            rest[name]["Values"][:].tobytes()
    casecheck.metric(f"{group}: 6 to 12 h the continuous run's, bit for bit", same, f"({len(rest)} datasets)")


# The budget of the restarted run goes on from the sums the file holds: every block it prints, the
# cumulative rows and the net row against the start of the first counted step included, is the one the
# continuous run prints at that step.
cont, rest = casecheck.sediment_budgets("continuous.txt"), casecheck.sediment_budgets("mixed_restart.txt")
casecheck.metric("the budget of the restart is the continuous run's, every row of every step",
                 len(rest) > 0 and rest == cont[len(cont) - len(rest):],
                 f"({len(rest)} steps; last cumulative row: {next((r for r in rest[-1] if 'Cumulative' in r), '')})"
                 if rest else "")

log = open("mixed_restart.txt").read()
casecheck.metric("the restart reads every sediment dataset and the step of its run",
                 "Unable to find" not in log and "Problem reading" not in log and "Read sediment concentration" in log
                 and "Read the step of the run: Double_Precision_State" in log)
casecheck.finish()
