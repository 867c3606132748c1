#!/usr/bin/python3
"""Checks the standing tide of the closed channel against the analytical standing wave (Lamb, Hydrodynamics,
art. 176): eta = A cos k(L - x) cos wt with A = 0.1 / cos kL, k = w / sqrt(g h), L measured from the centre
of the string's cells to the wall. The M2 amplitude and phase of the middle row are fitted by least squares
over the last 48 h, beside the channel's free quarter-wave modes (frictionless, they ring on from the start).
Arguments: the explicit run folders at 1 and 4 threads, then the implicit run folder."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, DEPTH, G = 100, 3, 500.0, 10.0, 9.81
W = math.radians(28.9841042) / 3600.0
K = W / math.sqrt(G * DEPTH)
LEN = NI * DX - 0.5 * DX  # from the string's cell centres to the wall
FREE = [(2 * n - 1) * math.pi * math.sqrt(G * DEPTH) / (2.0 * LEN) for n in range(1, 5)]
MID, WALL = NI // 2, NI - 1  # 0-based columns: x = 25.25 km and the wall cell


def fit(t, y):
    """Amplitude and phase (rad, y = a cos(wt - phase)) of M2 beside the mean and the free modes."""
    cols = [np.ones_like(t)]
    for f in [W] + FREE:
        cols += [np.cos(f * t), np.sin(f * t)]
    x = np.linalg.lstsq(np.column_stack(cols), y, rcond=None)[0]
    return math.hypot(x[1], x[2]), math.atan2(x[2], x[1])


def ratios(folder):
    """Amplitude ratios and phase lags (deg) to the string's cell at mid-channel and at the wall, and the
    string's amplitude."""
    times, values = casecheck.water_levels(folder, "tide_sol.h5")
    t = times.astype(np.float64) * 3600.0
    eta = values.astype(np.float64).reshape(len(t), NJ, NI)[:, 1, :]
    a0, p0 = fit(t, eta[:, 0])
    out = [a0]
    for c in (MID, WALL):
        a, p = fit(t, eta[:, c])
        out += [a / a0, math.degrees(math.remainder(p - p0, 2.0 * math.pi))]
    return out


def main():
    one, four, implicit = sys.argv[1:4]
    r25, r50 = math.cos(K * 25000.0) / math.cos(K * 50000.0), 1.0 / math.cos(K * 50000.0)
    metric("the analytical ratios are 1.236 at 25 km and 1.318 at 50 km",
           abs(r25 - 1.236) < 1e-3 and abs(r50 - 1.318) < 1e-3, f"{r25:.4f} {r50:.4f}")
    rmid = math.cos(K * (NI * DX - (MID + 0.5) * DX)) / math.cos(K * LEN)
    rwall = math.cos(K * 0.5 * DX) / math.cos(K * LEN)
    for name, folder in (("explicit", one), ("implicit", implicit)):
        a0, r1, p1, r2, p2 = ratios(folder)
        metric(f"{name}: the string holds 0.1 m of M2", abs(a0 - 0.1) < 1e-3, f"{a0:.5f} m")
        # Measured: explicit 0.9994 and 0.9998 of the ratios, -0.11 and -0.14 deg; implicit 0.9992 and 0.9988,
        # +0.64 and +0.81 deg.
        metric(f"{name}: ratio at mid-channel within 0.5 % of {rmid:.4f}", abs(r1 / rmid - 1.0) <= 0.005, f"{r1:.4f}")
        metric(f"{name}: ratio at the wall within 0.5 % of {rwall:.4f}", abs(r2 / rwall - 1.0) <= 0.005, f"{r2:.4f}")
        metric(f"{name}: phase at mid-channel and at the wall within 1.5 degrees of the string's",
               abs(p1) <= 1.5 and abs(p2) <= 1.5, f"{p1:+.2f} and {p2:+.2f} deg")
    metric("1 and 4 threads write identical bits", casecheck.same_solution_bits(one, four, "tide_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
