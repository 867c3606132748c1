#!/usr/bin/python3
"""Checks of the seiche case (README.md): the work folder holds <kind>_t1 and <kind>_t4 for each grid."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import metric, finish, same_solution_bits  # noqa: E402

LENGTH, DEPTH, DT, NI, NJ = 10000.0, 10.0, 5.0, 40, 4
MERIAN = 2.0 * LENGTH / math.sqrt(9.81 * DEPTH)


def positions(folder):
    """x of the values the file holds: node x on a mesh, cell centres on the grid."""
    mesh = os.path.join(folder, "seiche.2dm")
    if os.path.exists(mesh):
        return np.array([float(line.split()[2]) for line in open(mesh) if line.startswith("ND ")])
    dx = LENGTH / NI
    return np.array([(i - 0.5) * dx for j in range(NJ) for i in range(1, NI + 1)])


def mode_amplitude(folder):
    """Times (s) and the amplitude of the first mode, the level projected on cos(pi x / L)."""
    g = h5py.File(os.path.join(folder, "seiche_wse.h5"), "r")["Simulation/Water_Elevation"]
    c = np.cos(math.pi * positions(folder) / LENGTH)
    return g["Times"][:] * 3600.0, (g["Values"][:].astype(float) @ c) / (c @ c)


def peaks(t, a):
    """The extremes of |a| after the start, each refined by the parabola through its three samples."""
    s = np.abs(a)
    out = []
    for n in range(1, len(s) - 1):
        if s[n] >= s[n - 1] and s[n] > s[n + 1]:
            y0, y1, y2 = s[n - 1], s[n], s[n + 1]
            d = 0.5 * (y0 - y2) / (y0 - 2.0 * y1 + y2)
            out.append((t[n] + d * (t[n + 1] - t[n]), y1 - 0.25 * (y0 - y2) * d))
    return np.array(out)


def decay_and_period(folder):
    t, a = mode_amplitude(folder)
    p = peaks(t, a)
    period = 2.0 * float(np.mean(np.diff(p[:, 0])))
    # Amplitude falls as exp(-k t): the fit through the start and every extreme.
    k = -np.polyfit(np.concatenate(([0.0], p[:, 0])), np.log(np.concatenate(([abs(a[0])], p[:, 1]))), 1)[0]
    return 1.0 - math.exp(-k * period), period


work = sys.argv[1]
for kind in ("cart", "quad", "tri"):
    one, four = os.path.join(work, f"{kind}_t1"), os.path.join(work, f"{kind}_t4")
    decay, period = decay_and_period(one)
    # The time scheme alone: a backward step multiplies an oscillation of frequency w by 1/sqrt(1 + (w dt)^2).
    w = 2.0 * math.pi / period
    scheme = 1.0 - (1.0 + (w * DT) ** 2) ** (-period / (2.0 * DT))
    metric(f"{kind} period", abs(period / MERIAN - 1.0) <= 2.0e-3,
           f"{period:.2f} s, Merian {MERIAN:.2f} s ({100 * (period / MERIAN - 1):+.3f} %)")
    metric(f"{kind} decay a period", abs(decay - scheme) <= 6.0e-4,
           f"{100 * decay:.4f} %, the time scheme alone {100 * scheme:.4f} % ({100 * (decay - scheme):+.4f})")
    metric(f"{kind} 1 and 4 threads", same_solution_bits(one, four, "seiche_wse.h5"), "identical bits")
finish()
