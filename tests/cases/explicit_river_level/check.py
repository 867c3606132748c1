#!/usr/bin/python3
"""Checks the river-to-a-level case: the rise of the level from the level string's cells to the river
string's cells against gradually varied flow, dh/dx = -Sf / (1 - F^2) with Sf = n^2 q^2 / h^(10/3),
integrated over the 9900 m between the two strings' cell centres; the explicit solver against the implicit
one on the same files; the discharge along the channel; 1 and 4 threads.
Arguments: the explicit run folders at 1 and 4 threads, then the implicit run folder."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, DEPTH, N, Q, G = 100, 3, 100.0, 5.0, 0.025, 1.0, 9.81


def backwater(length, steps=10000):
    """The rise over `length` upstream of the level, h starting at the level string's depth."""
    h, d = DEPTH, length / steps
    for _ in range(steps):
        sf, fr2 = N * N * Q * Q / h ** (10.0 / 3.0), Q * Q / (G * h ** 3)
        h += d * sf / (1.0 - fr2)
    return h - DEPTH


def state(folder):
    """Levels (columns of rows) and x velocity at 12 h."""
    times, values = casecheck.water_levels(folder, "river_sol.h5")
    vel = h5py.File(os.path.join(folder, "river_sol.h5"), "r")["Simulation/Current_Velocity/Values"][-1]
    eta = values[-1].astype(np.float64).reshape(NJ, NI)
    u = np.asarray(vel, dtype=np.float64).reshape(NJ, NI, -1)[:, :, 0]
    return float(times[-1]), eta, u


def main():
    one, four, implicit = sys.argv[1:4]
    metric("gradually varied flow over 10 km rises 0.02898 m", abs(backwater(10000.0) - 0.02898) < 1e-5,
           f"{backwater(10000.0):.5f} m")
    exact = backwater((NI - 1) * DX)
    t, eta, u = state(one)
    _, eta_i, u_i = state(implicit)
    rise = eta[:, 0].mean() - eta[:, -1].mean()
    rise_i = eta_i[:, 0].mean() - eta_i[:, -1].mean()
    metric("the run reached 12 h", abs(t - 12.0) < 1e-4, f"{t:.4f} h")
    # Measured 1.0049 and 1.0197 of the reference.
    metric("explicit rise within 1 % of gradually varied flow", abs(rise / exact - 1.0) <= 0.01,
           f"{rise:.5f} m of {exact:.5f} m ({rise / exact:.4f})")
    metric("implicit rise within 3 % of gradually varied flow", abs(rise_i / exact - 1.0) <= 0.03,
           f"{rise_i:.5f} m ({rise_i / exact:.4f})")
    mid = NI // 2
    q = u[:, mid].mean() * (DEPTH + eta[:, mid].mean())
    q_i = u_i[:, mid].mean() * (DEPTH + eta_i[:, mid].mean())
    metric("explicit discharge at mid-channel within 1 % of 1 m^2/s", abs(q - Q) <= 0.01 * Q, f"{q:.5f} m^2/s")
    metric("implicit discharge at mid-channel within 1 % of 1 m^2/s", abs(q_i - Q) <= 0.01 * Q, f"{q_i:.5f} m^2/s")
    metric("1 and 4 threads write identical bits", casecheck.same_solution_bits(one, four, "river_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
