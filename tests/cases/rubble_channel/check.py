#!/usr/bin/python3
"""Checks steady flow through a rubble mound across a channel against Forchheimer's law: inside the rock
the level falls as -d(eta)/dx = a u + b u^2 at the local depth-averaged velocity u, with Kadlec's
coefficients a = 255 nu (1 - n) / (g n^3.7 d^2), b = 2 (1 - n) / (g n^3 d), both at the cell velocity and
at the discharge's velocity, for the mound by its card and as a block of one-cell mounds. Arguments: the
run folders of the card at 1 and 4 threads and of the block. Prints one line per metric; exits 1 on a failure."""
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
# Level gradient in the rock against the law at the discharge velocity, inflow / (width x depth): 5 %.
TOL_DISCHARGE = 0.05
# The last two outputs, 15 minutes apart: measured 1.9e-7 m apart (README); 1e-5 m.
TOL_STEADY = 1e-5


def law(u):
    return A * u + B * u * u


def mound(folder, name, tol_gradient, tol_discharge):
    times, values = casecheck.water_levels(folder, "channel_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    vel = h5py.File(os.path.join(folder, "channel_sol.h5"), "r")["Simulation/Current_Velocity/Values"][:]
    u = vel[:, :, 0].astype(np.float64).reshape(len(times), NJ, NI)
    change = float(np.max(np.abs(eta[-1] - eta[-2])))
    metric(f"{name}: steady at the end", change <= TOL_STEADY, f"levels moved {change:.1e} m in the last 15 minutes")
    # Every mound column with mound columns on both sides: the central difference of the level against
    # the law at the column's velocity and at the discharge's own velocity, inflow / (width x depth)
    # (0-based column index i - 1).
    for i in list(MOUND)[1:-1]:
        c = i - 1
        slope = float((eta[-1, :, c - 1] - eta[-1, :, c + 1]).mean() / (2.0 * DX))
        uc = float(u[-1, :, c].mean())
        err = slope / law(uc) - 1.0
        metric(f"{name}: gradient in the rock, column {i}, at the cell velocity", abs(err) <= tol_gradient,
               f"{slope:.6f} against {law(uc):.6f} at {uc:.4f} m/s ({100 * err:+.2f} %, tolerance {tol_gradient})")
        uq = INFLOW / (NJ * DX * (DEPTH + float(eta[-1, :, c].mean())))
        errq = slope / law(uq) - 1.0
        metric(f"{name}: gradient in the rock, column {i}, at the discharge velocity", abs(errq) <= tol_discharge,
               f"{slope:.6f} against {law(uq):.6f} at {uq:.4f} m/s ({100 * errq:+.2f} %, tolerance {tol_discharge})")


def main():
    one, four, block = sys.argv[1:4]
    metric("Kadlec's law at 0.05 m/s is 0.0096491", abs(law(0.05) - 0.0096491) < 5e-7, f"{law(0.05):.7f}")
    mound(one, "card", TOL_GRADIENT, TOL_DISCHARGE)
    mound(block, "block", TOL_GRADIENT, TOL_DISCHARGE)
    # The block's one-cell mounds give their half drag only to cells of no mound: the same channel as the
    # one mound of the card (with the half drag inside too, the block dragged its inner cells two to three
    # times over).
    _, a = casecheck.water_levels(one, "channel_sol.h5")
    _, b = casecheck.water_levels(block, "channel_sol.h5")
    metric("the block mound's levels are the card mound's", np.array_equal(a, b),
           f"largest difference {np.abs(a.astype(np.float64) - b).max():.1e} m")
    metric("1 and 4 threads give the same bits", casecheck.same_solution_bits(one, four, "channel_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
