#!/usr/bin/python3
"""The concentration along the channel fed by an inflow series against the discrete adaptation law, the
deposition of a doubled load near the inflow, the closure of the global sediment budget, and the thread
counts bit for bit."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ, DX, L = 100, 3, 5.0, 20.0
RHOSED, Q, DT = 2650.0, 75.0, 30.0
LOADS = {"eq-1": 12.0, "double-1": 24.0}


def fields(folder):
    f = h5py.File(os.path.join(folder, "channel_sol.h5"), "r")["Simulation"]
    get = lambda name: f[name]["Values"][:].astype(np.float64)
    return get("Concentration"), get("Capacity"), get("Morphology_Change")


def columns(v):
    return v.reshape(NJ, NI).mean(axis=0)


def budget(folder):
    """The last "Cumulative" row of the budget (storage, efflux, erosion, deposition, balance, % error) and
    the number of steps it counts."""
    rows = [line for line in open(os.path.join(folder, "console.txt")) if line.startswith(" Cumulative ")]
    return [float(x) for x in rows[-1].split()[1:]], len(rows)


n = np.arange(1, NI + 1)
decay = (1.0 + DX / L) ** (-n.astype(np.float64))
bed = {}
for folder, load in LOADS.items():
    conc, cap, morph = fields(folder)
    c, cstar = columns(conc[-1]), columns(cap[-1])[:20].mean()
    cb = load / Q  # the inflow concentration: the load over the river's discharge
    expected = cstar + (cb - cstar) * decay
    err = np.abs(c[:30] - expected[:30]).max() / cstar
    casecheck.metric(f"{folder}: {load} kg/s entering, concentration of the first 30 columns against "
                     "C* + (cb - C*)(1 + dx/L)^-n", err <= 0.01,
                     f"(cb = {cb:.4f}, C* = {cstar:.4f} kg/m^3, largest error {100 * err:.3f} % of C*)")
    bed[folder] = columns(morph[-1])[:10].mean()
    row, steps = budget(folder)
    inflow = load * steps * DT / RHOSED  # m^3 of solid sediment specified over the counted steps
    closure = abs(row[4]) / inflow
    casecheck.metric(f"{folder}: cumulative budget balance against the inflow over {steps} steps", closure <= 2.0e-5,
                     f"({row[4]:.3e} of {inflow:.3f} m^3, {100 * closure:.4f} %)")
eq = columns(fields("eq-1")[0][-1])[0]
cap1 = columns(fields("eq-1")[1][-1])[0]
casecheck.metric("eq-1: the first column's concentration at its capacity", abs(eq - cap1) <= 0.01 * cap1,
                 f"({eq:.5f} against {cap1:.5f} kg/m^3)")
casecheck.metric("double-1: deposition over the first 10 columns, none at equilibrium",
                 bed["double-1"] > 0.0 and abs(bed["eq-1"]) < 0.1 * bed["double-1"],
                 f"({1000 * bed['double-1']:.3f} mm against {1000 * bed['eq-1']:.3f} mm)")
casecheck.metric("1 and 4 threads bit for bit", casecheck.same_solution_bits("eq-1", "eq-4", "channel_sol.h5"))
casecheck.finish()
