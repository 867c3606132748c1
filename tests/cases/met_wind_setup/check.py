#!/usr/bin/python3
"""Checks the wind set-up of the closed basin against the steady balance of surface stress and surface
slope, g h dη/dx = τ, with τ = ρa/ρw · Cd · W² and Cd from the Hsu (1988) drag law. Arguments: the run
folders in pairs, 1 thread then 4 threads, Eulerian pair first. Prints one line per metric; exits 1 on a
failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, DEPTH = 100, 5, 100.0, 5.0  # examples/wind
W = 10.0       # m/s, from the west, measured at 10 m
RHORATIO = 0.0012
G = 9.81
hsu_cd = casecheck.hsu_cd
TAU = RHORATIO * hsu_cd(W) * W * W  # kinematic stress, m^2/s^2
SLOPE = TAU / (G * DEPTH)           # 3.950e-6
# Measured: the end-cell slope is 1.0011 of the reference from 2.5 h on. The step from each wall cell to
# its neighbour is 6 % steeper than the rest (the cell gradient at a wall), which adds 0.1 % over the 99
# steps; 0.5 % holds that and little more.
TOL_SLOPE = 0.005
# Away from the walls (least squares over the columns two or more cells off them) the slope is the
# reference to 1.2e-5 at 4 h and 1.9e-4 at 3 h, the last of the seiche; 5e-4.
TOL_INTERIOR = 5e-4
# The seiche is damped out by 3 h: the slopes at 3, 3.5 and 4 h agree to 1.9e-4 of the reference (measured),
# so the slope read is the steady one and not a lucky phase of the oscillation (whose first swing is 6 %).
TOL_STEADY = 5e-4


def main():
    runs = sys.argv[1:]
    print(f"reference slope tau/(g h) = {SLOPE:.4e} (Cd = {hsu_cd(W):.5e})")
    metric("reference slope is 3.950e-6", abs(SLOPE - 3.950e-6) < 5e-10)
    for frame, (one, four) in zip(("Eulerian", "Lagrangian"), (runs[0:2], runs[2:4])):
        times, values = casecheck.water_levels(one, "wind_sol.h5")
        steady = [casecheck.end_slope(values[s], NI, NJ, DX) for s in range(len(times)) if times[s] >= 3.0]
        ratio = steady[-1] / SLOPE
        metric(f"{frame}: end-cell slope at {times[-1]:g} h / reference", abs(ratio - 1.0) <= TOL_SLOPE,
               f"{ratio:.5f} (tolerance {TOL_SLOPE})")
        inner = casecheck.interior_slope(values[-1], NI, NJ, DX) / SLOPE
        metric(f"{frame}: interior slope at {times[-1]:g} h / reference", abs(inner - 1.0) <= TOL_INTERIOR,
               f"{inner:.6f} (tolerance {TOL_INTERIOR})")
        spread = (max(steady) - min(steady)) / SLOPE
        metric(f"{frame}: slope steady from 3 h on", len(steady) == 3 and spread <= TOL_STEADY, f"spread {spread:.1e}")
        across = float(np.max(np.ptp(values[-1].astype(np.float64).reshape(NJ, NI), axis=0)))
        # A wind along x raises no level difference across the basin. Measured 1.7e-8 m: a few units in the
        # last place of 4-byte levels near 0.02 m (1.9e-9 m); 5e-8 m.
        metric(f"{frame}: level uniform across the basin", across <= 5e-8, f"{across:.1e} m")
        # "WIND_OUT_TIMES_LIST 1": the uniform curve wind at every cell and listed time, (10, 0) m/s from the
        # west. Measured 3.6e-7 m/s in y (sin of 270 degrees in 4-byte reals); 1e-6 m/s.
        sol = h5py.File(os.path.join(one, "wind_sol.h5"), "r")["Simulation"]
        wv = sol["Wind_Velocity/Values"][:].astype(np.float64)
        wm = sol["Wind_Magnitude/Values"][:].astype(np.float64)
        werr = max(float(np.max(np.abs(wv[..., 0] - W))), float(np.max(np.abs(wv[..., 1]))), float(np.max(np.abs(wm - W))))
        metric(f"{frame}: wind output is (10, 0) m/s everywhere", wv.shape == (len(times), NI * NJ, 2) and werr <= 1e-6,
               f"max error {werr:.1e} m/s")
        console = open(os.path.join(one, "console.txt")).read()
        metric(f"{frame}: the summary names the frame", f"Reference frame:              {frame.upper()}" in console)
        metric(f"{frame}: 1 and 4 threads write identical datasets", casecheck.same_solution_bits(one, four, "wind_sol.h5"))
    # The frames agree once the current has died away, but not while it flows: the relative wind differs.
    _, ve = casecheck.water_levels(runs[0], "wind_sol.h5")
    _, vl = casecheck.water_levels(runs[2], "wind_sol.h5")
    metric("the frames differ during the spin-up", not np.array_equal(ve[1], vl[1]))
    casecheck.finish()


if __name__ == "__main__":
    main()
