#!/usr/bin/python3
"""Checks the constant-wave beach on the explicit road (folders t1 and t4 of run.sh): the two thread counts,
and the alongshore current at 1 h against the steady balance of the wind stress and the bed stress of the
QUAD wave-current law, Cd V sqrt(V^2 + fw Uw^2) = tau, with the bottom orbital velocity of linear theory
Uw = pi H / (T sinh kh) of the constant waves at the still-water depth, H at most 0.78 h (the breaker
height of a saturated surf zone), and the kinematic wind stress
tau = (rho_a / rho_w) Cd_wind W^2 with Hsu's drag law. One line per metric; exits 1 when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
import wavecase  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
NI, NJ, NWET, DX, SLOPE = 80, 6, 75, 2.0, 0.02
H, T, CD, FW = 1.0, 8.0, 6.366e-4, 100.0
GAMMA = 0.78  # the orbital velocity takes a height of at most 0.78 times the depth
W, RHORATIO = 10.0, 0.0012
TAU = RHORATIO * casecheck.hsu_cd(W) * W * W
TOL = 0.005  # relative (measured 1.9e-3, on the deepest column, whose current settles last)

metric("beach_sol.h5: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, "beach_sol.h5"))
with h5py.File(os.path.join(one, "beach_sol.h5"), "r") as f:
    vel = f["Simulation/Current_Velocity"]
    t_end = float(vel["Times"][-1])
    v = vel["Values"][-1][:, 1].astype(np.float64).reshape(NJ, NI)
metric("last output at 1 h", abs(t_end - 1.0) < 1e-6, f"({t_end} h)")


def balance(h):
    """V of Cd V sqrt(V^2 + fw Uw^2) = tau at the still-water depth h, by bisection."""
    uw = math.pi * min(H, GAMMA * h) / (T * math.sinh(wavenumber(h) * h))
    lo, hi = 0.0, 10.0
    for _ in range(200):
        m = 0.5 * (lo + hi)
        lo, hi = (m, hi) if CD * m * math.sqrt(m * m + FW * uw * uw) < TAU else (lo, m)
    return 0.5 * (lo + hi)


def wavenumber(h):
    return wavecase.wavenumber(1.0 / T, h)


worst, where, cells = 0.0, None, 0
for col in range(2, NWET + 1):  # column 1, the offshore string, holds its level: no faces along it
    h = SLOPE * DX * (NWET - col + 0.5)
    ref = balance(h)
    for row in range(NJ):
        if v[row, col - 1] == -999.0:
            continue
        cells += 1
        err = abs(v[row, col - 1] / ref - 1.0)
        if err > worst:
            worst, where = err, (col, row + 1, round(ref, 5))
metric("every wet column of the beach compared", cells >= 70 * NJ, f"({cells} cells)")
metric(f"V within {TOL} of the wind and wave-friction balance", worst <= TOL,
       f"({worst:.2e} at column, row, V {where}; tau {TAU:.4e} m2/s2)")
casecheck.finish()
