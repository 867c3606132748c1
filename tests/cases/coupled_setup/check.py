#!/usr/bin/python3
"""Wave set-up of the coupled run against the cross-shore momentum balance
g (h + eta) d(eta)/dx = -(1/rho) dSxx/dx, Sxx = rho g Hs^2 (2n - 1/2) / 16, integrated over the fully breaking
columns of the run's own heights (to 0.5 m depth); alongshore uniformity; 1 and 4 threads bit for bit.
Arguments: the run folders at 1 and 4 threads, then the relative tolerance of the set-up (0.1 by default)."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
import wavecase  # noqa: E402

NW, DW, NF, DF, TURN = 60, 10.0, 80, 5.0, 30.0
SLOPE, DEEP, T = 1.0 / 100.0, 3.0, 8.0
CX = CY = 0.5 * NW * DW
BAND = 60.0  # half-width (m) of the alongshore band away from the basin's walls


def wave(folder, name):
    return h5py.File(os.path.join(folder, "setup_wave_out.h5"), "r")["Dataset"][name]["Values"][-1].reshape(NW, NW)


def flow_points(folder):
    """Wave-frame x, y and the water level of every wet flow cell at the end."""
    eta = h5py.File(os.path.join(folder, "setup_wse.h5"), "r")["Simulation/Water_Elevation"]["Values"][-1]
    c, s = math.cos(math.radians(TURN)), math.sin(math.radians(TURN))
    half = 0.5 * NF * DF
    ox, oy = CX - (half * c - half * s), CY - (half * s + half * c)
    j, i = np.divmod(np.arange(NF * NF), NF)
    a, b = (i + 0.5) * DF, (j + 0.5) * DF
    x, y = ox + a * c - b * s, oy + a * s + b * c
    wet = eta > -900.0
    return x[wet], y[wet], eta[wet].astype(np.float64)


one, four = sys.argv[1], sys.argv[2]
TOL = float(sys.argv[3]) if len(sys.argv) > 3 else 0.1
same = all(np.array_equal(h5py.File(os.path.join(one, f), "r")[p][:], h5py.File(os.path.join(four, f), "r")[p][:])
           for f, p in (("setup_wse.h5", "Simulation/Water_Elevation/Values"),
                        ("setup_wave_out.h5", "Dataset/Height/Values")))
casecheck.metric("identical water levels and heights at 1 and 4 threads", same)

rows = slice(int((CY - BAND) / DW), int((CY + BAND) / DW))
H = wave(one, "Height")[rows].astype(np.float64).mean(axis=0)
flag = wave(one, "Breaking_Dissipation")[rows].astype(np.float64).mean(axis=0)
xc = (np.arange(NW) + 0.5) * DW
depth = DEEP - SLOPE * xc
x, y, eta = flow_points(one)
band = np.abs(y - CY) < BAND


def level_at(col, sel):
    near = sel & (np.abs(x - xc[col]) < 0.5 * DW)
    return eta[near].mean() if near.any() else float("nan")


# Fully breaking columns: the flag set across the band here and two columns before (smoothing of the index),
# up to 0.5 m depth.
broken = [k for k in range(2, NW) if flag[k - 2:k + 1].min() > 0.99 and depth[k] >= 0.5]
casecheck.metric("a surf zone of at least four columns", len(broken) >= 4, f"(columns {broken})")
if len(broken) >= 4:
    k0, k1 = broken[0], broken[-1]
    levels = [level_at(k, band) for k in range(k0, k1 + 1)]
    pred = 0.0
    for k in range(k0, k1):
        e0, e1 = levels[k - k0], levels[k + 1 - k0]
        s = []
        for kk, e in ((k, e0), (k + 1, e1)):
            kh = wavecase.wavenumber(1.0 / T, depth[kk] + e) * (depth[kk] + e)
            n = 0.5 + kh / math.sinh(2 * kh)
            s.append(H[kk] ** 2 * (2 * n - 0.5) / 16.0)
        pred -= (s[1] - s[0]) / (0.5 * (depth[k] + e0 + depth[k + 1] + e1))
    rise = levels[-1] - levels[0]
    casecheck.metric(f"set-up across the surf zone within {100 * TOL:g} % of the balance", abs(rise - pred) <= TOL * abs(pred),
                     f"(model {rise:.4f} m, balance {pred:.4f} m, x {xc[k0]:.0f} to {xc[k1]:.0f} m)")
    left = [level_at(k, band & (y < CY)) for k in (k0, k1)]
    right = [level_at(k, band & (y >= CY)) for k in (k0, k1)]
    dl, dr = left[1] - left[0], right[1] - right[0]
    casecheck.metric("alongshore uniform within 2 %", abs(dl - dr) <= 0.02 * abs(rise),
                     f"(rise {dl:.4f} m and {dr:.4f} m in the two halves of the band)")
casecheck.finish()
