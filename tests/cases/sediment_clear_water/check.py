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

# Soulsby's capacity of a current alone (the Soulsby-van Rijn formula, Soulsby 1997, Dynamics of Marine Sands,
# sec. 7.3), with van Rijn's threshold speed 0.19 d^0.1 log10(4 h / d90) for 0.1 to 0.5 mm and the grain size
# as d50 and d90: q = A U (U - Ucr)^2.4 with A = (0.005 h (d/h)^1.2 + 0.012 d D*^-0.6) / ((s - 1) g d)^1.2,
# C = rhos q / (U h). The water as the cards give it, the bed held: each cell's speed and total depth as stored.
G, RHOW, NU, D = 9.81, 1025.0, 1e-6, 2e-4


def soulsby_capacity(U, h):
    s = RHOSED / RHOW
    dstar = D * ((s - 1.0) * G / NU ** 2) ** (1.0 / 3.0)
    ucr = 0.19 * D ** 0.1 * np.log10(4.0 * h / D)
    m = np.maximum(U - ucr, 0.0) ** 2.4 / ((s - 1.0) * G * D) ** 1.2
    return RHOSED * (0.005 * h * (D / h) ** 1.2 + 0.012 * D * dstar ** -0.6) * m / h


sol = h5py.File(os.path.join("soulsby-1", "channel_sol.h5"), "r")["Simulation"]
cap = sol["Capacity"]["Values"][:].astype(np.float64)
vel = sol["Current_Velocity"]["Values"][:].astype(np.float64)
depth = sol["Depth"]["Values"][:].astype(np.float64) + sol["Water_Elevation"]["Values"][:].astype(np.float64)
speed = np.hypot(vel[..., 0], vel[..., 1])
want = soulsby_capacity(speed, depth)
err = float(np.max(np.abs(cap / want - 1.0)))
casecheck.metric("soulsby-1: the capacity of every cell at every output the Soulsby-van Rijn value of its speed and "
                 "depth, within 1e-6", err <= 1e-6,
                 f"(largest {err:.1e}; {cap.mean():.5f} kg/m^3 at {speed.min():.4f} to {speed.max():.4f} m/s over "
                 f"{depth.min():.4f} to {depth.max():.4f} m)")

# The bed change a step passes its largest value, 4.3e-4 m, in the deposition near the inlet: each wet cell that
# passes it in a step is reported in that step, and only those, each with its cell, its column and row and the
# sixteen values, the bed change the one the file stores for that step and the bed the one before it. Steps
# of 30 s: step n ends at 30 n s; the bed moves from step 48 (0.4 h), the first written.
LIMIT, LABELS = 4.3e-4, ["Ctk1(i,ks) =", "Ctk(i,ks) =", "Ctkstar(i,ks) =", "CtstarP(i,ks) =", "pbk(i,ks,1) =",
                         "Sb(i,ks) =", "alphat(i) =", "su(i) =", "sp(i) =", "h(i) =", "eta(i) =", "zb(i) =",
                         "dzb(i) =", "uv(i) =", "u(i) =", "v(i) ="]
sol = h5py.File(os.path.join("limit-1", "channel_sol.h5"), "r")["Simulation"]
morph = sol["Morphology_Change"]["Values"][:].astype(np.float64)
beds = -sol["Depth"]["Values"][:].astype(np.float64)
first = round(sol["Morphology_Change"]["Times"][0] * 3600.0 / 30.0)
steps = {first + k: morph[k] - (morph[k - 1] if k > 0 else 0.0) for k in range(len(morph))}
reported, faults, step = {}, [], 0
lines = casecheck.console("limit-1")
for n, line in enumerate(lines):
    if line.startswith("ntime="):
        step = int(line.split(",")[0].split("=")[1])
    if line != "WARNING: Large bed change":
        continue
    # The report's lines, past the line that says when in the run it came.
    block = [b for b in lines[n + 1:n + 23] if b != "" and not b.startswith("  At: ")][:18]
    try:
        cell = int(block[0].split()[2])
        col, row = int(block[1].split()[2]), int(block[1].split()[5])
    except (IndexError, ValueError):
        faults.append(f"step {step}: {block[:2]}")
        continue
    reported.setdefault(step, set()).add(cell)
    values = {lab: float(b[len(lab) + 1:]) for lab, b in zip(LABELS, block[2:]) if b.startswith(" " + lab)}
    if len(values) != len(LABELS) or block[0] != f" id = {cell} ks = 1" or cell != (row - 1) * NI + col:
        faults.append(f"step {step}, cell {cell}: {block}")
    elif step not in steps or abs(values["dzb(i) ="] - steps[step][cell - 1]) > 1e-9:
        faults.append(f"step {step}, cell {cell}: dzb {values['dzb(i) =']} against the file's "
                      f"{steps.get(step, [np.nan] * (cell))[cell - 1]}")
    elif step > first and abs(values["zb(i) ="] - beds[step - first - 1][cell - 1]) > 5e-7:
        faults.append(f"step {step}, cell {cell}: zb {values['zb(i) =']} against the bed before the step "
                      f"{beds[step - first - 1][cell - 1]}")
expected = {k: {i + 1 for i in np.flatnonzero(np.abs(d) > LIMIT)} for k, d in steps.items()}
expected = {k: v for k, v in expected.items() if v}
casecheck.metric("limit-1: each step's cells whose bed change passes 4.3e-4 m reported in that step, and only those",
                 reported == expected and len(expected) == len(steps),
                 f"({sum(len(v) for v in reported.values())} reports in {len(reported)} steps, "
                 f"{sum(len(v) for v in expected.values())} cells past the limit in {len(steps)} steps)")
casecheck.metric("limit-1: each report holds the cell, its column and row and the sixteen values, the bed change "
                 "the file's and the bed the one before the step", not faults, f"({faults[0]})" if faults else "")
casecheck.finish()
