#!/usr/bin/python3
"""Checks the explicit estuary runs with the Watanabe formulation (arguments: the 1-thread and 4-thread run
folders). At 12 h the transport written for the inner cells is Watanabe's total load A (tau - tau_cr) |U| /
(rho g) of the current and depth written beside it, tau = 0.24 / log10^2(12 h / 2.5 d50) rho U^2 / 8; the
river's cells keep their bed; the bed between the strings rises where the current slows towards the deeper
mouth. The two runs agree bit for bit. Prints one line per metric; exits 1 on a failure."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ = 80, 4
PREFIX = "explicit_estuary_watanabe"
A, D50, RHOS, G = 0.5, 0.0002, 2650.0, 9.81
RHO = 1025.97  # the water density of the run (its summary)
NU = 1.1812e-6


def last(run, suffix, name):
    f = h5py.File(os.path.join(run, PREFIX + suffix), "r")["Simulation"][name]
    return f["Times"][:], f["Values"][:].astype(np.float64)


def main():
    one, four = sys.argv[1:3]
    for run in (one, four):
        console = open(os.path.join(run, "console.txt")).read().splitlines()
        metric(f"{run}: end block", "  END OF SIMULATION " in console)
    # Soulsby-Whitehouse threshold of the grain.
    dstar = D50 * ((RHOS - RHO) / RHO * G / NU ** 2) ** (1.0 / 3.0)
    theta = 0.3 / (1.0 + 1.2 * dstar) + 0.055 * (1.0 - math.exp(-0.02 * dstar))
    taucr = (RHOS - RHO) * G * D50 * theta
    _, vel = last(one, "_vel.h5", "Current_Velocity")
    _, eta = last(one, "_wse.h5", "Water_Elevation")
    _, depth = last(one, "_morph.h5", "Depth")
    times, q = last(one, "_sed.h5", "Total_Sediment_Transport")
    metric("hourly transport output", list(times) == [float(h) for h in range(13)], str(list(times)))
    u = vel[-1].reshape(NJ, NI, 2)[:, 10:70]
    h = (eta[-1] + depth[-1]).reshape(NJ, NI)[:, 10:70]
    speed = np.hypot(u[..., 0], u[..., 1])
    tau = 0.24 / np.log10(12.0 * h / (2.5 * D50)) ** 2 * RHO / 8.0 * speed ** 2
    expect = A * np.maximum(tau - taucr, 0.0) * speed / (RHO * G)
    got = np.hypot(*np.moveaxis(q[-1].reshape(NJ, NI, 2)[:, 10:70], -1, 0))
    err = np.abs(got - expect).max() / expect.max()
    metric("transport is Watanabe's of the written current", err < 5e-4, f"largest difference {err:.2e} of the largest")
    metric("transport runs seaward", bool((q[-1].reshape(NJ, NI, 2)[:, 10:70, 0] > 0).all()))
    t, dz = last(one, "_morph.h5", "Morphology_Change")
    dz = dz.reshape(len(t), NJ, NI)
    metric("river cells keep their bed", np.abs(dz[:, :, 0]).max() == 0.0, f"{np.abs(dz[:, :, 0]).max():.3g} m")
    inner = dz[-1, :, 1:-1].mean(axis=0)
    metric("bed rises where the current slows", bool(inner.min() > 0.0 and inner[5] > inner[60]),
           f"{inner[5]:.4f} m at the head, {inner[60]:.4f} m towards the mouth")
    for suffix in ("_wse.h5", "_vel.h5", "_salt.h5", "_sed.h5", "_morph.h5"):
        metric(f"{suffix} 1 and 4 threads bit for bit", casecheck.same_solution_bits(one, four, PREFIX + suffix))
    casecheck.finish()


if __name__ == "__main__":
    main()
