#!/usr/bin/python3
"""Checks the explicit longshore-current case (folders t1, t4 and tel of run.sh): the two thread counts, the
current at 0.5 h against Longuet-Higgins (1970) in the wet surf-zone cells and against 0 outside them on
both grids, and the telescoping grid's current against the Cartesian one's. One line per metric; exits 1
when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
NI, NJ, NWET, DX = 80, 6, 75, 2.0
SLOPE, GAMMA, HB, THETAB, CF, G = 0.02, 0.78, 2.0, math.radians(10.0), 0.01, 9.806
TOL_LH = 0.01       # relative, surf zone (the case asks 5 %; measured 0.81 %)
TOL_OUTSIDE = 1e-4  # m/s, wet cells beyond the breaker line (the case asks 1e-3; measured 6.3e-6)

metric("beach_sol.h5: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, "beach_sol.h5"))

TOL_GRIDS = 1e-5    # m/s, telescoping against Cartesian (measured 2.1e-6)
# Longuet-Higgins without mixing: V = (5 pi / 16) (gamma m / Cf) sqrt(g / hb) sin(theta_b) cos(theta_b) h.
coef = 5.0 * math.pi / 16.0 * GAMMA * SLOPE / CF * math.sqrt(G / HB) * math.sin(THETAB) * math.cos(THETAB)


def current(folder):
    with h5py.File(os.path.join(folder, "beach_sol.h5"), "r") as f:
        vel = f["Simulation/Current_Velocity"]
        return float(vel["Times"][-1]), vel["Values"][-1][:, 1].astype(np.float64).reshape(NJ, NI)


def against_theory(label, v):
    lh = outside = 0.0
    surf = 0
    worst = None
    for col in range(1, NI + 1):
        h = SLOPE * DX * (NWET - col + 0.5)
        for row in range(NJ):
            vc = v[row, col - 1]
            if vc == -999.0:  # dry
                continue
            if 0.0 < h <= HB:
                surf += 1
                err = abs(vc / (coef * h) - 1.0)
                if err > lh:
                    lh, worst = err, (col, row + 1)
            else:
                outside = max(outside, abs(vc))
    metric(f"{label}: wet surf-zone cells at least 45 columns of {NJ}", surf >= 45 * NJ, f"({surf})")
    metric(f"{label}: V within {TOL_LH} of Longuet-Higgins' {coef:.4f} h in the surf zone", lh <= TOL_LH,
           f"({lh:.2e} at column, row {worst})")
    metric(f"{label}: V within {TOL_OUTSIDE} m/s of 0 outside it", outside <= TOL_OUTSIDE, f"({outside:.1e} m/s)")


t_end, v = current(one)
metric("last output at 0.5 h", abs(t_end - 0.5) < 1e-6, f"({t_end} h)")
against_theory("Cartesian", v)
if len(sys.argv) > 3:
    t_tel, v_tel = current(sys.argv[3])
    metric("telescoping: last output at 0.5 h", abs(t_tel - 0.5) < 1e-6, f"({t_tel} h)")
    against_theory("telescoping", v_tel)
    wet = (v != -999.0) & (v_tel != -999.0)
    same_dry = bool(np.array_equal(v == -999.0, v_tel == -999.0))
    diff = float(np.abs(v - v_tel)[wet].max())
    metric(f"telescoping V within {TOL_GRIDS} m/s of the Cartesian", same_dry and diff <= TOL_GRIDS,
           f"({diff:.1e} m/s, same dry cells {same_dry})")
casecheck.finish()
