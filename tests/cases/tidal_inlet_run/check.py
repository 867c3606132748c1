#!/usr/bin/python3
"""Checks the tidal inlet runs against the sum of their constituents: after the ramp the level at the
middle cell of the sea string (the incident direction puts no phase lag there) is
    eta(t) = sum_k f_k a_k cos(sigma_k (t + t0) + (V0+u)_k - g_k),
with the speeds sigma, amplitudes a, phases g, nodal factors f and equilibrium arguments V0+u the run's
summary lists, t in hours from the start and t0 the hours from 1 January 0 h of the start year to the
start. Arguments: the 1-thread and 4-thread run folders. Prints one line per metric; exits 1 on a
failure."""
import math
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

T0 = (31 + 29 + 14) * 24 + 6  # 2016-03-15 06:00, hours into the year
MID = 40 + 40 * 11 - 1  # column 40, row 12: the string's middle cell, 0-based grid-file index
# Measured: 0.17 mm; the summary's rounding of the factors to three decimals and of the arguments to
# 0.01 degree accounts for a few 1e-5 m of it.
TOL = 1.0e-3  # m
SUMMARY = ("    Tidal Boundary:             1", "      Incident Direction:       315.000 deg", "  END OF SIMULATION ")


def main():
    runs = sys.argv[1:]
    for run in runs:
        console = open(os.path.join(run, "console.txt")).read().splitlines()
        missing = [line for line in SUMMARY if line not in console]
        metric(f"{run}: summary and end block", not missing, f"missing: {missing}" if missing else "")
        con = casecheck.constituents(console)
        metric(f"{run}: four constituents in the summary", len(con) == 4, str(len(con)))
        times, values = casecheck.water_levels(run, "inlet_wse.h5")
        hourly = list(times) == [float(h) for h in range(13)]
        metric(f"{run}: levels every hour, 0 to 12 h", hourly, "" if hourly else str(times))
        worst = max(abs(float(values[k, MID]) - sum(f * a * math.cos(math.radians(sp * (times[k] + T0) + vu - g))
                                                    for sp, a, g, f, vu in con))
                    for k in range(3, len(times)))
        metric(f"{run}: largest departure from the constituent sum after 3 h", worst < TOL,
               f"{worst * 1000:.3f} mm (tolerance {TOL * 1000:g} mm)")
    metric(f"{runs[1]}: levels identical to {runs[0]}", casecheck.same_solution_bits(runs[0], runs[1], "inlet_wse.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
