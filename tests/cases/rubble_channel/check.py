#!/usr/bin/python3
"""Checks steady flow through a rubble mound across a channel against Forchheimer's law: inside the rock
the level falls as -d(eta)/dx = a u + b u^2 at the local depth-averaged velocity u, with Kadlec's
coefficients a = 255 nu (1 - n) / (g n^3.7 d^2), b = 2 (1 - n) / (g n^3 d). Arguments: the run folders
at 1 and 4 threads. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DEPTH, DIAMETER, DX, INFLOW, MOUND, NI, NJ, POROSITY  # noqa: E402

G, NU = 9.81, 1.0e-6
A = 255.0 * NU * (1.0 - POROSITY) / (G * POROSITY ** 3.7 * DIAMETER ** 2)
B = 2.0 * (1.0 - POROSITY) / (G * POROSITY ** 3 * DIAMETER)
# Level gradient in the rock against a u + b u^2 at the cell velocity: measured within 0.05 % (README); 0.5 %.
TOL_GRADIENT = 0.005
# The last two outputs, 15 minutes apart: measured 1.9e-7 m apart (README); 1e-5 m.
TOL_STEADY = 1e-5


def law(u):
    return A * u + B * u * u


def main():
    one, four = sys.argv[1:3]
    metric("Kadlec's law at 0.05 m/s is 0.0096491", abs(law(0.05) - 0.0096491) < 5e-7, f"{law(0.05):.7f}")
    times, values = casecheck.water_levels(one, "channel_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    vel = h5py.File(os.path.join(one, "channel_sol.h5"), "r")["Simulation/Current_Velocity/Values"][:]
    u = vel[:, :, 0].astype(np.float64).reshape(len(times), NJ, NI)
    change = float(np.max(np.abs(eta[-1] - eta[-2])))
    metric("steady at the end", change <= TOL_STEADY, f"levels moved {change:.1e} m in the last 15 minutes")
    # Every mound column with mound columns on both sides: the central difference of the level against
    # the law at the column's velocity (0-based column index i - 1).
    for i in list(MOUND)[1:-1]:
        c = i - 1
        slope = float((eta[-1, :, c - 1] - eta[-1, :, c + 1]).mean() / (2.0 * DX))
        uc = float(u[-1, :, c].mean())
        err = slope / law(uc) - 1.0
        metric(f"gradient in the rock, column {i}", abs(err) <= TOL_GRADIENT,
               f"{slope:.6f} against {law(uc):.6f} at {uc:.4f} m/s ({100 * err:+.2f} %, tolerance {TOL_GRADIENT})")
        # Reported, not checked (README): the law at the discharge's own velocity, inflow / (width x depth).
        uq = INFLOW / (NJ * DX * (DEPTH + float(eta[-1, :, c].mean())))
        print(f"column {i}: discharge velocity {uq:.4f} m/s, law there {law(uq):.6f}, gradient / law {slope / law(uq):.3f}")
    metric("1 and 4 threads give the same bits", casecheck.same_solution_bits(one, four, "channel_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
