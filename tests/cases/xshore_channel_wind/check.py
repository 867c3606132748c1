#!/usr/bin/python3
"""Checks the cross-shore channel: the alongshore current at the strings and inside against the balance of
wind stress and quadratic bed friction, Cd u² = τ, and the mean level over 12 h. Arguments: the run
folders with the offshore level string at 1 and at 4 threads, then the one without it. Prints one line per
metric; exits 1 on a failure."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ = 30, 8        # make_inputs.py
W, CD = 10.0, 0.0025  # wind speed (m/s) and bed drag coefficient of make_inputs.py
RHORATIO = 0.0012     # air over water density
TAU = RHORATIO * casecheck.hsu_cd(W) * W * W  # kinematic wind stress, m^2/s^2
UREF = math.sqrt(TAU / CD)                    # 0.27839 m/s
SOLUTION = "channel_sol.h5"

# The inflow (west) string's cells, rows 2 to 8, carry 0.9980 of the reference at 12 h: the solution files
# hold the cell velocity, which takes the string's imposed face velocity with the flow inside. 0.2 %
# measured; 0.5 %.
TOL_STRING = 0.005
# Inside (column 15, rows 2 to 8) the current is 0.9911 of the reference: 0.9 % measured (a slope of the
# level of 3e-7 against the wind set-up slope of 4.4e-6 is left there, from the outflow end); 1.5 %.
TOL_INTERIOR = 0.015
# Mean level: the largest change of the mean over one hour in 12 h, measured 0.288 mm/h (in the spin-up);
# below 1 mm/h.
TOL_DRIFT = 1.0e-3


def fields(folder):
    """Times (h), levels (m) and x velocities (m/s) as (time, row, column) arrays."""
    sim = h5py.File(os.path.join(folder, SOLUTION), "r")["Simulation"]
    times = sim["Water_Elevation/Times"][:]
    eta = sim["Water_Elevation/Values"][:].astype(np.float64).reshape(len(times), NJ, NI)
    u = sim["Current_Velocity/Values"][:][:, :, 0].astype(np.float64).reshape(len(times), NJ, NI)
    return times, eta, u


def main():
    one, four, nolevel = sys.argv[1:4]
    print(f"reference current sqrt(tau / Cd) = {UREF:.5f} m/s (tau = {TAU:.5e} m^2/s^2)")
    metric("reference current is 0.27839 m/s", abs(UREF - 0.27839) < 5e-6)
    times, eta, u = fields(one)
    metric("hourly output over 12 h", list(times) == [float(h) for h in range(13)], f"{list(times)}")
    west = u[-1, 1:, 0].mean() / UREF
    metric("inflow string's cells at 12 h / reference", abs(west - 1.0) <= TOL_STRING,
           f"{west:.4f} (tolerance {TOL_STRING})")
    east = u[-1, 1:, -1].mean() / UREF
    print(f"outflow string's cells at 12 h / reference: {east:.4f}")
    inside = u[-1, 1:, NI // 2].mean() / UREF
    metric("current inside at 12 h / reference", abs(inside - 1.0) <= TOL_INTERIOR,
           f"{inside:.4f} (tolerance {TOL_INTERIOR})")
    steady = np.abs(u[-1] - u[-2]).max() / UREF
    metric("current steady over the last hour", steady < 1e-3, f"largest change {steady:.1e} of the reference")
    slope = (eta[-1, 1:, -1].mean() - eta[-1, 1:, 0].mean()) / ((NI - 1) * 100.0)
    print(f"alongshore slope of the level at 12 h: {slope:.3e} (wind over depth tau/(g h) at 4.5 m: "
          f"{TAU / (9.81 * 4.5):.3e})")
    mean = eta.mean(axis=(1, 2))
    drift = np.abs(np.diff(mean)).max()
    metric("mean level steady over 12 h", drift < TOL_DRIFT,
           f"largest hourly change {drift * 1000:.3f} mm/h, end {mean[-1] * 1000:.3f} mm")
    metric("1 and 4 threads identical", casecheck.same_solution_bits(one, four, SOLUTION))
    t2, eta2, _ = fields(nolevel)
    metric("run without the level string: hourly output over 6 h", list(t2) == [float(h) for h in range(7)])
    mean2 = eta2.mean(axis=(1, 2))
    print(f"without the level string the mean level is {mean2[3]:.3f} m at {t2[3]:g} h and {mean2[-1]:.3f} m at "
          f"{t2[-1]:g} h")
    casecheck.finish()


if __name__ == "__main__":
    main()
