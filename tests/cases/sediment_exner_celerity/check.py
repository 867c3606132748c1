#!/usr/bin/python3
"""The hump's centroid at 2 h and 26 h (bed above the uniform-flow bed, 500 m either side of it) and its
travel against c t; the two thread counts bit for bit; the run of two classes of one diameter (the third
folder, when given) moving the hump as the single class does."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ, DX = 300, 3, 10.0
SLOPE, DEPTH, LENGTH = 6.116e-5, 5.0, 3000.0
G, CD, U, A, P = 9.81, 0.003, 1.0, 0.5, 0.4
Q = A * CD * U ** 3 / G
C = 3.0 * Q / ((1.0 - P) * DEPTH * (1.0 - U * U / (G * DEPTH)))
T = 24.0 * 3600.0 * 10.0  # morphologic seconds from 2 h to 26 h


def centroids(folder):
    d = h5py.File(os.path.join(folder, "channel_sol.h5"), "r")["Simulation/Depth"]
    times, depth = d["Times"][:], d["Values"][:].astype(np.float64)
    x = (np.arange(NI) + 0.5) * DX
    plain = SLOPE * (LENGTH - x) - DEPTH
    out = []
    for k in range(len(times)):
        anomaly = (-depth[k].reshape(NJ, NI)).mean(axis=0) - plain
        peak = x[np.argmax(anomaly)]
        w = (x > peak - 500.0) & (x < peak + 500.0)
        out.append((times[k], (x[w] * anomaly[w]).sum() / anomaly[w].sum()))
    return out


travels = {}
for folder in sys.argv[1:]:
    (t0, x0), (t1, x1) = centroids(folder)[0], centroids(folder)[-1]
    travel, expected = x1 - x0, C * T
    travels[folder] = travel
    casecheck.metric(f"{folder}: hump travel {travel:.1f} m ({t0:g} h to {t1:g} h) against c t = {expected:.1f} m",
                     abs(travel - expected) <= 0.05 * expected, f"(c = {C:.4e} m/s)")
if len(sys.argv) > 3:
    one, two = travels[sys.argv[1]], travels[sys.argv[3]]
    casecheck.metric(f"two classes of one diameter: travel {two:.2f} m against one class {one:.2f} m",
                     abs(two - one) <= 0.001 * abs(one), f"(difference {abs(two - one) / abs(one):.2e})")
casecheck.metric("1 and 4 threads bit for bit", casecheck.same_solution_bits(sys.argv[1], sys.argv[2], "channel_sol.h5"))
casecheck.finish()
