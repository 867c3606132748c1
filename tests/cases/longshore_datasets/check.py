#!/usr/bin/python3
"""Checks the longshore-current case driven by wave datasets (folders t1 and t4 of run.sh): the two thread
counts, the current at 2 h against Longuet-Higgins (1970) and against the in-process run on the stand-in
waves (standin_v.txt). One line per metric; exits 1 when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
NI, NJ = 80, 6
SLOPE, GAMMA, HB, THETAB, CF, G = 0.02, 0.78, 2.0, math.radians(10.0), 0.01, 9.806
TOL_LH = 0.01       # relative, surf zone (the case asks 5 %; measured 0.82 %)
TOL_OUTSIDE = 3e-4  # m/s, wet cells beyond the breaker line (the case asks 1e-3; measured 1.9e-4 with advection)
TOL_STANDIN = 1e-4  # relative to the stand-in run's V, surf zone (the case asks 1 %; measured 2.5e-5)

metric("beach_sol.h5: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, "beach_sol.h5"))

with h5py.File(os.path.join(one, "beach_sol.h5"), "r") as f:
    vel = f["Simulation/Current_Velocity"]
    t_end = float(vel["Times"][-1])
    v = vel["Values"][-1][:, 1].astype(np.float64).reshape(NJ, NI)
metric("last output at 2 h", abs(t_end - 2.0) < 1e-6, f"({t_end} h)")

standin = {}
for line in open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "standin_v.txt")):
    if not line.startswith("#"):
        col, depth, vs = line.split()
        standin[int(col)] = (float(depth), float(vs))

# Longuet-Higgins without mixing: V = (5 pi / 16) (gamma m / Cf) sqrt(g / hb) sin(theta_b) cos(theta_b) h.
coef = 5.0 * math.pi / 16.0 * GAMMA * SLOPE / CF * math.sqrt(G / HB) * math.sin(THETAB) * math.cos(THETAB)
lh = outside = to_standin = 0.0
surf = 0
for col in range(1, NI + 1):
    h, vs = standin[col]
    for row in range(NJ):
        vc = v[row, col - 1]
        if vc == -999.0:  # dry
            continue
        if 0.0 < h <= HB:
            surf += 1
            lh = max(lh, abs(vc / (coef * h) - 1.0))
            to_standin = max(to_standin, abs(vc / vs - 1.0))
        else:
            outside = max(outside, abs(vc))
metric(f"wet surf-zone cells at least 45 columns of {NJ}", surf >= 45 * NJ, f"({surf})")
metric(f"V within {TOL_LH} of Longuet-Higgins' {coef:.4f} h in the surf zone", lh <= TOL_LH, f"({lh:.2e})")
metric(f"V within {TOL_OUTSIDE} m/s of 0 outside it", outside <= TOL_OUTSIDE, f"({outside:.1e} m/s)")
metric(f"V within {TOL_STANDIN} of the stand-in run's in the surf zone", to_standin <= TOL_STANDIN,
       f"({to_standin:.1e})")
casecheck.finish()
