#!/usr/bin/python3
"""Checks the explicit wind set-up of the closed basin against the steady balance of surface stress and
surface slope, g h dη/dx = τ, with τ = ρa/ρw · Cd · W² and Cd from the Hsu (1988) drag law, and against the
implicit solver on the same files. The slope is averaged over the last two seiche periods of the run.
Arguments: the explicit run folders at 1 and 4 threads, then the implicit run folder."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, DEPTH = 100, 5, 100.0, 5.0  # examples/wind
W, RHORATIO, G, KAPPA = 10.0, 0.0012, 9.81, 0.4
CD = (KAPPA / (14.56 - 2.0 * math.log(W))) ** 2
SLOPE = RHORATIO * CD * W * W / (G * DEPTH)  # 3.950e-6
PERIOD_H = 2.0 * NI * DX / math.sqrt(G * DEPTH) / 3600.0  # first seiche, 0.793 h


def mean_slope(folder):
    """End-cell slope averaged (trapezoids) over the last two seiche periods of the levels written."""
    times, values = casecheck.water_levels(folder, "wind_sol.h5")
    keep = times >= times[-1] - 2.0 * PERIOD_H - 1e-6
    t = times[keep]
    s = np.array([casecheck.end_slope(values[k], NI, NJ, DX) for k in np.nonzero(keep)[0]])
    return float(np.sum(0.5 * (s[1:] + s[:-1]) * np.diff(t)) / (t[-1] - t[0])), float(t[-1])


def main():
    one, four, implicit = sys.argv[1:4]
    metric("reference slope is 3.950e-6", abs(SLOPE - 3.950e-6) < 5e-10)
    exp, tend = mean_slope(one)
    imp, _ = mean_slope(implicit)
    metric("the run reached 48 h", abs(tend - 48.0) < 1e-4, f"{tend:.4f} h")
    # Measured 1.00011 of the reference and 0.99901 of the implicit solver's slope; 0.2 % each.
    metric("explicit slope within 0.2 % of tau/(g h)", abs(exp / SLOPE - 1.0) <= 0.002, f"{exp / SLOPE:.5f}")
    metric("explicit slope within 0.2 % of the implicit one", abs(exp / imp - 1.0) <= 0.002,
           f"{exp / imp:.5f} (implicit {imp / SLOPE:.5f} of the reference)")
    metric("1 and 4 threads write identical levels", casecheck.same_solution_bits(one, four, "wind_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
