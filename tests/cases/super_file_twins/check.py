#!/usr/bin/python3
"""Checks of the super-file case (README.md): arguments the folders of the 1- and 4-thread runs. Every
dataset file the super file lists holds, at each output time, the values of the dataset of the same name in
the ORVID solution file: scalars as they are, vectors turned from the grid's axes into the projection's."""
import math
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric, same_solution_bits  # noqa: E402

NULL = -999.0
NUMBER = re.compile(r"[-+]?\d+\.\d*(?:E[-+]\d+)?")
ANGLE = 25.0
# The branches of the writer this case is for: the current less the wave mass flux and the total velocity,
# the bed change, the wave vector (and every other wave field the cards ask for).
# The ORVID name of a quantity the super files name otherwise.
TWIN = {"Total_Velocity": "Total_Flux_Velocity", "Wave_Vector": "Wave_Height_Vec", "Wave_Stress": "Wave_Rad_Str"}
WANTED = ["Water_Elevation", "Current_Velocity", "Total_Velocity", "Total_Sediment_Transport", "Depth",
          "Morphology_Change", "Wave_Height", "Wave_Period", "Wave_Vector", "Wave_Dissipation", "Wave_Breaking",
          "Wave_Stress", "Wave_Bot_Orb_Vel", "Wave_Length", "Wave_Flux_Velocity"]


def read_dat(path):
    """An ASCII dataset file: its header and (time, rows of values) per step (1PE12.5 fields, one or two a
    row)."""
    lines = open(path).read().split("\n")[:-1]
    head, k = {}, 0
    while not lines[k].startswith("TS"):
        key, _, rest = lines[k].partition(" ")
        head[key] = rest
        k += 1
    n = int(head["ND"])
    steps = []
    while k < len(lines) and lines[k].startswith("TS"):
        rows = [[float(v) for v in NUMBER.findall(line)] for line in lines[k + 1:k + 1 + n]]
        steps.append((float(lines[k].split()[2]), np.array(rows)))
        k += 1 + n
        if k < len(lines) and lines[k] == "ENDDS":
            k += 1
    return head, steps


def listed(folder):
    sup = open(os.path.join(folder, "case_sol.sup")).read().split("\n")
    return [line.split('"')[1] for line in sup if line.startswith("DATA")]


def check(folder):
    sol = h5py.File(os.path.join(folder, "case_sol.h5"), "r")["Simulation"]
    a = math.radians(360.0 - ANGLE)
    names = []
    for name in listed(folder):
        head, steps = read_dat(os.path.join(folder, name))
        ds = head["NAME"].strip('"')
        names.append(ds)
        twin = TWIN.get(ds, ds)
        if twin not in sol:
            metric(f"{name}: an ORVID twin {twin}", False)
            continue
        times, values = sol[twin]["Times"][:].astype(float), sol[twin]["Values"][:].astype(float)
        same_times = [t for t, _ in steps] == [round(t, 4) for t in times]
        worst = 0.0
        for (_, rows), orv in zip(steps, values):
            if orv.ndim == 1:
                m = orv != NULL
                err = np.abs(rows[m, 0] - orv[m]) / np.maximum(np.abs(orv[m]), 1e-30)
            else:
                m = orv[:, 0] != NULL
                x, y = orv[m, 0], orv[m, 1]
                turned = np.column_stack((x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)))
                err = np.hypot(*(rows[m] - turned).T) / np.maximum(np.hypot(x, y), 1e-30)
            worst = max(worst, float(err.max()) if err.size else 0.0)
        # Six significant digits are written: half a unit of the sixth, 5e-6 of the value (of a vector's length
        # for its components), and the writer's turn of a vector in 4 bytes. Measured 4.9e-6.
        metric(f"{ds}: the ASCII file holds the values of {twin}", same_times and worst <= 6e-6,
               f"{len(steps)} times, largest difference {worst:.1e} of the value")
    missing = [n for n in WANTED if n not in names]
    metric("the super file lists every dataset the cards ask for", not missing, f"missing {missing}" if missing else "")
    flux = sol["Current_Velocity"]["Values"][-1] - sol["Total_Flux_Velocity"]["Values"][-1]
    wave = sol["Wave_Flux_Velocity"]["Values"][-1]
    m = wave[:, 0] != NULL
    metric("the current is the total velocity less the wave mass flux",
           bool(np.allclose(-flux[m], wave[m], rtol=0, atol=1e-6)) and float(np.abs(wave[m]).max()) > 1e-3,
           f"largest mass flux {float(np.abs(wave[m]).max()):.3g} m/s")


one, four = sys.argv[1], sys.argv[2]
check(one)
same = same_solution_bits(one, four, "case_sol.h5") and all(
    open(os.path.join(one, n)).read() == open(os.path.join(four, n)).read() for n in listed(one))
metric("1 and 4 threads give the same bits and the same ASCII files", same)
finish()
