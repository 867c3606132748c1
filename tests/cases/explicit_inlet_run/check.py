#!/usr/bin/python3
"""Checks the explicit inlet runs. The sea string imposes its level unramped from the first step, so at every
output hour after the start the level of its cells is the sum of its constituents
    eta(t) = sum_k f_k a_k cos(sigma_k (t + t0) + (V0+u)_k - g_k),
with the speeds sigma, amplitudes a, phases g, nodal factors f and equilibrium arguments V0+u of the run's
summary, t in hours from the start and t0 the hours from 1 January 0 h of the start year to the start.
The culvert fills and empties the pond behind the north bank with the tide; at the closed head of the
channel the current is the river's, eastward. Arguments: the 1-thread and 4-thread run folders. Prints one line per
metric; exits 1 on a failure."""
import math
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI = 100
T0 = (31 + 29 + 14) * 24 + 6  # 2016-03-15 06:00, hours into the year
MOUTH = [NI - 1 + NI * j for j in range(10)]  # 0-based grid-file indices of the sea string's cells
POND = 43 - 1 + NI * 12  # column 43, row 13
HEAD = 1 - 1 + NI * 4     # column 1, row 5
# The constituents of the summary are rounded to three decimals (factors) and 0.01 degree (arguments):
# a few 1e-5 m of the sum. The level is 4-byte.
TOL = 2.0e-4  # m


def main():
    runs = sys.argv[1:]
    for run in runs:
        console = open(os.path.join(run, "console.txt")).read().splitlines()
        metric(f"{run}: end block", "  END OF SIMULATION " in console)
        con = casecheck.constituents(console)
        metric(f"{run}: two constituents in the summary", len(con) == 2, str(len(con)))
        times, values = casecheck.water_levels(run, "explicit_inlet_wse.h5")
        hourly = list(times) == [float(h) for h in range(13)]
        metric(f"{run}: levels every hour, 0 to 12 h", hourly, "" if hourly else str(times))
        worst = max(abs(float(values[k, c]) - sum(f * a * math.cos(math.radians(sp * (times[k] + T0) + vu - g))
                                                  for sp, a, g, f, vu in con))
                    for k in range(1, len(times)) for c in MOUTH)
        metric(f"{run}: largest departure of the sea string from the constituent sum", worst < TOL,
               f"{worst * 1000:.3f} mm (tolerance {TOL * 1000:g} mm)")
        pond = values[:, POND]
        moved = float(np.max(pond) - np.min(pond))
        metric(f"{run}: the culvert moves the pond level", moved > 0.05, f"range {moved:.3f} m")
        u = h5py.File(os.path.join(run, "explicit_inlet_vel.h5"), "r")["Simulation/Current_Velocity/Values"][:]
        uhead = float(np.mean(u[1:, HEAD, 0]))
        metric(f"{run}: the river flows east at the head of the channel", uhead > 0.0, f"mean {uhead:.4f} m/s")
    metric(f"{runs[1]}: levels identical to {runs[0]}",
           casecheck.same_solution_bits(runs[0], runs[1], "explicit_inlet_wse.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
