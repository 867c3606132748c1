#!/usr/bin/python3
"""The concentration along the channel against the discrete adaptation law, the scour against the outflow
load, the deposition of an overloaded inflow, the thread counts bit for bit, and both inflow words given."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ, DX, L = 100, 3, 5.0, 20.0
RHOSED, SOLID = 2650.0, 0.6


def fields(folder):
    f = h5py.File(os.path.join(folder, "channel_sol.h5"), "r")["Simulation"]
    get = lambda name: f[name]["Values"][:].astype(np.float64)
    return f["Concentration"]["Times"][:], get("Concentration"), get("Capacity"), get("Morphology_Change"), \
        f["Current_Velocity"]["Values"][:].astype(np.float64), get("Depth")


def columns(v):
    return v.reshape(NJ, NI).mean(axis=0)


n = np.arange(1, NI + 1)
decay = (1.0 + DX / L) ** (-n.astype(np.float64))
for folder, sign in (("clear-1", -1.0), ("load2-1", 1.0)):
    times, conc, cap, morph, vel, depth = fields(folder)
    c, cstar = columns(conc[-1]), columns(cap[-1])[:20].mean()
    expected = cstar * (1.0 + sign * decay)
    err = np.abs(c[:30] - expected[:30]).max() / cstar
    casecheck.metric(f"{folder}: concentration of the first 30 columns against C*(1 {'+' if sign > 0 else '-'} "
                     f"(1 + dx/L)^-n)", err <= 0.005, f"(largest error {100 * err:.3f} % of C* = {cstar:.4f} kg/m^3)")
    # Bed exchange over the last 3 minutes (kg/s) against the load that leaves less the load that enters.
    rate = (columns(morph[-1]) - columns(morph[-2])).sum() * NJ * DX * DX * SOLID * RHOSED / ((times[-1] - times[-2]) * 3600.0)
    u, h = vel[-1][:, 0].reshape(NJ, NI), depth[-1].reshape(NJ, NI)
    out = (u[:, -1] * h[:, -1]).sum() * DX * c[-1]
    inflow = (u[:, 0] * h[:, 0]).sum() * DX * cstar * (1.0 + sign)
    net = out - inflow
    ok = abs(-rate - net) <= 0.02 * abs(net) and (rate < 0.0) == (sign < 0.0)
    casecheck.metric(f"{folder}: bed {'scour' if rate < 0 else 'deposition'} {abs(rate):.4f} kg/s against the load "
                     f"gained by the water {abs(net):.4f} kg/s", ok)
# A specified rate of 30 kg/s over the river's 75 m^3/s enters as 0.4 kg/m^3 and relaxes to C* alike.
times, conc, cap, morph, vel, depth = fields("rate-1")
c, cstar = columns(conc[-1]), columns(cap[-1])[:20].mean()
cb = 30.0 / 75.0  # the rate over the river flow through the inflow faces
expected = cstar + (cb - cstar) * decay
err = np.abs(c[:30] - expected[:30]).max() / cstar
casecheck.metric("rate-1: 30 kg/s entering, concentration of the first 30 columns against C* + (cb - C*)(1 + dx/L)^-n",
                 err <= 0.005, f"(cb = {cb:.4f} kg/m^3, largest error {100 * err:.3f} % of C*)")
casecheck.metric("1 and 4 threads bit for bit", casecheck.same_solution_bits("clear-1", "clear-4", "channel_sol.h5"))
# Both inflow words on one control file: the later one holds, and the console says once that both were given.
for folder, like, later in (("capclear-1", "clear-1", "CLEAR_WATER"), ("clearcap-1", "load2-1", "CAPACITY")):
    casecheck.metric(f"{folder}: the later word, {later}, gives the bits of {like}",
                     casecheck.same_solution_bits(folder, like, "channel_sol.h5"))
    console = open(os.path.join(folder, "console.txt")).read()
    warning = "WARNING: SEDIMENT_INFLOW_BC is given as both CAPACITY and CLEAR_WATER\n  The later one is used: " + later + "\n"
    casecheck.metric(f"{folder}: one warning that both were given", console.count(warning) == 1)
casecheck.finish()
