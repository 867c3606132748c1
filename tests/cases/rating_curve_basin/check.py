#!/usr/bin/python3
"""Checks of the rating-curve case (README.md): arguments the folders of the 1- and 4-thread runs."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import make_inputs as mk  # noqa: E402
from casecheck import finish, metric, same_solution_bits  # noqa: E402

(h1, q1), (h2, q2) = mk.CURVE
# Steady state: the curve's flow at the string's mean total depth balances the inflow.
H_STEADY = h1 + (-mk.Q0 - q1) * (h2 - h1) / (q2 - q1)

one, four = sys.argv[1], sys.argv[2]
g = h5py.File(os.path.join(one, "case_wse.h5"), "r")["Simulation/Water_Elevation"]
t, eta = g["Times"][:].astype(float), g["Values"][:].astype(float).reshape(-1, mk.NJ, mk.NI)
east = eta[:, :, -1].mean(axis=1) + mk.DEPTH
err = abs(east[-1] - H_STEADY)
# The approach is exponential with the time scale of the basin's area over the curve's slope, 600 s: after
# 2 h, twelve of them, e^-12 of the start's 0.3 m is left, 1.8e-6 m; measured 2.2e-6 m.
metric("the string's mean depth settles where the curve's outflow equals the inflow", err <= 5e-6,
       f"{east[-1]:.6f} m, the curve's {H_STEADY:.6f} m ({err:.1e} m off)")
rise = abs(east[-1] - east[-2])
# The last 10 minutes take a share 1 - e^-1 of what is left: measured 3.8e-6 m.
metric("and holds there", rise <= 8e-6, f"{rise:.1e} m in the last 10 minutes")
metric("the start drains towards it", east[0] > H_STEADY + 0.2, f"{east[0]:.3f} m at the start")
metric("1 and 4 threads give the same bits", same_solution_bits(one, four, "case_wse.h5"))
finish()
